/*
 * Drives suspended coroutines through the points of a frame. Start runs a routine up to its first
 * wait, BeginWait records on its state what it waits for, and each Run asks ready whether that
 * wait is over and resumes the routine if so. Finished states stay listed until the next Run
 * removes them.
 */
#include "platform/core/detail/routine_runner.h"

#include <exception>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace fh::detail {

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
  for (auto& s : routines_) {
    if (s->handle && !s->running) s->handle.destroy();
    s->handle = nullptr;
  }
  routines_.clear();
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine, std::string name) {
  // From here the frame has no other owner, so the refusal below must destroy it.
  auto h = routine.release();
  if (!h) return {};
  if (owner && !owner->gameObject().activeInHierarchy()) {
    Log::Errorf("Coroutine couldn't be started because the game object '{}' is inactive!", owner->name());
    h.destroy();
    return {};
  }
  std::shared_ptr<RoutineState> s = h.promise().state;
  s->handle = h;
  s->owner = owner;
  s->hasOwner = owner != nullptr;
  s->name = std::move(name);
  // Listed before the first resume, so a parent stands ahead of any child it adopts.
  routines_.push_back(s);
  Resume(s);
  return RoutineHandle(s);
}

void RoutineRunner::Adopt(std::shared_ptr<RoutineState> s) { routines_.push_back(std::move(s)); }

bool RoutineRunner::Resume(const std::shared_ptr<RoutineState>& s) {
  if (!s->handle || s->done) return true;
  s->wait = WaitKind::None;
  s->running = true;
  s->handle.resume();  // exceptions are caught by the promise
  s->running = false;
  // Stop cannot destroy a frame that is executing. It only sets the flag, and the frame is freed
  // here once control is back.
  if (s->done || s->stopRequested) {
    s->done = true;
    if (s->handle) s->handle.destroy();
    s->handle = nullptr;
    return true;
  }
  return false;
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineState>& s) {
  if (!s || s->done) return;
  s->stopRequested = true;
  if (s->awaited) Stop(s->awaited);  // a nested routine is part of the one awaiting it
  if (!s->running && s->handle) {
    s->handle.destroy();
    s->handle = nullptr;
    s->done = true;
  }
}

void RoutineRunner::StopOwnedBy(const Component& owner, std::string_view name) {
  for (auto& s : routines_) {
    if (s->hasOwner && s->owner.get() == &owner && (name.empty() || s->name == name)) Stop(s);
  }
}

// Whether the wait of `s` ends at this point of the frame. Waits begun in this frame (or fixed
// step) end no earlier than the next one.
bool RoutineRunner::ready(const std::shared_ptr<RoutineState>& routine, WaitKind kind, long long now) {
  RoutineState& s = *routine;
  const bool nextFrame = kind == WaitKind::NextFrame && s.frame < now;
  switch (s.wait) {
    case WaitKind::FixedStep:
      return kind == WaitKind::FixedStep && s.frame < now;
    case WaitKind::EndOfFrame:
      // No frame test: a wait begun during Update ends at the close of the same frame.
      return kind == WaitKind::EndOfFrame;
    case WaitKind::NextFrame:
      return nextFrame;
    case WaitKind::Seconds:
      // The tolerance absorbs rounding: with until at 2.5, a clock of 2.4999999995 counts as
      // reached instead of costing another frame.
      return nextFrame && Time::time + 1e-9 >= s.until;
    case WaitKind::Realtime:
      return nextFrame && Time::realtimeSinceStartup + 1e-9 >= s.until;
    case WaitKind::Condition:
      if (!nextFrame) return false;
      try {
        return s.condition();
      } catch (const std::exception& e) {
        Log::Exception(std::string("routine wait condition: ") + e.what());
        Stop(routine);
        return false;
      }
    case WaitKind::Routine:
      // A child finishing in this pass comes after its parent in the list, so the parent goes on
      // in the next pass.
      return kind == WaitKind::NextFrame && (!s.awaited || s.awaited->done);
    case WaitKind::None:
      break;
  }
  return false;
}

void RoutineRunner::Run(WaitKind kind, long long fixedSteps) {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
  // Resumed routines may start or adopt others, which would invalidate iterators into routines_.
  // Newcomers are first polled in the next pass.
  const std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
  const long long now = kind == WaitKind::FixedStep ? fixedSteps : Time::frameCount;
  for (const auto& s : snapshot) {
    if (s->done) continue;
    if (s->hasOwner && !s->owner) {
      Stop(s);
      continue;
    }
    if (ready(s, kind, now)) {
      // Cleared before resuming, because the routine may record its next wait in these same
      // fields.
      s->condition = nullptr;
      s->awaited = nullptr;
      Resume(s);
    }
  }
}

void BeginWait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> condition) {
  s.wait = kind;
  // Fixed steps have their own counter, and Run must compare against the same one.
  s.frame = kind == WaitKind::FixedStep ? Engine::Current().fixedStepCount() : Time::frameCount;
  s.until = (kind == WaitKind::Realtime ? Time::realtimeSinceStartup : Time::time) + seconds;
  s.condition = std::move(condition);
}

}  // namespace fh::detail
