// MicDisabler: keeps the microphone button (the UI.Button on its object) usable only while a
// recording is possible: the microphone authorized and at least one microphone there.
//
// At start the button is switched off and the microphone authorization is asked for; once the
// request has completed (a later frame), the button comes on if recording is possible. From then
// on, each frame, the button is interactable exactly when it is.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace fh {

class Button;

class MicDisabler : public Component {
  FH_COMPONENT(MicDisabler, Component)
 public:
  /// Authorized and a microphone present.
  static bool CanRecord();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Routine Ask();

  Ref<Button> button_;
  bool asked_ = false;
};

}  // namespace fh
