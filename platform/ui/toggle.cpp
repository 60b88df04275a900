/*
 * Keeps an on/off state, flips it on a click through SetIsOn, and copies it to the check mark in
 * Update, so silent changes and direct writes to `isOn` show as well.
 */
#include "platform/ui/toggle.h"

#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(Toggle)

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.field("isOn", &Toggle::isOn)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) { isOn = on; }

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  // Stored before the list runs, so handlers that read `isOn` see the new state.
  isOn = on;
  onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Update() {
  Selectable::Update();
  if (Graphic* g = graphic.get()) {
    if (g->enabled() != isOn) g->setEnabled(isOn);
  }
}

}  // namespace fh
