// One-operation components that a scene's animation events and bound lists call. Each does one
// thing; a missing animator, renderer or image makes it do nothing.
//
//   CloudControl          EnableCloud(): shows the wish cloud (bool "enabled" of `Cloud`) with a
//                         random picture of `Sprites` in `Wish`, unless it already shows (the first
//                         picture stays); DisableCloud() hides it.
//   CogsRotator           OnScroll(): each cog turns to (scroll value x its picture's pixel width x
//                         `Coff`) degrees, so cogs of different sizes roll together.
//   spike_reeact_bubbles  Play(): `Animator` plays `Animation`.
//   birdkicker            KickBird(): `animator` plays `animation` (the menu's bird on the first trip).
//   AnimatorFlagSwitch    TurnOn() / TurnOff() set the bool `BoolName`; ClearTrigger() resets
//                         `TriggerName`.
//   EggAnimationSwitcher  Change(): swaps the object's tap and drag reactions between the bird's and
//                         the lizard's (the egg that hatches one or the other).
//   BannerMotion          Animate(name) plays a state and marks that some banner has moved; a banner
//                         that starts after that plays `DefaultAnimation` at once, unless it was
//                         told to animate itself before its start.
//   BannerShow            Show(): enables the object's interface image.
#pragma once

#include <string>
#include <vector>

#include "framework/util/animation_reference.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace fh {

class AnimatorComponent;
class SpriteRenderer;
class Scrollbar;
class Image;
class CharacterAnimationHolder;
class OnClickCharacterAnimation;

class CloudControl : public Component {
  FH_COMPONENT(CloudControl, Component)
 public:
  Ref<AnimatorComponent> Cloud;
  Ref<SpriteRenderer> Wish;
  std::vector<SpritePtr> Sprites;

  void EnableCloud();
  void DisableCloud();
};

struct Cog {
  FH_RECORD(Cog)
  Ref<fh::Image> Image;
  float Coff = 1;
};

class CogsRotator : public Component {
  FH_COMPONENT(CogsRotator, Component)
 public:
  Ref<fh::Scrollbar> Scrollbar;
  std::vector<Cog> Cogs;

  void OnScroll();
};

class SpikeBubbleReaction : public Component {
  FH_COMPONENT_NAMED(SpikeBubbleReaction, Component, "spike_reeact_bubbles")
 public:
  Ref<AnimatorComponent> Animator;
  Vantor::AnimationReference Animation;

  void Play();
};

class BirdKicker : public Component {
  FH_COMPONENT_NAMED(BirdKicker, Component, "birdkicker")
 public:
  Ref<AnimatorComponent> animator;
  Vantor::AnimationReference animation;

  void KickBird();
};

class AnimatorFlagSwitch : public Component {
  FH_COMPONENT(AnimatorFlagSwitch, Component)
 public:
  Ref<AnimatorComponent> Animator;
  std::string BoolName;
  std::string TriggerName;

  void TurnOn();
  void TurnOff();
  void ClearTrigger();
};

class EggAnimationSwitcher : public Component {
  FH_COMPONENT(EggAnimationSwitcher, Component)
 public:
  Vantor::AnimationReference BirdClick, BirdDrag, LizardClick, LizardDrag;
  // Run-time.
  Ref<OnClickCharacterAnimation> _clickAnimation;
  Ref<CharacterAnimationHolder> _holder;
  bool Lizard = false;

  void OnEnable() override;
  void Change();
};

class BannerMotion : public Component {
  FH_COMPONENT(BannerMotion, Component)
 public:
  Vantor::AnimationReference DefaultAnimation;
  Ref<AnimatorComponent> animator;
  /// Some banner motion has animated in this run.
  static inline bool _wasStarted = false;

  void Animate(std::string name);
  void Start() override;

 private:
  bool animatedItself_ = false;
};

class BannerShow : public Component {
  FH_COMPONENT(BannerShow, Component)
 public:
  void Show();
};

}  // namespace fh
