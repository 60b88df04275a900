// Scene files and templates: the input is a scene document, optionally followed by a line "---"
// and a template document. The template is written as the resource "Fuzz" (a scene may name it
// with "template": "Fuzz"), built on its own without waking, and the scene is built into a
// headless engine with every registered type, woken and run for two frames.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/register_all_types.h"
#include "fuzz/fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/core/scene_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  static const bool registered = (fh::RegisterAllTypes(), true);
  (void)registered;

  const auto [sceneText, templateText] = fh::fuzz::SplitAtSeparator(fh::fuzz::AsText(data, size));
  const auto& dir = fh::fuzz::FreshScratch();
  if (!templateText.empty()) fh::fuzz::WriteFile(dir / "resources" / "Fuzz.template.json", templateText);

  fh::fuzz::HeadlessEngine run(dir / "data", dir / "resources");
  std::vector<std::string> errors;

  if (!templateText.empty()) {
    auto root = fh::SceneFile::Parse(templateText, "Fuzz.template.json", errors);
    if (root) {
      fh::Template t("Fuzz", "Fuzz.template.json", root);
      fh::SceneFile::BuildTemplateDormant(t, errors);
    }
  }

  auto doc = fh::SceneFile::Parse(sceneText, "Fuzz.scene.json", errors);
  if (!doc) return 0;
  fh::Engine& engine = run.engine();
  engine.scenes().Register("Fuzz", [&] {
    fh::SceneFile::Build(*doc, "Fuzz.scene.json", fh::Engine::Current().scenes().activeHandle(), errors);
  });
  engine.scenes().LoadSceneNow("Fuzz");
  run.Step(2);
  // Shown with FH_FUZZ_LOG=1, for reading what a finding's input did.
  for (const std::string& e : errors) fh::Log::Info(e);
  return 0;
}
