// RoutineUtil: routines that outlive scenes, run on the persistent runner "RunFactory".
//
// The runner is one object named "RunFactory" holding a RunFactory component, made on the first
// use of RoutineUtil (Singleton::GetOrCreateInstance) and marked to survive scene loads; routines
// started here stop only when they end or the run (the engine) ends. A RunFactory in a scene's data
// that wakes while the persistent runner lives destroys its own object.
//
//   RoutineUtil::Start(Download());                            // runs across scene changes
//   RoutineUtil::Invoke([] { Log::Info("later"); }, 2.0f);     // after 2 s of game time
//   RoutineUtil::StartQueue(std::move(jobs), onJob, onAll);    // one step per fixed step
//
// StartQueue steps its routines itself, one step per fixed physics step: the current routine (the
// one in progress, else the first left) is resumed once; when it has finished it leaves the queue
// and `jobComplete` runs. The waits a queued routine awaits are not honoured (a WaitForSeconds(5)
// still resumes at the next fixed step). With nothing left, `complete` runs and the queue ends, so
// an empty queue completes at once and `complete` comes one fixed step after the last job. A
// queued routine that awaits another routine starts that one but does not wait for it. The queue
// owns its routines (the caller's list is emptied).
#pragma once

#include <functional>
#include <vector>

#include "framework/util/singleton.h"
#include "platform/core/routine.h"

namespace Vantor {

class RunFactory : public Singleton<RunFactory> {
  FH_COMPONENT(RunFactory, fh::Component)
 public:
  void Awake() override;
};

class RoutineUtil {
 public:
  /// Runs `routine` on the persistent runner, now until its first wait.
  static fh::RoutineHandle Start(fh::Routine routine);
  /// Calls `action` once after `time` seconds of game time, on the persistent runner.
  static fh::RoutineHandle Invoke(std::function<void()> action, float time);
  /// Runs the routines one after another, one step per fixed step (see above).
  static fh::RoutineHandle StartQueue(std::vector<fh::Routine> routines,
                                      std::function<void()> jobComplete = {},
                                      std::function<void()> complete = {});
};

}  // namespace Vantor
