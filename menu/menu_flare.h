// MenuFlare: a sparkle that streams while a finger is held on its object. Touch down on it
// switches the particle emission on (and plays the system) or, if it is on, cancels a pending
// switch-off; any touch up anywhere switches the emission off 2.5 s of game time later.
#pragma once

#include "platform/core/component.h"
#include "platform/input/gesture_subscriptions.h"
#include "platform/render/particle_system.h"

namespace Vantor {

class MenuFlare : public fh::Component {
  FH_COMPONENT(MenuFlare, fh::Component)
 public:
  static constexpr float kSwitchOffDelay = 2.5f;

  /// The particle system; the one on this object when unset.
  fh::Ref<fh::ParticleSystem> Particles;

  MenuFlare();
  void SwitchOff();

 private:
  fh::ParticleSystem* particles();
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
