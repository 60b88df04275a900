/*
 * Collects the data errors of scenes, templates, animation files and registered resource kinds as
 * lines of text. CheckAll builds each scene and template dormant, so that the loader itself
 * reports what does not resolve, and removes the objects again. It then reads the scene's JSON a
 * second time for rules that span several objects or the build list. The other kinds run through a
 * list of extension and check pairs, which AddCheck extends and which has to be filled before
 * CheckAll copies it. An error does not end the run: it is appended, and the next file follows.
 */
#include "tools/scene_checker/scene_checker.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/anim/animation_assets.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"

namespace fh {

namespace {
// Created on first use, so AddCheck also works while static objects of other files are still being
// initialized.
std::vector<std::pair<std::string, ResourceCheck>>& Checks() {
  static std::vector<std::pair<std::string, ResourceCheck>> c;
  return c;
}
// Set back to 0 by each CheckAll. Files that cannot be read are counted too.
int g_files = 0;
// A handle no scene uses: what the checker builds there never meets the running scene.
constexpr int kScratchScene = -7;

// The names of the build's scene list (resource "Scenes/BuildList"); empty when there is none.
std::vector<std::string> BuildListNames() {
  auto file = Resources::Locate("Scenes/BuildList", {".json"});
  auto text = file ? ReadFileText(*file) : std::nullopt;
  if (!text) return {};
  // Parsed without exceptions and with comments allowed. Malformed text gives a discarded value,
  // which is not an object, so the list stays empty.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false, true);
  std::vector<std::string> names;
  if (j.is_object() && j.contains("scenes") && j["scenes"].is_array()) {
    for (const auto& n : j["scenes"]) {
      if (n.is_string()) names.push_back(n.get<std::string>());
    }
  }
  return names;
}

// Scene names in data that a later load would miss: the next-scene wheel's list must name scenes
// of the build, with one face and one camera x per scene.
void CheckSceneNames(const nlohmann::json& object, const std::string& parent, const std::string& file,
                     const std::vector<std::string>& build, std::vector<std::string>& errors) {
  if (!object.is_object()) return;
  // Builds the path shown in errors, such as "Root/Menu/Wheel", by passing each object's path down
  // to its children.
  const std::string path = parent.empty() ? object.value("name", std::string())
                                          : parent + "/" + object.value("name", std::string());
  if (object.contains("components") && object["components"].is_array()) {
    for (const auto& c : object["components"]) {
      if (!c.is_object() || c.value("type", std::string()) != "CarouseleController") continue;
      const std::string where = file + ": object '" + path + "', CarouseleController.";
      // A missing field becomes an empty array and is reported like an empty one. The length
      // checks below are then skipped, as there is no scene count to compare with.
      const nlohmann::json scenes = c.value("Scenes", nlohmann::json::array());
      if (!scenes.is_array() || scenes.empty()) {
        errors.push_back(where + "Scenes: the wheel lists no scenes");
        continue;
      }
      for (const auto& n : scenes) {
        // An entry that is not a string becomes an empty name, so both cases share one error, and
        // dump() shows what the data really holds.
        const std::string name = n.is_string() ? n.get<std::string>() : std::string();
        // With an empty build list, as when the resource is missing, names are not looked up;
        // otherwise every one of them would be reported.
        if (name.empty()) {
          errors.push_back(where + "Scenes: an entry without a scene name (" + n.dump() + ")");
        } else if (!build.empty() && std::find(build.begin(), build.end(), name) == build.end()) {
          errors.push_back(where + "Scenes: scene '" + name + "' is not in the build's scene list");
        }
      }
      // These lists run parallel to Scenes. Four faces for five scenes give "4 entries for 5
      // scenes"; a missing field or one that is not an array counts as 0.
      for (const char* field : {"Faces", "MainMenuCameraPositionFix"}) {
        const nlohmann::json list = c.value(field, nlohmann::json::array());
        if (!list.is_array() || list.size() != scenes.size()) {
          errors.push_back(where + field + ": " + std::to_string(list.is_array() ? list.size() : 0) +
                           " entries for " + std::to_string(scenes.size()) + " scenes");
        }
      }
    }
  }
  if (object.contains("children") && object["children"].is_array()) {
    for (const auto& child : object["children"]) CheckSceneNames(child, path, file, build, errors);
  }
}

// DontDestroy keeps one object for the whole run and a second one removes itself at once, with
// whatever else it holds: a scene may have it on one object only.
void CollectKeptObjects(const nlohmann::json& object, const std::string& parent,
                        std::vector<std::string>& kept) {
  if (!object.is_object()) return;
  const std::string path = parent.empty() ? object.value("name", std::string())
                                          : parent + "/" + object.value("name", std::string());
  if (object.contains("components") && object["components"].is_array()) {
    for (const auto& c : object["components"]) {
      // A parent is recorded before its children, so the list follows document order and its first
      // entry is the one the errors refer to.
      if (c.is_object() && c.value("type", std::string()) == "DontDestroy") kept.push_back(path);
    }
  }
  if (object.contains("children") && object["children"].is_array()) {
    for (const auto& child : object["children"]) CollectKeptObjects(child, path, kept);
  }
}

void CheckOneKeptObject(const nlohmann::json& objects, const std::string& file,
                        std::vector<std::string>& errors) {
  std::vector<std::string> kept;
  for (const auto& o : objects) CollectKeptObjects(o, "", kept);
  // The first holder is accepted and each later one reported against it: three holders give two
  // errors, none or one gives no error.
  for (size_t i = 1; i < kept.size(); ++i) {
    errors.push_back(file + ": object '" + kept[i] + "', DontDestroy: object '" + kept[0] +
                     "' already holds one, so this object would remove itself; make it a child of that one");
  }
}
}  // namespace

// The extension needs its leading dot, because CheckAll appends it to the resource path as it
// stands. Adding an extension twice runs both checks.
void SceneChecker::AddCheck(std::string extension, ResourceCheck check) {
  Checks().emplace_back(std::move(extension), std::move(check));
}

int SceneChecker::FilesChecked() { return g_files; }

std::vector<std::string> SceneChecker::CheckAll() {
  std::vector<std::string> errors;
  g_files = 0;
  Engine& engine = Engine::Current();
  auto clearScratch = [&] {
    // Held in a list of its own, so that destroying objects does not disturb the loop.
    std::vector<GameObject*> roots = engine.Roots(kScratchScene);
    for (GameObject* r : roots) engine.DestroyNow(r);
  };
  const std::vector<std::string> build = BuildListNames();
  for (const std::string& path : Resources::List(".scene.json")) {
    ++g_files;
    auto file = Resources::Locate(path, {".scene.json"});
    auto text = file ? ReadFileText(*file) : std::nullopt;
    if (!text) {
      errors.push_back(path + ".scene.json: cannot be read");
      continue;
    }
    auto doc = SceneFile::Parse(*text, file->string(), errors);
    // Without waking, the components are created and their data resolved, but none of their code
    // runs.
    if (doc) SceneFile::Build(*doc, file->string(), kScratchScene, errors, /*wake=*/false);
    // Cleared after each scene, so that its objects are gone before the next one is built.
    clearScratch();
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false, true);
    if (j.is_object() && j.contains("objects") && j["objects"].is_array()) {
      // Works on the raw JSON and so runs even when the scene could not be parsed into a document
      // above.
      for (const auto& o : j["objects"]) CheckSceneNames(o, "", file->string(), build, errors);
      CheckOneKeptObject(j["objects"], file->string(), errors);
    }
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
  // A copy with the two animation checks in front; a check that calls AddCheck while running does
  // not disturb the loop.
  checks.insert(checks.end(), Checks().begin(), Checks().end());
  for (const auto& [ext, check] : checks) {
    for (const std::string& path : Resources::List(ext)) {
      ++g_files;
      auto file = Resources::Locate(path, {ext});
      // If the file cannot be located, the check still runs and gets the path with its extension,
      // so it has a name to report.
      check(path, file ? file->string() : path + ext, errors);
    }
  }
  // Removes whatever the checks above may have left in the scratch scene.
  clearScratch();
  return errors;
}

}  // namespace fh
