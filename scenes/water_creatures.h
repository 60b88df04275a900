// The creatures under water.
//
//   CoralTube           pressed, the tube blows bubbles and plays its sound (its own AudioSource);
//                       every second sound started by any coral tube (`animcount`, shared) makes
//                       the Character play `_animation`. Bubbles stop 0.5 s after the finger slips
//                       off the tube or lifts; a looping sound then ends with its current pass.
//                       The animator goes from "Base Layer.Nothing" to "Base Layer.Animate" while
//                       pressed and is stopped by StopBubbles.
//   SeahorseController  bound operations: Maracasenjoy plays the maracas on `Seahorse`;
//                       SetFirstAnimation / SetSecondAnimation switch the seahorse's tap reaction
//                       (its OnClickCharacterAnimation) between making the Character react with the
//                       first self animation and playing the second alone.
//   UrchinLogic         a touch up released over the urchin arms it; one released while it wakes
//                       up ("Base Layer.Urchin_wake_up") and armed sends it away
//                       ("Base Layer.Urchin_go_away").
#pragma once

#include "framework/util/animation_reference.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AnimatorComponent;
class ParticleSystem;

class CoralTube : public Component {
  FH_COMPONENT(CoralTube, Component)
 public:
  Ref<ParticleSystem> Bubbles;
  bool _playAudio = false;
  bool _playAudioLoop = true;
  bool _doubleTap = false;
  bool _canPlayAnimation = false;
  Vantor::AnimationReference _animation;  ///< played by the Character every second sound
  // Run-time.
  Ref<AnimatorComponent> _animator;
  bool _tap = false;
  /// Sounds started by all coral tubes since the character last reacted.
  static inline int animcount = 0;

  void StopBubbles();

  void Awake() override;
  void OnEnable() override;

 private:
  void TouchDown(const Gesture& g);
  GestureSubscriptions touches_{*this};
};

class SeahorseController : public Component {
  FH_COMPONENT(SeahorseController, Component)
 public:
  Ref<AnimatorComponent> Seahorse;
  Vantor::AnimationReference MaracasAnimation;
  Vantor::AnimationReference FirstSelfAnimation;
  Vantor::AnimationReference SecondSelfAnimation;

  void Maracasenjoy();
  void SetFirstAnimation();
  void SetSecondAnimation();
};

class UrchinLogic : public Component {
  FH_COMPONENT(UrchinLogic, Component)
 public:
  bool _trigger = false;  ///< run-time: armed by a first tap

  void Awake() override;

 private:
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
