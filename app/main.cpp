// fernhollow: the app. See app/options.h for the command line and app/app.h for what a run does.
#include <cstdio>
#include <string>
#if defined(__GLIBC__)  // (defined by the C library's headers above)
#include <malloc.h>     // Required for: mallopt
#endif

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures, their drawing copies and sounds come and go with scenes. By default glibc moves
  // large blocks into the heap once one has been freed, where the holes they leave are kept from
  // the system and fragment: a 30-minute soak held 30 MB more than it used. Blocks of 256 KiB and
  // more are mapped on their own, so what a scene frees goes back to the system.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
