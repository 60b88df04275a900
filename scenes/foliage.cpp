/*
 * Makes leaves rustle under a finger: touches drive a looping sound's volume and a particle
 * emitter together. The handlers set in Awake call Fade and Emit on every touch-down event, so
 * both are written to be repeated without restarting what already plays.
 */
#include "scenes/foliage.h"

#include "platform/anim/tweens.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace fh {

FH_DEFINE_TYPE(Foliage)
void Foliage::Reflect(TypeBuilder<Foliage>& t) {
  t.field("ParticleSystem", &Foliage::ParticleSystem).field("MaxTouchHeight", &Foliage::MaxTouchHeight);
}

void Foliage::Awake() {
  _audio = GetComponent<AudioSourceComponent>();
  touches_.On(GestureEvent::TouchDown, [this](const Gesture& g) {
    Camera* cam = Camera::main();
    if (!cam) return;
    // Distance in depth from camera to foliage: foliage at z 0 and a camera at z -10 give 10.
    const Vec3 w = g.WorldPoint(transform().position().z - cam->transform().position().z);
    // Despite its name the limit is a lower edge: at 2, a touch at y 1.9 silences the leaves and
    // one at 2 stirs them.
    if (w.y < MaxTouchHeight) {
      Emit(false);
      Fade(0);
    } else if (g.finger == 0) {
      if (fh::ParticleSystem* ps = ParticleSystem.get()) {
        const Vec3 p = ps->transform().position();
        ps->transform().setPosition({w.x, p.y, p.z});
      }
      Fade(1);
      Emit(true);
    }
  });
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) {
    if (g.finger != 0 || !g.picked.gameObject()) return;
    Fade(0);
    Emit(false);
  });
}
void Foliage::OnEnable() { touches_.Subscribe(); }
void Foliage::OnDisable() { touches_.Unsubscribe(); }
void Foliage::OnDestroy() { touches_.Unsubscribe(); }

void Foliage::Fade(float volume) {
  AudioSourceComponent* a = _audio.get();
  if (!a) return;
  // The rustle is a loop that plays silently until a finger is in the leaves.
  if (volume > 0 && !a->IsPlaying()) a->Play();
  // A held finger asks every frame: the newest fade replaces the one running.
  Tweens::Kill(*a);
  Tweens::Volume(*a, volume, 1);
}

void Foliage::Emit(bool on) {
  fh::ParticleSystem* ps = ParticleSystem.get();
  if (!ps) return;
  ps->SetEmission(on);
  // Play is skipped while emitting, so a held finger does not restart the effect.
  if (on && !ps->isEmitting()) ps->Play();
}

}  // namespace fh
