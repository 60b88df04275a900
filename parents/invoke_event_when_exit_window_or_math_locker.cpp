/*
 * Merges the show and close events of the exit window and the parental gate into one pair, so a
 * listener sees them as a single overlay. Handlers are attached while the component is enabled,
 * and their tokens are kept for detaching in OnDisable.
 */
#include "parents/invoke_event_when_exit_window_or_math_locker.h"

#include "menu/exit_window.h"
#include "parents/math_unlocker.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(InvokeEventWhenExitWindowOrMathLocker)
void InvokeEventWhenExitWindowOrMathLocker::Reflect(
    fh::TypeBuilder<InvokeEventWhenExitWindowOrMathLocker>& t) {
  t.field("OnShow", &InvokeEventWhenExitWindowOrMathLocker::OnShow)
      .field("OnClose", &InvokeEventWhenExitWindowOrMathLocker::OnClose);
}

void InvokeEventWhenExitWindowOrMathLocker::OnEnable() {
  // A handler removed during a raise is still called in it: guard with a weak reference.
  fh::Ref<InvokeEventWhenExitWindowOrMathLocker> self(this);
  auto show = [self] {
    if (self) self->Show();
  };
  auto close = [self] {
    if (self) self->Close();
  };
  exitShow_ = ExitWindow::OnShow().Add(show);
  gateShow_ = MathUnlocker::OnShow().Add(show);
  exitClose_ = ExitWindow::OnClose().Add(close);
  gateClose_ = MathUnlocker::OnClose().Add(close);
}

void InvokeEventWhenExitWindowOrMathLocker::OnDisable() {
  ExitWindow::OnShow().Remove(exitShow_);
  MathUnlocker::OnShow().Remove(gateShow_);
  ExitWindow::OnClose().Remove(exitClose_);
  MathUnlocker::OnClose().Remove(gateClose_);
}

void InvokeEventWhenExitWindowOrMathLocker::Show() {
  // Only the first of the two to appear is announced: if the exit window is already up when the
  // gate opens, nothing is raised. This relies on the opening window not yet counting as shown.
  if (!ExitWindow::IsShow() && !MathUnlocker::IsShow()) OnShow.Invoke();
}

void InvokeEventWhenExitWindowOrMathLocker::Close() {
  // With both showing, one remains after the close and nothing is raised; with just one, it was
  // the last. The flags must still hold their state from before the close.
  if (!(ExitWindow::IsShow() && MathUnlocker::IsShow())) OnClose.Invoke();
}

}  // namespace Vantor
