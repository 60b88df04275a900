/*
 * Moves ownership of coroutine frames and lets one routine wait for another. A Routine owns its
 * frame until release gives it up; from then on the runner destroys it.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/component.h"
#include "platform/core/detail/engine_access.h"
#include "platform/core/detail/routine_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fh {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type. Once this function returns, the coroutine goes on to
    // final_suspend, which marks it done.
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("routine '") + state->name + "': " + e.what());
  } catch (...) {
    Log::Exception("routine '" + state->name + "': unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
  auto child = release();
  std::shared_ptr<RoutineState> parent = awaiting.promise().state;
  std::shared_ptr<RoutineState> s = child.promise().state;
  s->handle = child;
  s->owner = parent->owner;
  s->hasOwner = parent->hasOwner;
  s->name = parent->name;
  detail::RoutineRunner& runner = detail::EngineAccess::Routines();
  // Adopted before its first run, so a child that suspends is already in the list the runner
  // polls.
  runner.Adopt(s);
  if (runner.Resume(s)) return false;  // finished at once: the parent goes on without waiting
  parent->wait = WaitKind::Routine;
  parent->awaited = s;
  return true;
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) Engine::Current().StopRoutine(s);
}

}  // namespace fh
