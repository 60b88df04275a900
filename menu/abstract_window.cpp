/*
 * Opens and closes a window by toggling one actor object, optionally holding world touch input off
 * meanwhile. The actor's active flag is the whole open/closed state, so a repeated Show or Close
 * falls through. Two flags carry the touch state between calls: one tells Close whether to
 * schedule the switch-on, the other tells OnDestroy whether a switch-on is still owed.
 */
#include "menu/abstract_window.h"

#include "framework/tracking/event_tracker.h"
#include "menu/detail/touch_input.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(AbstractWindow)
void AbstractWindow::Reflect(fh::TypeBuilder<AbstractWindow>& t) {
  t.field("Actor", &AbstractWindow::Actor)
      .field("DeactivateTouchInput", &AbstractWindow::DeactivateTouchInput)
      .field("_onShow", &AbstractWindow::_onShow)
      .field("_onHide", &AbstractWindow::_onHide)
      .field("_showAnaliticsEvent", &AbstractWindow::_showAnaliticsEvent)
      .op("Show", &AbstractWindow::Show)
      .op("Close", &AbstractWindow::Close)
      .op("Log", &AbstractWindow::Log)
      .op("EnableTouchInput", &AbstractWindow::EnableTouchInput);
}

bool AbstractWindow::shown() const { return Actor && Actor->activeSelf(); }

void AbstractWindow::Show() {
  if (!Actor) {
    fh::Log::Error("AbstractWindow '" + gameObject().name() + "': no Actor to show");
    return;
  }
  if (Actor->activeSelf()) return;
  if (DeactivateTouchInput) {
    // Tested before the live state is read: a window reopened 0.1 s after Close would still find
    // touches off, record false, and its next Close would never switch them on.
    if (IsInvoking("EnableTouchInput")) {
      // Closed a moment ago and its switch-on is still pending: touch input counts as on.
      CancelInvoke("EnableTouchInput");
      _touchInputWasEnabled = true;
    } else {
      _touchInputWasEnabled = detail::TouchInputEnabled();
    }
    if (detail::TouchInputEnabled()) detail::SetTouchInput(false);
    // A window opened while something else keeps touches off records false, so neither its Close
    // nor its destruction switches them on.
    holdsTouchInput_ = _touchInputWasEnabled;
  }
  Actor->SetActive(true);
  if (!_showAnaliticsEvent.empty()) EventTracker::Log(_showAnaliticsEvent);
  _onShow.Invoke();
}

void AbstractWindow::Close() {
  if (!Actor || !Actor->activeSelf()) return;
  // Fires before deactivation, so listeners still find the actor active.
  _onHide.Invoke();
  Actor->SetActive(false);
  if (DeactivateTouchInput && _touchInputWasEnabled) Invoke("EnableTouchInput", kTouchInputDelay);
}

void AbstractWindow::Log(std::string text) { fh::Log::Info(text); }

void AbstractWindow::EnableTouchInput() {
  holdsTouchInput_ = false;
  detail::SetTouchInput(true);
}

void AbstractWindow::OnDestroy() {
  if (holdsTouchInput_) EnableTouchInput();
}

}  // namespace Vantor
