#include "tools/scene_checker/scene_checker.h"

#include <nlohmann/json.hpp>

#include "platform/anim/animation_assets.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"

namespace fh {

namespace {
std::vector<std::pair<std::string, ResourceCheck>>& Checks() {
  static std::vector<std::pair<std::string, ResourceCheck>> c;
  return c;
}
int g_files = 0;
// A handle no scene uses: what the checker builds there never meets the running scene.
constexpr int kScratchScene = -7;
}  // namespace

void SceneChecker::AddCheck(std::string extension, ResourceCheck check) {
  Checks().emplace_back(std::move(extension), std::move(check));
}

int SceneChecker::FilesChecked() { return g_files; }

std::vector<std::string> SceneChecker::CheckAll() {
  std::vector<std::string> errors;
  g_files = 0;
  Engine& engine = Engine::Current();
  auto clearScratch = [&] {
    std::vector<GameObject*> roots = engine.Roots(kScratchScene);
    for (GameObject* r : roots) engine.DestroyNow(r);
  };
  for (const std::string& path : Resources::List(".scene.json")) {
    ++g_files;
    auto file = Resources::Locate(path, {".scene.json"});
    auto text = file ? ReadFileText(*file) : std::nullopt;
    if (!text) {
      errors.push_back(path + ".scene.json: cannot be read");
      continue;
    }
    auto doc = SceneFile::Parse(*text, file->string(), errors);
    if (doc) SceneFile::Build(*doc, file->string(), kScratchScene, errors, /*wake=*/false);
    clearScratch();
  }
  for (const std::string& path : Resources::List(".template.json")) {
    ++g_files;
    auto t = Resources::Load<Template>(path);
    if (!t) {
      errors.push_back(path + ".template.json: cannot be read or is not valid JSON");
      continue;
    }
    // Instantiated into the active scene dormant, then removed.
    if (GameObject* go = SceneFile::BuildTemplateDormant(*t, errors)) engine.DestroyNow(go);
  }
  // Animation resources are checked by the same parsers that load them, plus the clips each
  // controller state names.
  std::vector<std::pair<std::string, ResourceCheck>> checks = {
      {".controller.json", CheckAnimatorControllerFile}, {".anim.json", CheckClipFile}};
  checks.insert(checks.end(), Checks().begin(), Checks().end());
  for (const auto& [ext, check] : checks) {
    for (const std::string& path : Resources::List(ext)) {
      ++g_files;
      auto file = Resources::Locate(path, {ext});
      check(path, file ? file->string() : path + ext, errors);
    }
  }
  clearScratch();
  return errors;
}

}  // namespace fh
