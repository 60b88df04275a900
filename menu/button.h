// Button: a world-space touch button driven by the touch gestures (registered as "Button"; the
// screen-space widget is "UI.Button").
//
// Only fingers 0 and 1 count, and only gestures whose picked object is the button's own object.
//   simple tap   Pressed() unless `UseTouchDown`
//   touch down   every frame while held: with `UseTouchDown`, Pressed() and the long-unpressed
//                timer restarts
//   touch up     fires `_unPressed`; the long-pressed timer restarts
// Each fixed step adds the step to both timers; a timer that reaches its period restarts and
// fires its list (`_longUnpressed` first, then `_longPressed`). The timers run whether or not the
// button is touched: `_longUnpressed` fires once per `_longUnpressedTime` unless touch-down presses
// keep restarting it, `_longPressed` once per `_longPressedTime` unless releases keep restarting it.
// Periods are seconds of game time.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class Button : public fh::Component {
  FH_COMPONENT(Button, fh::Component)
 public:
  fh::EventList _pressed;
  fh::EventList _unPressed;
  fh::EventList _longPressed;
  fh::EventList _longUnpressed;
  float _longPressedTime = 0;
  float _longUnpressedTime = 0;
  bool UseTouchDown = false;
  float _longPressedTimeAccum = 0;
  float _longUnpressedTimeAccum = 0;

  Button();

  void FixedUpdate() override;
  /// Fires `_pressed`; subclasses extend it.
  virtual void Pressed();

 protected:
  /// A gesture this button reacts to: finger 0 or 1, on its own object.
  bool Counts(const fh::Gesture& g) const;
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
