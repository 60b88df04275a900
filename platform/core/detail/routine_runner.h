// The engine's scheduler of routines (platform/core/routine.h): the routines that run, the waits
// they are in, and the points of the frame at which each kind of wait resumes.
//
// A routine runs at once until its first wait. Each call of Run(kind) resumes, in start order, the
// routines whose wait ends at that point of the frame; a routine started or resumed during a pass
// waits for the next. A routine whose owner died is stopped; a stopped routine's frame is destroyed
// at once, or, when it is the one running, as soon as it suspends.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"

namespace fh::detail {

class RoutineRunner {
 public:
  RoutineRunner() = default;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  /// Starts `routine` under `owner` (null: no owner); refused with an error line when the owner's
  /// object is inactive.
  RoutineHandle Start(Component* owner, Routine routine, std::string name);
  /// Stops one routine and the routine it awaits.
  void Stop(const std::shared_ptr<RoutineState>& s);
  /// Stops the owner's routines named `name` (all of them when `name` is empty).
  void StopOwnedBy(const Component& owner, std::string_view name);
  /// Takes a routine started inside another one (an awaited routine) into the schedule.
  void Adopt(std::shared_ptr<RoutineState> s);
  /// Runs a routine's step now; true when it finished.
  bool Resume(const std::shared_ptr<RoutineState>& s);
  /// Resumes the routines whose wait ends at this point of the frame. `fixedSteps` is the number of
  /// fixed steps run so far (NextFixedStep waits count them instead of frames).
  void Run(WaitKind kind, long long fixedSteps);
  /// Destroys every routine's frame (the engine's end); none runs afterwards.
  void Clear();

 private:
  bool ready(const std::shared_ptr<RoutineState>& s, WaitKind kind, long long now);

  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace fh::detail
