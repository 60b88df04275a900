// Animation resources: animator controllers (".controller.json") and clips (".anim.json") found
// by resource path, as scene data names them:
//
//   {"type": "Animator", "runtimeAnimatorController": "Animations/Menu/menu"}
//   {"type": "Animation", "clip": "Animations/UI/BackButtonFadeIn", "clips":
//   ["Animations/UI/BackButtonFadeOut"]}
//
// A controller's states name their clips; a clip name is looked up as a resource path first next
// to the controller ("Animations/Menu/menu" with clip "idle" reads "Animations/Menu/idle.anim.json"),
// then from the resource roots ("Animations/Shared/idle"). A clip that is found nowhere is logged as
// an error with the controller, layer and state; the state then plays without a clip. A controller
// or clip file with errors (see animator_controller.h, clip.h) does not load: the field that names
// it is a data error, and the checker reports every problem with the file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/clip.h"
#include "platform/core/resources.h"

namespace fh {

/// A loaded controller with the clips its states play, shared by every animator that uses it.
struct RuntimeAnimatorController {
  std::string path;  ///< resource path
  std::shared_ptr<const AnimatorController> controller;
  ClipLibrary clips;  ///< by the names the states use
};

template <>
struct ResourceLoader<RuntimeAnimatorController> {
  static constexpr std::string_view kName = "AnimatorController";
  static std::vector<std::string> Extensions() { return {".controller.json"}; }
  static std::shared_ptr<RuntimeAnimatorController> Load(const std::filesystem::path& file,
                                                         std::string_view resourcePath);
};

template <>
struct ResourceLoader<Clip> {
  static constexpr std::string_view kName = "AnimationClip";
  static std::vector<std::string> Extensions() { return {".anim.json"}; }
  static std::shared_ptr<Clip> Load(const std::filesystem::path& file, std::string_view resourcePath);
};

/// Loads a controller and resolves its clips, appending every problem to `errors` (file, layer,
/// state, field). Returns null when the controller itself has errors.
std::shared_ptr<RuntimeAnimatorController> LoadRuntimeAnimatorController(const std::filesystem::path& file,
                                                                         std::string_view resourcePath,
                                                                         std::vector<std::string>& errors);

/// Checks for the scene checker: every error of the controller or clip file at `file`.
void CheckAnimatorControllerFile(const std::string& resourcePath, const std::string& file,
                                 std::vector<std::string>& errors);
void CheckClipFile(const std::string& resourcePath, const std::string& file,
                   std::vector<std::string>& errors);

}  // namespace fh
