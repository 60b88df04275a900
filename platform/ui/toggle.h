// Toggle: an on/off switch. A click flips `isOn` (while interactable) and runs `onValueChanged`
// with the new state; SetIsOn does the same from code or data and runs the list only on a change.
// `graphic` (the check mark) is shown exactly while the toggle is on.
#pragma once

#include "platform/core/event_list.h"
#include "platform/ui/selectable.h"

namespace fh {

class Toggle : public Selectable {
  FH_COMPONENT(Toggle, Selectable)
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  EventList1<bool> onValueChanged;

  void SetIsOn(bool on);
  /// Sets the state without running `onValueChanged`.
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent& e) override;
  void Update() override;
};

}  // namespace fh
