// fh-check-scenes [RESOURCE_DIR...]: checks every scene, template and animation resource.
// Exits 1 and prints each error when anything does not resolve.
#include <cstdio>

#include "app/register_all_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "tools/scene_checker/scene_checker.h"

int main(int argc, char** argv) {
  fh::Log::SetConsole(false);
  for (int i = 1; i < argc; ++i) fh::Resources::AddRoot(argv[i]);
  if (argc < 2) fh::Resources::AddRoot("resources");
  fh::Engine engine;
  fh::RegisterAllTypes();
  const auto errors = fh::SceneChecker::CheckAll();
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  std::printf("%d files checked, %zu errors\n", fh::SceneChecker::FilesChecked(), errors.size());
  return errors.empty() ? 0 : 1;
}
