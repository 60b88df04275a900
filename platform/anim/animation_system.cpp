/*
 * Keeps two lists of enabled components, animators and animations, and advances both once per
 * frame with the same delta time. A component joins and leaves its list through Add and Remove,
 * which may be called from inside the step because an advancing item can fire events. Removal
 * therefore leaves null holes while stepping_ is set, and StepAll clears them after its walk.
 * SendEvent is separate from the lists: it delivers one clip event to the components of an object.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>
#include <variant>

#include "platform/anim/animation_component.h"
#include "platform/anim/animator_component.h"
#include "platform/anim/tweens.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace fh {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  // The tween service first: its Animate step must come before this one.
  engine_.Service<Tweens>();
  system_ = engine_.AddSystem(Phase::Animate, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() { engine_.RemoveSystem(system_); }

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  for (const Ref<T>& r : list)
    if (r.get() == &item) return;
  list.emplace_back(&item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item, bool stepping) {
  for (Ref<T>& r : list)
    if (r.get() == &item) r = nullptr;
  // While stepping the list is walked by index; the holes go after the step.
  if (!stepping) std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

template <class T>
void StepAll(std::vector<Ref<T>>& list, float dt) {
  // Items enabled during the step start next frame.
  const size_t n = list.size();
  // Indexing is needed because Advance may append to this list and reallocate it, which would
  // invalidate iterators. Holes read as null and are skipped.
  for (size_t i = 0; i < n; ++i)
    if (T* a = list[i].get()) a->Advance(dt);
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

void AnimationSystem::Add(AnimatorComponent& a) { AddOnce(animators_, a); }
void AnimationSystem::Remove(AnimatorComponent& a) { RemoveFrom(animators_, a, stepping_); }
void AnimationSystem::Add(Animation& a) { AddOnce(animations_, a); }
void AnimationSystem::Remove(Animation& a) { RemoveFrom(animations_, a, stepping_); }

void AnimationSystem::Step() {
  const float dt = Time::deltaTime;
  stepping_ = true;
  StepAll(animators_, dt);
  // This list's size is read only now, so an Animation enabled by an animator's event above still
  // advances in this frame.
  StepAll(animations_, dt);
  stepping_ = false;
}

void AnimationSystem::SendEvent(GameObject& go, const Clip* clip, const ClipEvent& event) {
  const Arg arg = std::visit(
      [](const auto& v) -> Arg {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
          return Arg{};
        else
          return Arg(v);
      },
      event.argument);
  // An operation may destroy the object, and go would then dangle; this ref is tested after each
  // call, before go is used again.
  const Ref<GameObject> alive(&go);
  bool taken = false;
  // Collected first: an operation may add or remove components.
  std::vector<Ref<Component>> targets;
  for (const auto& c : go.components()) targets.emplace_back(c.get());
  for (const Ref<Component>& r : targets) {
    Component* c = r.get();
    if (!c) continue;
    const OpInfo* op = c->GetTypeInfo().FindOp(event.function);
    if (!op) continue;
    // Set before the call, so a component that has the operation counts as a taker however the
    // call ends.
    taken = true;
    Engine::Guard("animation event", [&] { op->call(*c, arg); });
    if (!alive) return;
  }
  if (!taken)
    Log::Errorf("animation event on '{}': clip '{}', event '{}' at {} s: no component has an operation '{}'",
                go.name(), clip ? clip->name : std::string("?"), event.function, event.time, event.function);
}

}  // namespace fh
