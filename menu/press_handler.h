// PressHandler: a screen-space button (the UI.Button on the same object) that needs the
// microphone. Pointer down, while the button is interactable: with the microphone permission
// ("android.permission.RECORD_AUDIO") fires `PointerDown`; without it asks for it and fires
// nothing (the child presses again once it is granted). Pointer up, while interactable, fires
// `PointerUp`. A PressHandler on an object without a UI.Button does nothing (logged once).
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/ui/button.h"

namespace Vantor {

class PressHandler : public fh::Component {
  FH_COMPONENT(PressHandler, fh::Component)
 public:
  fh::EventList PointerDown;
  fh::EventList PointerUp;

  void Awake() override;
  void OnDestroy() override;

  void OnPointerDown();
  void OnPointerUp();

 private:
  fh::Ref<fh::Button> button_;
  int downId_ = 0;
  int upId_ = 0;
};

}  // namespace Vantor
