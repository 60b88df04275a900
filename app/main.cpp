// fernhollow: the app. See app/options.h for the command line and app/app.h for what a run does.
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = fh::app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "fernhollow: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(fh::app::HelpText().c_str(), stdout);
    return 0;
  }
  return fh::app::Run(*options);
}
