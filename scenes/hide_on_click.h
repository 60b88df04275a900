// HideOnClick: a tapped object hides after a short wait and shows again later (a mushroom that
// pops away for a few seconds).
//
// Times are game seconds since the tap (`timer`). A touch up on the object starts the cycle
// (`touched`): after more than `WaitTime` it hides — its renderer (with `hideMe`), its collider
// (always, so it cannot be tapped while hidden) and every object of `objectsToHide`; after more
// than `EnableTime` it shows again. A drag that starts on the object does not hide it: the touch
// up that ends the drag only clears the drag mark. With `DoReset`, any touch up during a cycle
// brings the object back `BreakResetTime` seconds later (hiding first, on the next frame, if it
// had not hidden yet). CheckIsHidden() sets `objectsToHide` active exactly when the renderer is on.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class BoxCollider;
class RenderComponent;

class HideOnClick : public Component {
  FH_COMPONENT(HideOnClick, Component)
 public:
  float WaitTime = 1;
  float EnableTime = 3;
  bool DoReset = true;
  float BreakResetTime = 2;
  bool hideMe = true;
  std::vector<Ref<GameObject>> objectsToHide;
  /// Game time of the tap, seconds.
  float timer = 0;
  Ref<RenderComponent> MR;
  Ref<BoxCollider> BC;
  bool touched = false;
  bool dragged = false;

  void CheckIsHidden();

  void Awake() override;
  void Update() override;

 private:
  void TouchUp(const Gesture& g);
  void SetShown(bool shown);
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
