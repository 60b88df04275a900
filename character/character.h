// Character: the scene's main character and the one place that decides its animation state.
//
// One per scene (Vantor::Singleton<Character>: other components reach it with
// Character::Instance() and must cope with none). It owns the character's Animator (the one on its
// own object, fetched on first use) and:
//   - returns to its rest state, `DefaultAnimation`, whose layer is also the layer on which every
//     "is the character in state X" test is made;
//   - plays reactions for others: now (PlayAnimation, dropped while `Speaking` or when the state
//     already plays), or as soon as it rests again (PlayDeferredAnimation, PlayDeferredReaction:
//     one slot each, the animation slot served first, one per frame);
//   - fires idle animations by weighted chance: at most once per `IdleAnimationCooldownTime`
//     seconds of game time (the first period counted from creation; a period also passes when the
//     character is busy), only while it rests, is not speaking and watches nothing, it draws
//     v = Random::value() and walks `IdleAnimations` in order, setting the first row's trigger
//     for which v <= Chance (else v -= Chance); weights summing to less than v fire nothing;
//   - cycles through the idle rows when `TouchObject` is touched (Randomation: the next row, the
//     first touch playing row 1 of several), resetting every idle trigger first;
//   - remembers the `WatchTarget` that the pupils follow while something is dragged.
//
// Every reset (ResetAnimation, run by PlayAnimation and Randomation) plays the rest state, stops
// watching, raises `OnResetToDefaultAnimation` and sends each companion of `DefaultAnimations` to
// its own rest state. Without an animator (or a controller) the animation calls do nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/animation_reference.h"
#include "framework/util/cooldown.h"
#include "framework/util/singleton.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AnimatorComponent;
class Animation;

class Character : public Vantor::Singleton<Character> {
  FH_COMPONENT(Character, Component)
 public:
  /// One row of the idle table: a trigger and its weight.
  struct IdleAnimation {
    FH_RECORD(IdleAnimation)
    std::string Trigger;
    float Chance = 0;
  };
  /// A companion animator and the state it returns to when the character resets.
  struct DefaultAnimationRefence {
    FH_RECORD(DefaultAnimationRefence)
    Ref<AnimatorComponent> Animator;
    Vantor::AnimationReference AnimationReference;
  };

  std::vector<IdleAnimation> IdleAnimations;
  std::vector<DefaultAnimationRefence> DefaultAnimations;
  Vantor::AnimationReference DefaultAnimation;
  /// Seconds of game time between two idle draws.
  float IdleAnimationCooldownTime = 1;
  /// Touching this object cycles the idle animations.
  Ref<GameObject> TouchObject;
  /// True while the voice toy records or the character speaks: reactions are dropped.
  bool Speaking = false;
  /// What the eyes follow, or none.
  Ref<Transform> WatchTarget;
  EventList OnResetToDefaultAnimation;
  EventList OnDefaultAnimation;
  std::optional<Vantor::AnimationReference> DeferredAnimation;
  std::optional<Vantor::AnimationReference> DeferredReaction;

  /// The animator on the character's own object (cached); nullptr without one.
  AnimatorComponent* Animator();

  void PlayAnimation(const Vantor::AnimationReference& animation);
  void PlayDeferredAnimation(const Vantor::AnimationReference& animation);
  void PlayDeferredReaction(const Vantor::AnimationReference& animation);
  bool AnimationIsCurrent(const Vantor::AnimationReference& animation);
  void SetTrigger(std::string_view trigger);
  /// Sets the weight of the first idle row with that trigger (an unknown trigger is an error line).
  void SetTriggerChance(std::string_view triggerName, float chance);
  /// Scales the weights to sum to 1; with a zero sum they stay as they are.
  void RecalculateTriggersChance();
  void ResetAnimation();
  /// The touch cycle; also called by drag objects on a simple tap.
  void Randomation();
  void WatchOn(Transform* target, Animation* animation);
  void StopWatching();

  int idleAnimationIndex() const { return _idleAnimationIndex; }

  void Awake() override;
  void Update() override;

 private:
  /// In the rest state (tested on DefaultAnimation's layer).
  bool InDefaultState();
  bool InState(const std::string& state);
  void SetTriggerBound(std::string trigger) { SetTrigger(trigger); }

  Ref<AnimatorComponent> _animator;
  Vantor::Cooldown _idleCooldown;
  int _idleAnimationIndex = 0;
  Ref<Animation> _watchAnimation;  // kept with the watch target; not used further
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
