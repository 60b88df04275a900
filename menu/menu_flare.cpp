/*
 * Turns particle emission on when its object is pressed and off through a delayed SwitchOff()
 * after a release.
 */
#include "menu/menu_flare.h"

#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(MenuFlare)
void MenuFlare::Reflect(fh::TypeBuilder<MenuFlare>& t) {
  t.field("Particles", &MenuFlare::Particles).op("SwitchOff", &MenuFlare::SwitchOff);
}

MenuFlare::MenuFlare() {
  touches_.OnMine(fh::GestureEvent::TouchDown, [this](const fh::Gesture&) {
    fh::ParticleSystem* ps = particles();
    if (!ps) return;
    if (ps->emissionEnabled) {
      // Emission may still be on from an earlier press whose release has scheduled a switch-off;
      // cancelling it lets the new press carry the stream on.
      CancelInvoke("SwitchOff");
    } else {
      ps->SetEmission(true);
      ps->Play();
    }
  });
  touches_.On(fh::GestureEvent::TouchUp,
              [this](const fh::Gesture&) { Invoke("SwitchOff", kSwitchOffDelay); });
}

fh::ParticleSystem* MenuFlare::particles() {
  if (!Particles) Particles = GetComponent<fh::ParticleSystem>();
  return Particles.get();
}

void MenuFlare::SwitchOff() {
  if (fh::ParticleSystem* ps = particles()) ps->SetEmission(false);
}

}  // namespace Vantor
