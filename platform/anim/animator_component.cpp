/*
 * Connects an Animator runtime to a scene object. The runtime is built on demand by Runtime(),
 * through which the public calls pass, so parameters can be set before the component is first
 * enabled. Awake creates the binding and the event handler, OnEnable and OnDisable join and leave
 * the AnimationSystem, and Advance then updates the runtime and writes its pose. Event handlers
 * can change or destroy this component in the middle of a step, so Advance holds shared copies and
 * checks again before writing.
 */
#include "platform/anim/animator_component.h"

#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(AnimatorComponent)

void AnimatorComponent::Reflect(TypeBuilder<AnimatorComponent>& t) {
  // Play and SetTrigger are overloaded and SetBool takes two arguments, so operations bind to
  // wrappers with a single string; the bool setter becomes one operation for each value.
  t.field("runtimeAnimatorController", &AnimatorComponent::controller_)
      .field("speed", &AnimatorComponent::speed)
      .op("Play", &AnimatorComponent::PlayBound)
      .op("SetTrigger", &AnimatorComponent::SetTriggerBound)
      .op("ResetTrigger", &AnimatorComponent::ResetTriggerBound)
      .op("SetBoolTrue", &AnimatorComponent::SetBoolTrue)
      .op("SetBoolFalse", &AnimatorComponent::SetBoolFalse)
      .op("Rebind", &AnimatorComponent::Rebind);
}

// [Controller]

Animator* AnimatorComponent::Runtime() {
  if (!controller_ || !controller_->controller) return nullptr;
  // Comparing controller addresses also catches a controller_ changed through the reflected field,
  // without SetRuntimeAnimatorController. The old runtime, with its parameter values, is then
  // replaced on the next call.
  if (!runtime_ || &runtime_->controller() != controller_->controller.get()) {
    runtime_ = std::make_shared<Animator>(controller_->controller, &controller_->clips);
    if (binding_) binding_->Reset();
  }
  return runtime_.get();
}

void AnimatorComponent::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
  controller_ = std::move(controller);
  // Dropped explicitly so that assigning the same controller again also restarts it; Runtime()
  // would otherwise see a matching address and keep the old one.
  runtime_.reset();
  Runtime();
}

// [Parameters]

void AnimatorComponent::SetTrigger(std::string_view name) {
  if (Animator* a = Runtime()) a->SetTrigger(name);
}
void AnimatorComponent::SetTrigger(uint32_t hash) {
  if (Animator* a = Runtime()) a->SetTrigger(hash);
}
void AnimatorComponent::ResetTrigger(std::string_view name) {
  if (Animator* a = Runtime()) a->ResetTrigger(name);
}
void AnimatorComponent::SetBool(std::string_view name, bool value) {
  if (Animator* a = Runtime()) a->SetBool(name, value);
}
void AnimatorComponent::SetFloat(std::string_view name, float value) {
  if (Animator* a = Runtime()) a->SetFloat(name, value);
}
void AnimatorComponent::SetInteger(std::string_view name, int value) {
  if (Animator* a = Runtime()) a->SetInteger(name, value);
}
bool AnimatorComponent::GetBool(std::string_view name) {
  Animator* a = Runtime();
  return a && a->GetBool(name);
}
float AnimatorComponent::GetFloat(std::string_view name) {
  Animator* a = Runtime();
  return a ? a->GetFloat(name) : 0.0f;
}
int AnimatorComponent::GetInteger(std::string_view name) {
  Animator* a = Runtime();
  return a ? a->GetInteger(name) : 0;
}
bool AnimatorComponent::HasParameter(std::string_view name) {
  Animator* a = Runtime();
  return a && a->HasParameter(name);
}

// [States and layers]

void AnimatorComponent::Play(std::string_view state, int layer, float normalizedTime) {
  if (Animator* a = Runtime()) a->Play(state, layer, normalizedTime);
}
void AnimatorComponent::Play(uint32_t stateHash, int layer, float normalizedTime) {
  if (Animator* a = Runtime()) a->Play(stateHash, layer, normalizedTime);
}
AnimatorStateInfo AnimatorComponent::GetCurrentAnimatorStateInfo(int layer) {
  Animator* a = Runtime();
  return a ? a->GetCurrentStateInfo(layer) : AnimatorStateInfo{};
}
bool AnimatorComponent::IsInTransition(int layer) {
  Animator* a = Runtime();
  return a && a->IsInTransition(layer);
}
bool AnimatorComponent::HasState(int layer, uint32_t stateHash) {
  Animator* a = Runtime();
  return a && a->HasState(layer, stateHash);
}
int AnimatorComponent::layerCount() {
  Animator* a = Runtime();
  return a ? a->layerCount() : 0;
}
int AnimatorComponent::GetLayerIndex(std::string_view name) {
  Animator* a = Runtime();
  return a ? a->GetLayerIndex(name) : -1;
}
float AnimatorComponent::GetLayerWeight(int layer) {
  Animator* a = Runtime();
  return a ? a->GetLayerWeight(layer) : 0.0f;
}
void AnimatorComponent::SetLayerWeight(int layer, float weight) {
  if (Animator* a = Runtime()) a->SetLayerWeight(layer, weight);
}
void AnimatorComponent::Rebind() {
  if (Animator* a = Runtime()) a->Rebind();
  // The binding does not exist before Awake, hence the test.
  if (binding_) binding_->Reset();
}

// [Hooks and frame step]

void AnimatorComponent::Awake() {
  binding_ = std::make_unique<SceneClipBinding>(gameObject(), "Animator on '" + gameObject().name() + "'");
  // The handler reaches this component only while its life token says it exists: an event may
  // destroy it.
  onEvent_ = std::make_shared<const Animator::EventHandler>([this, life = lifeToken()](const ClipEvent& e) {
    // The life test must come first, because runtime_ is a member of this component. The runtime
    // can be gone if an earlier event in the step removed the controller.
    if (!life->alive || !runtime_) return;
    const Clip* clip = nullptr;
    // The handler receives just the event, so its clip is found by address: the owner is the clip
    // whose events array contains e. If no layer's current clip matches, clip stays null and the
    // event is still sent.
    for (int l = 0; l < runtime_->layerCount() && !clip; ++l) {
      const Clip* c = runtime_->GetCurrentClip(l);
      if (c && !c->events.empty() && &e >= c->events.data() && &e < c->events.data() + c->events.size())
        clip = c;
    }
    AnimationSystem::SendEvent(gameObject(), clip, e);
  });
}

void AnimatorComponent::OnEnable() {
  // False on the first enable, so parameters and states set before it survive. After a disable,
  // the restart waits until here, and the old state can still be read in between.
  if (restartOnEnable_) Rebind();
  restartOnEnable_ = false;
  Engine::Current().Service<AnimationSystem>().Add(*this);
}

void AnimatorComponent::OnDisable() {
  restartOnEnable_ = true;
  // Unlike OnEnable, this tolerates a missing service; there is then no list to leave.
  if (auto* s = Engine::Current().FindService<AnimationSystem>()) s->Remove(*this);
}

void AnimatorComponent::Advance(float dt) {
  // Runtime() must run before runtime_ is copied below, since it may replace it.
  if (!Runtime() || !binding_) return;
  // Held for the step: handlers may swap the controller or destroy this component.
  const std::shared_ptr<Animator> rt = runtime_;
  const std::shared_ptr<const Animator::EventHandler> onEvent = onEvent_;
  const std::shared_ptr<LifeToken> life = lifeToken();
  // Copied on each step, so a speed set directly on the runtime is overwritten by the component's.
  rt->speed = speed;
  // Skipped at dt 0 because Update would still test transitions and could report events at a
  // state's first instant. The pose below is written all the same.
  if (dt > 0) rt->Update(dt, *onEvent);
  // Handlers have run by now. A destroyed component must not touch its members, so life is tested
  // first; a swapped runtime or a disabled component must not have the old pose written.
  if (!life->alive || runtime_ != rt || !isActiveAndEnabled()) return;
  binding_->BeginPass();
  rt->Apply(*binding_);
}

}  // namespace fh
