// easy: a press-to-record button for the voice toy. While a finger is held on the button, the
// recorder on the same object (rectest) records: a touch start whose finger is over the button at
// that moment sets the recorder's `_rec`, a touch up released over it clears it, and the recorder
// then cuts and plays back what was said. Without a recorder nothing happens.
//
// A screen-space button's fingers never reach the world's touches: there the button's handler
// (PressHandler, which also asks for the microphone first) calls Press and Release, and the
// release of that finger clears `_rec` wherever it lifts, so that a finger slid off the button
// cannot leave the microphone recording.
//
// `Pressed` and `Released` run right after the flag is written, in the same moment, so that a
// controller bound to them (the voice toy's MIC_example) can take or refuse the press before the
// recorder's next frame sees the flag.
//
//   {"type": "easy", "Pressed": [...], "Released": [...]}      beside a rectest
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class HoldToRecord : public Component {
  FH_COMPONENT_NAMED(HoldToRecord, Component, "easy")
 public:
  EventList Pressed;
  EventList Released;

  /// As a touch start / touch up over the button, for a screen-space button's handler.
  void Press();
  void Release();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Touch(const Gesture& g, bool on);
  void Set(bool on);
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
