// SceneManager: every scene change the app's own code makes.
//
// It keeps the stack of requested scene names and the last requested name (`LastLevel`), and opens
// either the requested scene directly or the small "Loader" scene first, which then loads
// `LastLevel` asynchronously (SceneManagerLoad).
//
//   Load(name, enableLoader)  push `name`, LastLevel = name, then a plain switch to "Loader"
//                             (enableLoader) or to `name`. No check for duplicates or existence.
//   Previous()                drop the top entry; if that empties the stack, load build index 0 (the
//                             splash); otherwise re-show the entry below directly (never through the
//                             loader), leaving it on top. LastLevel is unchanged.
//
// The state lives for the whole run (one Engine); nothing saves it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class SceneManager {
 public:
  static void Load(std::string_view levelName, bool enableLoader);
  static void Previous();

  /// The build configuration's main scene, read on every call.
  static std::string MainSceneName();
  /// The name most recently passed to Load; empty at start.
  static const std::string& LastLevel();
  /// The requested names, bottom first.
  static const std::vector<std::string>& Stack();
};

}  // namespace Vantor
