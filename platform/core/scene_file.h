// Scene files and templates: objects described as data (JSON; comments allowed).
//
//   // resources/Scenes/Meadow.scene.json
//   { "objects": [
//       { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
//         "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
//       { "name": "Apple", "template": "Templates/Food", "position": [2, 1, 0],
//         "overrides": { "": { "FoodObject": { "_amount": 3 } } } },
//       { "name": "Folk", "layer": "Character", "active": true, "rotation": [0, 0, 15], "scale": [1, 1, 1],
//         "components": [ { "type": "DraggerActor", "enabled": true, "_target": "Folk/Mouth" } ],
//         "children": [ { "name": "Mouth" } ] } ] }
//
// An object has a name, and optionally tag, layer (number or name), active, position, rotation
// (Euler degrees), scale (all local), components and children. A component entry names its
// registered type; its other keys are field values (or put them under "fields"). A template
// instance names a template resource (extension .template.json: one object in the same form), may
// rename and place it, and overrides fields by child path ("" is the instance root) and type.
//
// Object references are paths: in a scene from a root ("Folk/Mouth"); in a template from the
// template's root ("Mouth"; "" is the root itself); "." is the object holding the field and "./X"
// its child X. Every name is checked against the registry: an unknown type, field, operation or
// enum value, or an unresolved path, is an error naming the file, the object path and the field.
// Loading carries on past errors, leaving the default value in place.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/resources.h"

namespace fh {

class GameObject;
class Transform;

class Template {
 public:
  Template(std::string path, std::string file, std::shared_ptr<const nlohmann::json> root);
  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }
  const nlohmann::json& root() const { return *root_; }

  /// A new copy with the template's own position and rotation (world, or local to `parent`).
  GameObject* Instantiate(Transform* parent = nullptr) const;
  GameObject* Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;

 private:
  std::string path_;
  std::string file_;
  std::shared_ptr<const nlohmann::json> root_;
};

template <>
struct ResourceLoader<Template> {
  static constexpr std::string_view kName = "Template";
  static std::vector<std::string> Extensions() { return {".template.json"}; }
  static std::shared_ptr<Template> Load(const std::filesystem::path& file, std::string_view resourcePath);
};

namespace SceneFile {

/// Parses JSON with comments; nullptr and an error in `errors` if it does not parse.
std::shared_ptr<nlohmann::json> Parse(std::string_view text, const std::string& file,
                                      std::vector<std::string>& errors);

/// Builds a scene document's objects into scene `sceneHandle`, then activates them in file order
/// (unless `wake` is false: the checker builds scenes without running any component code).
/// Returns the roots; data errors go to `errors`.
std::vector<GameObject*> Build(const nlohmann::json& doc, const std::string& file, int sceneHandle,
                               std::vector<std::string>& errors, bool wake = true);

/// Builds one template without waking it, for checking; its data errors go to `errors`.
GameObject* BuildTemplateDormant(const Template& t, std::vector<std::string>& errors);

/// Layer names in data ("Character") resolve through this hook (set by the physics layer); numbers
/// always work. Returns -1 for an unknown name.
void SetLayerResolver(std::function<int(std::string_view)> resolver);

}  // namespace SceneFile

}  // namespace fh
