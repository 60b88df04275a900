// Folliage: foliage that rustles under the finger.
//
// While a finger is held high enough (world y at or above `MaxTouchHeight`), leaves fall from
// under finger 0 (the particle system follows its x) and the rustle (the own AudioSource) fades in
// over 1 s; a finger below that height stops the leaves and fades the rustle out. Finger 0 lifting
// from something it picked stops both; lifting over empty space leaves them as they are.
// Without a main camera nothing happens.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AudioSourceComponent;
class ParticleSystem;

class Foliage : public Component {
  FH_COMPONENT_NAMED(Foliage, Component, "Folliage")
 public:
  Ref<fh::ParticleSystem> ParticleSystem;  ///< the falling leaves
  float MaxTouchHeight = 0;                ///< world y below which a touch is not in the leaves
  Ref<AudioSourceComponent> _audio;        ///< run-time: the own rustle

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Fade(float volume);
  void Emit(bool on);
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
