/*
 * Turns controller and clip files into shared resources. LoadRuntimeAnimatorController does most
 * of the work: it parses the controller, then loads through Resources the clips its states name,
 * and gathers problems in the caller's list. The resource loader and the checker both go through
 * it, so they judge a controller by the same rules.
 */
#include "platform/anim/animation_assets.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace fh {

namespace {

// "Animations/Menu/menu" + "idle" -> {"Animations/Menu/idle", "idle"}.
std::vector<std::string> ClipCandidates(std::string_view controllerPath, const std::string& clip) {
  // The order here is the search order. A controller path without a slash, such as "menu", yields
  // just the bare clip name.
  std::vector<std::string> out;
  const size_t slash = controllerPath.rfind('/');
  if (slash != std::string_view::npos) out.push_back(std::string(controllerPath.substr(0, slash + 1)) + clip);
  out.push_back(clip);
  return out;
}

}  // namespace

std::shared_ptr<RuntimeAnimatorController> LoadRuntimeAnimatorController(const std::filesystem::path& file,
                                                                         std::string_view resourcePath,
                                                                         std::vector<std::string>& errors) {
  AnimatorControllerLoadResult parsed = LoadAnimatorController(file);
  // Copied before the null test so that the parser's errors reach the caller even when there is no
  // controller.
  errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
  if (!parsed.controller) return nullptr;
  auto rc = std::make_shared<RuntimeAnimatorController>();
  rc->path = std::string(resourcePath);
  rc->controller = parsed.controller;
  for (const AnimatorLayer& layer : rc->controller->layers) {
    for (const AnimatorState& state : layer.states) {
      // States that share a clip name share one loaded clip. A name that was not found never
      // enters the map, so each further state using it is looked up and reported again.
      if (state.clip.empty() || rc->clips.count(state.clip)) continue;
      std::shared_ptr<Clip> clip;
      const auto candidates = ClipCandidates(resourcePath, state.clip);
      for (const std::string& c : candidates)
        if ((clip = Resources::Load<Clip>(c))) break;
      if (!clip) {
        errors.push_back(
            fmt::format("{}: layer '{}', state '{}': field 'clip': no clip '{}' (looked for '{}')",
                        file.string(), layer.name, state.name, state.clip, fmt::join(candidates, "', '")));
        Log::Error(errors.back());
        continue;
      }
      rc->clips.emplace(state.clip, std::move(clip));
    }
  }
  return rc;
}

std::shared_ptr<RuntimeAnimatorController> ResourceLoader<RuntimeAnimatorController>::Load(
    const std::filesystem::path& file, std::string_view resourcePath) {
  std::vector<std::string> errors;
  // The list is dropped here, but missing clips have already been logged inside the call.
  return LoadRuntimeAnimatorController(file, resourcePath, errors);
}

std::shared_ptr<Clip> ResourceLoader<Clip>::Load(const std::filesystem::path& file, std::string_view) {
  // Made mutable by the parser and never changed after: the resource cache wants a plain type.
  return std::const_pointer_cast<Clip>(LoadClip(file).clip);
}

void CheckAnimatorControllerFile(const std::string& resourcePath, const std::string& file,
                                 std::vector<std::string>& errors) {
  LoadRuntimeAnimatorController(file, resourcePath, errors);
}

void CheckClipFile(const std::string&, const std::string& file, std::vector<std::string>& errors) {
  ClipLoadResult r = LoadClip(file);
  errors.insert(errors.end(), r.errors.begin(), r.errors.end());
}

}  // namespace fh
