/*
 * Turns pointer events into three event lists. A click goes through Press, which asks
 * IsInteractable first, while down and up events run the Selectable handling and then their own
 * lists without that check.
 */
#include "platform/ui/button.h"

#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(Button)

void Button::Reflect(TypeBuilder<Button>& t) {
  t.field("onClick", &Button::onClick)
      .field("onPointerDown", &Button::onPointerDown)
      .field("onPointerUp", &Button::onPointerUp)
      .op("Press", &Button::Press);
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
  Selectable::OnPointerUp(e);
  onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace fh
