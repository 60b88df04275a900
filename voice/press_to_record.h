// easy: a press-to-record button for the voice toy. While a finger is held on the button, the
// recorder on the same object (rectest) records: a touch start whose finger is over the button at
// that moment sets the recorder's `_rec`, a touch up released over it clears it, and the recorder
// then cuts and plays back what was said. Without a recorder nothing happens.
//
// On a screen-space button (a UI.Button on the same object; its fingers never reach the world's
// touches) the button's own press and release do the same: a press while the button is
// interactable sets `_rec`, and the release of that finger clears it wherever it lifts, so that a
// finger slid off the button cannot leave the microphone recording.
//
// `Pressed` and `Released` run right after the flag is written, in the same moment, so that a
// controller bound to them (the voice toy's MIC_example) can take or refuse the press before the
// recorder's next frame sees the flag.
//
//   {"type": "easy", "Pressed": [...], "Released": [...]}      beside a rectest
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class Button;

class HoldToRecord : public Component {
  FH_COMPONENT_NAMED(HoldToRecord, Component, "easy")
 public:
  EventList Pressed;
  EventList Released;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Touch(const Gesture& g, bool on);
  void Set(bool on);
  GestureSubscriptions touches_{*this};
  Ref<Button> button_;
  int downId_ = 0;
  int upId_ = 0;
};

}  // namespace fh
