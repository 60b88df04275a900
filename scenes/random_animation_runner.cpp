/*
 * Answers a touch on its object, through the handler set in Awake, with random animations for the
 * object and for the shared Character.
 */
#include "scenes/random_animation_runner.h"

#include "character/character.h"
#include "platform/anim/animator_component.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(RandomAnimationRunner)
void RandomAnimationRunner::Reflect(TypeBuilder<RandomAnimationRunner>& t) {
  t.field("CharacterAnimations", &RandomAnimationRunner::CharacterAnimations)
      .field("IsCharacterAnimation", &RandomAnimationRunner::IsCharacterAnimation)
      .field("Trigger", &RandomAnimationRunner::Trigger);
}

void RandomAnimationRunner::Awake() {
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) { Touched(); });
}

void RandomAnimationRunner::Touched() {
  const int n = int(CharacterAnimations.size());
  if (n > 0) {
    if (AnimatorComponent* a = GetComponent<AnimatorComponent>()) {
      Vantor::AnimationReference::Play(*a, CharacterAnimations[size_t(Random::Range(0, n))]);
    }
  }
  // Leaves when nothing is meant for the Character. The trigger does not depend on the list, so an
  // empty list with a trigger set still goes on.
  if (!(IsCharacterAnimation && n > 0) && Trigger.empty()) return;
  Character* c = Character::Instance();
  if (!c) return;
  // A second draw, so it may pick a different entry from the object's own.
  if (IsCharacterAnimation && n > 0) c->PlayAnimation(CharacterAnimations[size_t(Random::Range(0, n))]);
  if (!Trigger.empty()) c->SetTrigger(Trigger);
}

}  // namespace fh
