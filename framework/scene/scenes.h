// Scenes: touching its object opens the photo scene "SnapShoot" directly, bypassing SceneManager
// (the stack and LastLevel stay as they are).
#pragma once

#include "platform/core/component.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class Scenes : public fh::Component {
  FH_COMPONENT(Scenes, fh::Component)
 public:
  void Awake() override;

 private:
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
