// TapButton: fires `OnClick` on a simple tap on its collider's object.
//
// `_targetCollider` is the collider whose object counts as the button; when unset, the collider on
// the component's own object is taken at the first tap. Without any collider taps are ignored.
// In development builds a tap that picks an object writes that object's name to the log.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/input/gesture_subscriptions.h"
#include "platform/physics/box_collider.h"

namespace Vantor {

class TapButton : public fh::Component {
  FH_COMPONENT(TapButton, fh::Component)
 public:
  fh::Ref<fh::BoxCollider> _targetCollider;
  fh::EventList OnClick;

  TapButton();

 private:
  void Tap(const fh::Gesture& g);
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
