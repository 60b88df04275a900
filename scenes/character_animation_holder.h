// Tap reactions that play animations on an object and on the Character.
//
// CharacterAnimationHolder.Activate():
//   1. nothing while the character speaks, if `IsCharacterAnimation` and `WaitForSpeaking`;
//   2. the own object's Animator (switched on first if it is off) plays `SelfAnimation` from the
//      start;
//   3. with `IsCharacterAnimation`, the character plays `CharacterAnimation` (Character
//      .PlayAnimation: dropped while it speaks or when that state already plays);
//   4. a non-empty `Trigger` is set on the character.
// Reset() sends the character's animator to the character's rest state.
//
// OnClickCharacterAnimation: Activate() on every touch up on its own object (also by its bound
// TouchUp()). A Dragger switches it off at the drag start of its object and on again when the
// object's flight ends, so a drag plays no tap reaction.
//
// OnClickCharacterAnimationHolder: a tap on its own object (touch start and touch up with no drag
// start between) runs Activate() of another object's OnClickCharacterAnimation (`_object`).
//
// CharacterSelfAnimationHolder.Activate(): unless `WaitForSpeaking` and the character speaks, the
// Animator of `objectWithAnimator` plays `SelfAnimation` from the start.
//
// A missing character, animator or object is skipped.
#pragma once

#include <string>

#include "framework/util/animation_reference.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class CharacterAnimationHolder : public Component {
  FH_COMPONENT(CharacterAnimationHolder, Component)
 public:
  Vantor::AnimationReference SelfAnimation;
  Vantor::AnimationReference CharacterAnimation;
  bool IsCharacterAnimation = false;
  bool WaitForSpeaking = true;
  /// Set on the character when not empty.
  std::string Trigger;

  void Activate();
  void Reset();
};

class OnClickCharacterAnimation : public CharacterAnimationHolder {
  FH_COMPONENT(OnClickCharacterAnimation, CharacterAnimationHolder)
 public:
  void TouchUp() { Activate(); }

  void Awake() override;

 private:
  GestureSubscriptions touches_{*this};
};

class OnClickCharacterAnimationHolder : public Component {
  FH_COMPONENT(OnClickCharacterAnimationHolder, Component)
 public:
  Ref<OnClickCharacterAnimation> _object;
  /// A touch started on the object and has not become a drag.
  bool _enabled = false;

  void Awake() override;

 private:
  GestureSubscriptions touches_{*this};
};

class CharacterSelfAnimationHolder : public Component {
  FH_COMPONENT(CharacterSelfAnimationHolder, Component)
 public:
  Vantor::AnimationReference SelfAnimation;
  Ref<GameObject> objectWithAnimator;
  bool WaitForSpeaking = true;

  void Activate();
};

/// True when the scene's character exists and speaks.
bool CharacterSpeaking();

}  // namespace fh
