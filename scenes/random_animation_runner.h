// RandomAnimationRunner: on a touch start on its own object, its own Animator plays a random entry
// of `CharacterAnimations` from the start; with `IsCharacterAnimation` the Character plays another
// random entry (drawn separately); a non-empty `Trigger` is set on the character. Draws are uniform
// and come from the engine's generator (fh::Random). An empty list plays nothing.
#pragma once

#include <string>
#include <vector>

#include "framework/util/animation_reference.h"
#include "platform/core/component.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class RandomAnimationRunner : public Component {
  FH_COMPONENT(RandomAnimationRunner, Component)
 public:
  std::vector<Vantor::AnimationReference> CharacterAnimations;
  bool IsCharacterAnimation = false;
  std::string Trigger;

  void Awake() override;

 private:
  void Touched();
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
