/*
 * Decides what the character's animator plays, from three sources: direct calls, the two deferred
 * slots and the weighted idle draw. Direct plays and touches go through ResetAnimation, which puts
 * the rest state, the watching and the companions back before something new starts. Update serves
 * the deferred slots first and draws an idle only when neither was played and the cooldown has
 * passed. Both wait for the rest state, so nothing deferred starts until the animator is back in
 * it.
 */
#include "character/character.h"

#include "platform/anim/animation_component.h"
#include "platform/anim/animator_component.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(Character::IdleAnimation)
void Character::IdleAnimation::Reflect(TypeBuilder<IdleAnimation>& t) {
  t.field("Trigger", &IdleAnimation::Trigger).field("Chance", &IdleAnimation::Chance);
}

FH_DEFINE_TYPE(Character::DefaultAnimationRefence)
void Character::DefaultAnimationRefence::Reflect(TypeBuilder<DefaultAnimationRefence>& t) {
  t.field("Animator", &DefaultAnimationRefence::Animator)
      .field("AnimationReference", &DefaultAnimationRefence::AnimationReference);
}

FH_DEFINE_TYPE(Character)
void Character::Reflect(TypeBuilder<Character>& t) {
  t.field("IdleAnimations", &Character::IdleAnimations)
      .field("DefaultAnimations", &Character::DefaultAnimations)
      .field("DefaultAnimation", &Character::DefaultAnimation)
      .field("IdleAnimationCooldownTime", &Character::IdleAnimationCooldownTime)
      .field("TouchObject", &Character::TouchObject)
      .field("Speaking", &Character::Speaking)
      .field("OnResetToDefaultAnimation", &Character::OnResetToDefaultAnimation)
      .field("OnDefaultAnimation", &Character::OnDefaultAnimation)
      .op("SetTrigger", &Character::SetTriggerBound)
      .op("RecalculateTriggersChance", &Character::RecalculateTriggersChance)
      .op("ResetAnimation", &Character::ResetAnimation)
      .op("Randomation", &Character::Randomation)
      .op("StopWatching", &Character::StopWatching);
}

void Character::Awake() {
  // The period comes from the scene data, so the cooldown is made once the fields are read.
  _idleCooldown = Vantor::Cooldown(IdleAnimationCooldownTime, 0.0f);
  touches_.On(GestureEvent::TouchStart, [this](const Gesture& g) {
    GameObject* picked = g.picked.gameObject();
    if (picked && TouchObject == picked) Randomation();
  });
}

AnimatorComponent* Character::Animator() {
  if (!_animator) _animator = GetComponent<AnimatorComponent>();
  return _animator.get();
}

// Looks at DefaultAnimation's layer whatever layer the state was given with; AnimationIsCurrent
// uses the reference's own layer. Without an animator the answer is false, so deferred plays keep
// waiting.
bool Character::InState(const std::string& state) {
  AnimatorComponent* a = Animator();
  return a && a->GetCurrentAnimatorStateInfo(DefaultAnimation.Layer).IsName(state);
}

bool Character::InDefaultState() { return InState(DefaultAnimation.Animation); }

void Character::PlayAnimation(const Vantor::AnimationReference& animation) {
  if (InState(animation.Animation) || Speaking) return;
  // The reset has to come first: it plays the rest state, which would replace the requested one if
  // it ran afterwards on the same layer.
  ResetAnimation();
  if (AnimatorComponent* a = Animator()) a->Play(animation.Animation, animation.Layer, 0.0f);
}

void Character::PlayDeferredAnimation(const Vantor::AnimationReference& animation) {
  if (!InState(animation.Animation)) DeferredAnimation = animation;
}

void Character::PlayDeferredReaction(const Vantor::AnimationReference& animation) {
  DeferredReaction = animation;
}

bool Character::AnimationIsCurrent(const Vantor::AnimationReference& animation) {
  AnimatorComponent* a = Animator();
  return a && a->GetCurrentAnimatorStateInfo(animation.Layer).IsName(animation.Animation);
}

void Character::SetTrigger(std::string_view trigger) {
  if (AnimatorComponent* a = Animator()) a->SetTrigger(trigger);
}

void Character::SetTriggerChance(std::string_view triggerName, float chance) {
  for (IdleAnimation& row : IdleAnimations) {
    if (row.Trigger == triggerName) {
      row.Chance = chance;
      return;
    }
  }
  Log::Error("Character '" + gameObject().name() + "' has no idle animation with the trigger '" +
             std::string(triggerName) + "'");
}

void Character::RecalculateTriggersChance() {
  float sum = 0;
  for (const IdleAnimation& row : IdleAnimations) sum += row.Chance;
  // NOTE: a zero sum has no scale factor; the weights stay (all zero: no idle fires).
  if (sum == 0) return;
  // Weights 1 and 3 sum to 4, so k is 0.25 and they become 0.25 and 0.75.
  const float k = 1.0f / sum;
  for (IdleAnimation& row : IdleAnimations) row.Chance *= k;
}

void Character::ResetAnimation() {
  if (AnimatorComponent* a = Animator()) a->Play(DefaultAnimation.Animation, DefaultAnimation.Layer);
  StopWatching();
  OnResetToDefaultAnimation.Invoke();
  for (const DefaultAnimationRefence& row : DefaultAnimations) {
    if (AnimatorComponent* companion = row.Animator.get()) {
      companion->Play(row.AnimationReference.Animation, row.AnimationReference.Layer);
    }
  }
}

void Character::Randomation() {
  const int rows = int(IdleAnimations.size());
  // The index moves before it is used: with three rows the touches play rows 1, 2, 0 and so on.
  // The wrap also covers a table that has become shorter.
  ++_idleAnimationIndex;
  if (_idleAnimationIndex >= rows) _idleAnimationIndex = 0;
  ResetAnimation();
  // NOTE: with an empty idle table there is no row to play; the touch only resets.
  if (rows == 0) return;
  AnimatorComponent* a = Animator();
  if (!a) return;
  // A trigger set earlier and not yet consumed could otherwise fire as well as the new one.
  for (const IdleAnimation& row : IdleAnimations) a->ResetTrigger(row.Trigger);
  a->SetTrigger(IdleAnimations[size_t(_idleAnimationIndex)].Trigger);
}

void Character::WatchOn(Transform* target, Animation* animation) {
  if (!target) return;
  WatchTarget = target;
  _watchAnimation = animation;
}

void Character::StopWatching() {
  // ResetAnimation calls this on every reset; leaving early when nothing is watched avoids playing
  // the rest state a second time.
  if (!WatchTarget) return;
  WatchTarget = nullptr;
  _watchAnimation = nullptr;
  if (AnimatorComponent* a = Animator()) a->Play(DefaultAnimation.Animation, DefaultAnimation.Layer);
}

void Character::Update() {
  for (std::optional<Vantor::AnimationReference>* slot : {&DeferredAnimation, &DeferredReaction}) {
    if (!*slot || !InDefaultState()) continue;
    OnResetToDefaultAnimation.Invoke();
    // Copied because reset() destroys the stored reference. The return after the play leaves the
    // second slot and the cooldown untouched in this frame.
    const Vantor::AnimationReference next = **slot;
    slot->reset();
    if (AnimatorComponent* a = Animator()) a->Play(next.Animation, next.Layer);
    return;
  }
  // Cast comes before the rest test, so a period that ends while the character is busy is spent
  // and the draw waits for the next one.
  if (!_idleCooldown.Cast()) return;
  if (!InDefaultState() || Speaking || WatchTarget) return;
  OnDefaultAnimation.Invoke();
  // With weights 0.2 and 0.3, a draw of 0.4 passes the first row, leaving 0.2, and fires the
  // second; a draw of 0.7 ends with 0.2 left and fires nothing.
  float v = Random::value();
  for (const IdleAnimation& row : IdleAnimations) {
    // A row of weight 0 never fires, even for a draw of exactly 0.
    if (row.Chance > 0 && v <= row.Chance) {
      SetTrigger(row.Trigger);
      return;
    }
    v -= row.Chance;
  }
}

}  // namespace fh
