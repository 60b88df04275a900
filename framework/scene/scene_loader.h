// SceneLoader: loads one scene through SceneManager when a button or a tap calls Load.
//
//   Name        the scene to open (a scene name of the build's list).
//   UsePreload  false (default): switch to `Name` directly. true: open the small "Loader" scene
//               first, which fades and loads `Name` asynchronously behind its spinner; this is
//               SceneManager::Load's `enableLoader`, and what the map's pins use.
//
// Load() is the bound operation (a button's list, a tap reaction). It pushes `Name` on the scene
// stack like every SceneManager::Load; a gated scene opens only right after a gate pass, and an
// unknown name is refused by the scene system with an error line.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace Vantor {

class SceneLoader : public fh::Component {
  FH_COMPONENT(SceneLoader, fh::Component)
 public:
  std::string Name;
  bool UsePreload = false;

  void Load();
};

}  // namespace Vantor
