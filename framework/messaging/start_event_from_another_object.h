// StartEventFromAnotherObject: a tap on this object fires `OnClick` 0.1 s (game time) later.
//
// While enabled it listens to simple taps (the engine's Input service) and ignores taps whose picked object
// is not its own. On a tap: a pending delayed start is cancelled, `Restart` fires at once if
// `RestartBeforeClick`, and a new delayed start is scheduled. Quick repeated taps therefore fire
// `Restart` each time but `OnClick` once, 0.1 s after the last tap. The delayed start dies with the
// component or when its object is deactivated.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/routine.h"

namespace fh {
struct Gesture;
}

namespace Vantor {

class StartEventFromAnotherObject : public fh::Component {
  FH_COMPONENT(StartEventFromAnotherObject, fh::Component)
 public:
  fh::EventList OnClick;
  bool RestartBeforeClick = false;
  fh::EventList Restart;

  /// Seconds between the last tap and OnClick.
  static constexpr float kDelay = 0.1f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnTap(const fh::Gesture& g);
  void Unsubscribe();
  fh::Routine DelayedStart();

  unsigned long long subscription_ = 0;
  fh::RoutineHandle pending_;
};

}  // namespace Vantor
