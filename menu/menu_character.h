// MenuCharacter: a character on the map — hides when tapped, fades its sounds toward the screen's
// edges, and now and then plays one of its idle triggers.
//
//   touch up on it        the animator trigger "Hide"
//   every frame, sound    v = |viewport x − 0.5| × 2 through the main camera (0 centre, 1 edge);
//                         every source in `Sounds` gets volume 1 up to v = 0.3, then
//                         1 − (v − 0.3) × 2.2, silent from v ≈ 0.755 on
//   every frame, idle     when the idle cooldown (`IdleAnimationCooldownTime` seconds; the first
//                         no sooner than one period after creation) fires and layer 0 is in
//                         "Empty" and not in a transition: one of `Triggers`, equally likely
//                         (PickTrigger: step = 1 ÷ count; walk the list, taking the first trigger
//                         with step ≥ r, else r −= step)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/util/cooldown.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/component.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class MenuCharacter : public fh::Component {
  FH_COMPONENT(MenuCharacter, fh::Component)
 public:
  std::vector<fh::Ref<fh::AudioSourceComponent>> Sounds;
  std::vector<std::string> Triggers;
  float IdleAnimationCooldownTime = 5;

  MenuCharacter();
  void Awake() override;
  void Update() override;

  /// The trigger that a uniform number `r` in [0, 1] chooses; empty when there are none.
  static std::string PickTrigger(const std::vector<std::string>& triggers, float r);
  /// Sound volume for a screen position v (0 at the centre, 1 at the edges).
  static float VolumeAt(float v);

 private:
  std::unique_ptr<Cooldown> idle_;
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
