// SceneManager: every scene change the app's own code makes.
//
// It keeps the stack of requested scene names and the last requested name (`LastLevel`), and opens
// either the requested scene directly or the small "Loader" scene first, which then loads
// `LastLevel` asynchronously (SceneManagerLoad).
//
//   Load(name, enableLoader)  push `name`, LastLevel = name, then a plain switch to "Loader"
//                             (enableLoader) or to `name`. No check for duplicates or existence.
//                             Through the loader, a run's fade overlay (FadeOut) first covers the
//                             screen (0.5 s) when it does not yet; a request made while it
//                             fades is dropped.
//   Return()                  back through the loader to the entry below the top (see below).
//   Previous()                drop the top entry; if that empties the stack, load build index 0 (the
//                             splash); otherwise re-show the entry below directly (never through the
//                             loader), leaving it on top. LastLevel is unchanged.
//
// Gated scenes (the parents' area and the maker's catalogue) open only right after a pass of the
// parental gate, or from another gated scene. The build setting "GatedScenes" lists them,
// separated by commas (kDefaultGatedScenes when the setting is absent).
// PermitGated(name) is what a gate's completion calls just before it loads such a scene: it lets the
// next Load of that name through, once, within kPermitSeconds of real time (a load that never came
// leaves no way in for later). Load of a gated scene without a permit (a shortcut, a bound
// list, a stale stack) does nothing but log an error, unless that scene or another gated one is
// the active one (a reload from inside, the catalogue opened from the parents' area). Previous() never
// re-shows a gated scene: gated entries below the top are dropped on the way down, so "back" from the menu
// after a visit to the parents' area does not reopen it.
//
// The state lives for the whole run (one Engine); nothing saves it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class SceneManager {
 public:
  /// How long a gate pass lets its gated scene load (seconds of real time; a fade takes 1).
  static constexpr double kPermitSeconds = 5.0;
  static constexpr const char* kDefaultGatedScenes = "ForParents, Marketplace";

  static void Load(std::string_view levelName, bool enableLoader);
  static void Previous();
  /// Back through the loader to the scene this one was opened from (the entry below the top),
  /// leaving the stack as it was before that scene opened; the main scene when there is none.
  /// A gated scene opened from the gate is returned to without a new pass: the catalogue reached
  /// from the parents' area goes back to it.
  static void Return();

  /// Lets the next Load of the gated scene `name` through (after a gate pass).
  static void PermitGated(std::string_view name);
  /// `name` is listed in "GatedScenes".
  static bool IsGated(std::string_view name);

  /// The build configuration's main scene, read on every call.
  static std::string MainSceneName();
  /// The name most recently passed to Load; empty at start.
  static const std::string& LastLevel();
  /// The requested names, bottom first.
  static const std::vector<std::string>& Stack();

 private:
  // Pushes the name and switches (Load's steps once the screen is covered).
  static void Switch(std::string_view levelName, bool enableLoader);
};

}  // namespace Vantor
