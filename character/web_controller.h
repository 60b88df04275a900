// WebController: a tappable toy (a spider's web) that plays its own animation on every simple tap
// and makes the Character react on the third tap in quick succession.
//
// On each simple tap on its own object: `Sound` is switched off; `Animation` plays on layer 0 of
// its own animator from the start; the tap counter goes back to 0 if more than 1 s of game time
// passed since the last tap, then counts this one; exactly at 3 the character plays
// `CharacterAnimation` (taps 4, 5, ... do not repeat it; a pause of more than 1 s starts a new
// count). The counter and the last tap time are shared by every WebController, so taps on
// different webs count together. A tap timed before the last one (a new run's clock) starts a new
// count.
#pragma once

#include "framework/util/animation_reference.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AnimatorComponent;

class WebController : public Component {
  FH_COMPONENT(WebController, Component)
 public:
  Vantor::AnimationReference Animation;
  Vantor::AnimationReference CharacterAnimation;
  Ref<GameObject> Sound;

  /// Taps counted (shared).
  static int _index;
  /// Game time of the last tap (shared); the lowest float before the first.
  static float _lastTap;

  void Awake() override;

 private:
  void Tap();

  Ref<AnimatorComponent> _animator;
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
