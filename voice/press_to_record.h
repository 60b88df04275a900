// easy: a press-to-record button for the voice toy. While a finger is held on the button, the
// recorder on the same object (rectest) records: a touch start whose finger is over the button at
// that moment sets the recorder's `_rec`, a touch up released over it clears it, and the recorder
// then cuts and plays back what was said. Without a recorder nothing happens.
#pragma once

#include "platform/core/component.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class HoldToRecord : public Component {
  FH_COMPONENT_NAMED(HoldToRecord, Component, "easy")
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(const Gesture& g, bool on);
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
