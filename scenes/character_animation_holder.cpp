/*
 * Turns taps and bound calls into animations on an object's animator and on the scene's character.
 * The tap components subscribe to gestures in Awake() and end in an Activate(), which makes the
 * checks and plays the states. The character is looked up through Character::Instance() at each
 * use, so no pointer to it is held between calls.
 */
#include "scenes/character_animation_holder.h"

#include "character/character.h"
#include "platform/anim/animator_component.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(CharacterAnimationHolder)
void CharacterAnimationHolder::Reflect(TypeBuilder<CharacterAnimationHolder>& t) {
  t.field("SelfAnimation", &CharacterAnimationHolder::SelfAnimation)
      .field("CharacterAnimation", &CharacterAnimationHolder::CharacterAnimation)
      .field("IsCharacterAnimation", &CharacterAnimationHolder::IsCharacterAnimation)
      .field("WaitForSpeaking", &CharacterAnimationHolder::WaitForSpeaking)
      .field("Trigger", &CharacterAnimationHolder::Trigger)
      .op("Activate", &CharacterAnimationHolder::Activate)
      .op("Reset", &CharacterAnimationHolder::Reset);
}

FH_DEFINE_TYPE(OnClickCharacterAnimation)
void OnClickCharacterAnimation::Reflect(TypeBuilder<OnClickCharacterAnimation>& t) {
  t.op("TouchUp", &OnClickCharacterAnimation::TouchUp);
}

FH_DEFINE_TYPE(OnClickCharacterAnimationHolder)
void OnClickCharacterAnimationHolder::Reflect(TypeBuilder<OnClickCharacterAnimationHolder>& t) {
  t.field("_object", &OnClickCharacterAnimationHolder::_object);
}

FH_DEFINE_TYPE(CharacterSelfAnimationHolder)
void CharacterSelfAnimationHolder::Reflect(TypeBuilder<CharacterSelfAnimationHolder>& t) {
  t.field("SelfAnimation", &CharacterSelfAnimationHolder::SelfAnimation)
      .field("objectWithAnimator", &CharacterSelfAnimationHolder::objectWithAnimator)
      .field("WaitForSpeaking", &CharacterSelfAnimationHolder::WaitForSpeaking)
      .op("Activate", &CharacterSelfAnimationHolder::Activate);
}

bool CharacterSpeaking() {
  Character* c = Character::Instance();
  return c && c->Speaking;
}

void CharacterAnimationHolder::Activate() {
  // Tested before anything plays, so the object does not react alone while the character's part
  // would be dropped. A holder that only sets Trigger passes this test and runs during speech.
  if (IsCharacterAnimation && WaitForSpeaking && CharacterSpeaking()) return;
  if (AnimatorComponent* a = GetComponent<AnimatorComponent>()) {
    if (!a->isActiveAndEnabled()) a->setEnabled(true);
    Vantor::AnimationReference::Play(*a, SelfAnimation);
  }
  if (!IsCharacterAnimation && Trigger.empty()) return;
  Character* c = Character::Instance();
  if (!c) return;
  if (IsCharacterAnimation) c->PlayAnimation(CharacterAnimation);
  // Set even when PlayAnimation() above dropped its request.
  if (!Trigger.empty()) c->SetTrigger(Trigger);
}

void CharacterAnimationHolder::Reset() {
  Character* c = Character::Instance();
  if (!c) return;
  // Goes to the animator directly, because PlayAnimation() is dropped during speech and the return
  // to rest must not be.
  if (AnimatorComponent* a = c->Animator()) a->Play(c->DefaultAnimation.Animation, c->DefaultAnimation.Layer);
}

void OnClickCharacterAnimation::Awake() {
  touches_.OnMine(GestureEvent::TouchUp, [this](const Gesture&) { Activate(); });
}

void OnClickCharacterAnimationHolder::Awake() {
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) { _enabled = true; });
  // Clearing the flag makes the touch up that ends a drag do nothing; the next touch start sets it
  // again.
  touches_.OnMine(GestureEvent::DragStart, [this](const Gesture&) { _enabled = false; });
  touches_.OnMine(GestureEvent::TouchUp, [this](const Gesture&) {
    if (!_enabled) return;
    // Activate() makes the target's own speech test, so none is needed here.
    if (OnClickCharacterAnimation* o = _object.get()) o->Activate();
  });
}

// Here the speech test depends on WaitForSpeaking alone, and an animator that is off is not
// switched on.
void CharacterSelfAnimationHolder::Activate() {
  if (WaitForSpeaking && CharacterSpeaking()) return;
  GameObject* o = objectWithAnimator.get();
  AnimatorComponent* a = o ? o->GetComponent<AnimatorComponent>() : nullptr;
  if (a) Vantor::AnimationReference::Play(*a, SelfAnimation);
}

}  // namespace fh
