/*
 * Turns gestures on the button's own object into event lists and runs two timers beside them.
 * `UseTouchDown` decides whether a tap or a held touch calls Pressed(), so a single button never
 * answers to both, while touch up is reported in either mode.
 */
#include "menu/button.h"

#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace Vantor {

FH_DEFINE_TYPE(Button)
void Button::Reflect(fh::TypeBuilder<Button>& t) {
  t.field("_pressed", &Button::_pressed)
      .field("_unPressed", &Button::_unPressed)
      .field("_longPressed", &Button::_longPressed)
      .field("_longUnpressed", &Button::_longUnpressed)
      .field("_longPressedTime", &Button::_longPressedTime)
      .field("_longUnpressedTime", &Button::_longUnpressedTime)
      .field("UseTouchDown", &Button::UseTouchDown)
      .op("Pressed", &Button::Pressed);
}

Button::Button() {
  using fh::GestureEvent;
  touches_.On(GestureEvent::SimpleTap, [this](const fh::Gesture& g) {
    if (Counts(g) && !UseTouchDown) Pressed();
  });
  touches_.On(GestureEvent::TouchDown, [this](const fh::Gesture& g) {
    if (!Counts(g) || !UseTouchDown) return;
    Pressed();
    _longUnpressedTimeAccum = 0;
  });
  touches_.On(GestureEvent::TouchUp, [this](const fh::Gesture& g) {
    if (!Counts(g)) return;
    _unPressed.Invoke();
    _longPressedTimeAccum = 0;
  });
}

bool Button::Counts(const fh::Gesture& g) const { return g.finger <= 1 && g.picked.Is(&gameObject()); }

void Button::FixedUpdate() {
  const float step = fh::Time::deltaTime;  // the fixed step inside FixedUpdate
  _longPressedTimeAccum += step;
  _longUnpressedTimeAccum += step;
  // With a period of 0, the default, this holds on every fixed step, so the list fires each step.
  // Restarting from 0 drops any overshoot: a period of 0.05 with steps of 0.02 fires every 0.06.
  if (_longUnpressedTimeAccum >= _longUnpressedTime) {
    _longUnpressedTimeAccum = 0;
    _longUnpressed.Invoke();
  }
  if (_longPressedTimeAccum >= _longPressedTime) {
    _longPressedTimeAccum = 0;
    _longPressed.Invoke();
  }
}

// Both gesture handlers come through this virtual call, so an override sees taps and held touches
// alike.
void Button::Pressed() { _pressed.Invoke(); }

}  // namespace Vantor
