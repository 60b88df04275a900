/*
 * Passes a component's delayed calls, routines and enabling on to the engine. The call and routine
 * functions work through Engine::Current(), so they need a running engine. Towards the engine an
 * empty name means all calls or routines of the component, so the overloads that cancel, query or
 * stop by name ignore an empty one.
 */
#include "platform/core/component.h"

#include "platform/core/detail/engine_access.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fh {

Component::~Component() = default;

void Component::Follow(EnableFollower& f) { followers_.push_back(&f); }
// Removes all entries of f, so one call undoes repeated Follow calls.
void Component::Unfollow(EnableFollower& f) { std::erase(followers_, &f); }

Transform& Component::transform() const { return gameObject().transform(); }
const std::string& Component::name() const { return gameObject().name(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before attachment gameObject_ is null and only the flag is kept; gameObject() would assert
  // here.
  if (gameObject_ && gameObject_->activeInHierarchy()) detail::EngineAccess::ComponentActivity(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Component::Invoke(std::string_view op, float delay) {
  // A rate of -1 asks for a single call; InvokeRepeating passes the same when its rate is too
  // small.
  Engine::Current().ScheduleInvoke(*this, std::string(op), delay, -1);
}

void Component::InvokeRepeating(std::string_view op, float delay, float rate) {
  if (rate <= 0.00001f) {
    Log::Error("InvokeRepeating: the repeat rate must be positive; calling once instead");
    rate = -1;
  }
  Engine::Current().ScheduleInvoke(*this, std::string(op), delay, rate);
}

void Component::CancelInvoke() { Engine::Current().CancelInvokes(*this, {}); }
void Component::CancelInvoke(std::string_view op) {
  if (!op.empty()) Engine::Current().CancelInvokes(*this, op);
}
bool Component::IsInvoking() const { return Engine::Current().HasInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view op) const {
  return !op.empty() && Engine::Current().HasInvoke(*this, op);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return Engine::Current().StartRoutine(this, std::move(routine), std::move(name));
}

RoutineHandle Component::StartRoutine(std::string_view op) {
  const OpInfo* info = GetTypeInfo().FindOp(op);
  // A plain operation is refused like an unknown name, because only a routine operation starts a
  // coroutine.
  if (!info || !info->isRoutine) {
    Log::Errorf("Coroutine '{}' couldn't be started: {} has no such routine", op, GetTypeInfo().name);
    return {};
  }
  info->call(*this, Arg{});
  return {};
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle.state()); }
void Component::StopRoutine(std::string_view name) {
  if (!name.empty()) Engine::Current().StopRoutines(*this, name);
}
void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this, {}); }

}  // namespace fh
