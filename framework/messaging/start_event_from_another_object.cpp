/*
 * Turns the engine's simple-tap gesture into two event lists by way of one subscription and one
 * routine. OnEnable subscribes, OnTap filters the taps and restarts the routine, and DelayedStart
 * invokes OnClick. OnDisable and OnDestroy both end in Unsubscribe.
 */
#include "framework/messaging/start_event_from_another_object.h"

#include "platform/core/reflect.h"
#include "platform/input/input.h"

namespace Vantor {

FH_DEFINE_TYPE(StartEventFromAnotherObject)
void StartEventFromAnotherObject::Reflect(fh::TypeBuilder<StartEventFromAnotherObject>& t) {
  t.field("OnClick", &StartEventFromAnotherObject::OnClick)
      .field("RestartBeforeClick", &StartEventFromAnotherObject::RestartBeforeClick)
      .field("Restart", &StartEventFromAnotherObject::Restart);
}

void StartEventFromAnotherObject::OnEnable() {
  // Zero means no subscription; overwriting a live id would leave the earlier subscription
  // impossible to remove.
  if (subscription_ != 0) return;
  fh::Ref<StartEventFromAnotherObject> self(this);
  subscription_ =
      fh::Input::Current().gestures().Subscribe(fh::GestureEvent::SimpleTap, [self](const fh::Gesture& g) {
        if (auto* me = self.get()) me->OnTap(g);
      });
}

void StartEventFromAnotherObject::OnDisable() { Unsubscribe(); }
void StartEventFromAnotherObject::OnDestroy() { Unsubscribe(); }

void StartEventFromAnotherObject::Unsubscribe() {
  // Makes the second of two teardown calls do nothing.
  if (subscription_ == 0) return;
  fh::Input::Current().gestures().Unsubscribe(subscription_);
  subscription_ = 0;
}

void StartEventFromAnotherObject::OnTap(const fh::Gesture& g) {
  if (g.picked.object != gameObject().instanceId()) return;
  // Stopping the earlier routine first merges quick taps: taps at 0 s and 0.06 s give one OnClick,
  // at about 0.16 s.
  pending_.Stop();
  if (RestartBeforeClick) Restart.Invoke();
  pending_ = StartRoutine(DelayedStart());
}

fh::Routine StartEventFromAnotherObject::DelayedStart() {
  co_await fh::WaitForSeconds(kDelay);
  OnClick.Invoke();
}

}  // namespace Vantor
