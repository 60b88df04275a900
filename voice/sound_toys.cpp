/*
 * Plays an object's own sound when the object is touched, as a toggle or from the start. Both
 * types find the source and register their handler in Awake, then subscribe and unsubscribe as
 * they are enabled and disabled.
 */
#include "voice/sound_toys.h"

#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(Voice3)
void Voice3::Reflect(TypeBuilder<Voice3>&) {}

void Voice3::Awake() {
  source_ = GetComponent<AudioSourceComponent>();
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) {
    AudioSourceComponent* s = source_.get();
    if (!s) return;
    if (s->IsPlaying())
      s->Stop();
    else
      s->Play();
  });
}
void Voice3::OnEnable() { touches_.Subscribe(); }
void Voice3::OnDisable() { touches_.Unsubscribe(); }
// The handler captures a raw `this`, so it must not stay subscribed once the object is gone.
void Voice3::OnDestroy() { touches_.Unsubscribe(); }

FH_DEFINE_TYPE(PlaySoundOnTouch)
void PlaySoundOnTouch::Reflect(TypeBuilder<PlaySoundOnTouch>&) {}

void PlaySoundOnTouch::Awake() {
  source_ = GetComponent<AudioSourceComponent>();
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) {
    if (AudioSourceComponent* s = source_.get()) s->Play();
  });
}
void PlaySoundOnTouch::OnEnable() { touches_.Subscribe(); }
void PlaySoundOnTouch::OnDisable() { touches_.Unsubscribe(); }
void PlaySoundOnTouch::OnDestroy() { touches_.Unsubscribe(); }

}  // namespace fh
