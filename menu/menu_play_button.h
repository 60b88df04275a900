// MenuPlayButton: the main screen's play button; a touch that starts on its object calls
// MenuController::ToScene() on the scene's menu controller.
#pragma once

#include "platform/core/component.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class MenuPlayButton : public fh::Component {
  FH_COMPONENT(MenuPlayButton, fh::Component)
 public:
  MenuPlayButton();

 private:
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
