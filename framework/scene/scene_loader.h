// SceneLoader: loads one scene through SceneManager when a button or a tap calls Load.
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
