// Splash: the first scene's timer. After `_delay` seconds of game time it opens the build's main
// scene (or `_scene` when `_goToDefaultScene` is off) directly, without the loader, so the main
// scene becomes the bottom of the scene stack.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace Vantor {

class Splash : public fh::Component {
  FH_COMPONENT(Splash, fh::Component)
 public:
  float _delay = 3;
  bool _goToDefaultScene = true;
  std::string _scene;

  void Start() override;
  void Switch();
};

}  // namespace Vantor
