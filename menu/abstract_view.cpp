/*
 * Switches the view's object on and off, from bound operations or a close-button tap, firing an
 * event list at each actual change.
 */
#include "menu/abstract_view.h"

#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(AbstractView)
void AbstractView::Reflect(fh::TypeBuilder<AbstractView>& t) {
  t.field("_closeButton", &AbstractView::_closeButton)
      .field("OnShow", &AbstractView::OnShow)
      .field("OnHide", &AbstractView::OnHide)
      .op("Show", &AbstractView::Show)
      .op("Hide", &AbstractView::Hide);
}

AbstractView::AbstractView() {
  // Calls the virtual ButtonsTap, so a derived view's override receives the taps.
  touches_.On(fh::GestureEvent::SimpleTap, [this](const fh::Gesture& g) { ButtonsTap(g); });
}

void AbstractView::ButtonsTap(const fh::Gesture& gesture) {
  if (gesture.finger != 0) return;
  if (_closeButton && gesture.picked.Is(_closeButton.get())) Hide();
}

void AbstractView::Show() {
  if (gameObject().activeSelf()) return;
  gameObject().SetActive(true);
  OnShow.Invoke();
}

void AbstractView::Hide() {
  if (!gameObject().activeSelf()) return;
  // Fires before deactivation, so handlers still find the object active; OnShow likewise fires
  // after activation.
  OnHide.Invoke();
  gameObject().SetActive(false);
}

}  // namespace Vantor
