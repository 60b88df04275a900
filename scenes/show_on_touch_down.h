// ShowOnTouchDown: shows the object (and others) while a finger is held on it — a window that
// lights up while it is pressed.
//
// Every touch-down frame of a gesture that picked something, while a main camera exists: a ray
// from the main camera through the finger, up to 200 units, is cast against the own collider. On a
// hit the own renderer is switched on, `objectsToShow` are activated and `objectsToHide`
// deactivated. Without a hit, and at a touch up that picked something, Show is scheduled with no
// delay (it runs after the touch handlers of the frame): the resting look comes back — renderer
// off, `objectsToShow` inactive, `objectsToHide` active.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class BoxCollider;
class RenderComponent;

class ShowOnTouchDown : public Component {
  FH_COMPONENT(ShowOnTouchDown, Component)
 public:
  std::vector<Ref<GameObject>> objectsToHide;
  std::vector<Ref<GameObject>> objectsToShow;
  Ref<BoxCollider> collider;
  Ref<RenderComponent> MR;

  /// The resting look.
  void Show();

  void Awake() override;

 private:
  void TouchDown(const Gesture& g);
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
