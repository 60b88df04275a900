// InvokeEventWhenExitWindowOrMathLocker: runs bound lists while a modal (the exit window or the
// parental gate) is up — `OnShow` when the first of them opens, `OnClose` when one closes and the
// other is not up. Both windows announce before they change, so "the other is not up" is read
// from their state at that moment. Subscribed while enabled.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace Vantor {

class InvokeEventWhenExitWindowOrMathLocker : public fh::Component {
  FH_COMPONENT(InvokeEventWhenExitWindowOrMathLocker, fh::Component)
 public:
  fh::EventList OnShow;
  fh::EventList OnClose;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show();
  void Close();
  int exitShow_ = 0, exitClose_ = 0, gateShow_ = 0, gateClose_ = 0;
};

}  // namespace Vantor
