/*
 * Turns a touch on an object into playback of the AudioSource beside it. In both classes Awake
 * finds the source and sets the touch handler, while OnEnable and OnDisable switch the
 * subscription on and off.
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
    // Decided from the source's state at the touch, not from a stored flag, so a sound that ended
    // by itself starts again on the next touch.
    if (s->IsPlaying())
      s->Stop();
    else
      s->Play();
  });
}
void Voice3::OnEnable() { touches_.Subscribe(); }
void Voice3::OnDisable() { touches_.Unsubscribe(); }
void Voice3::OnDestroy() { touches_.Unsubscribe(); }

FH_DEFINE_TYPE(ref_voice_play)
void ref_voice_play::Reflect(TypeBuilder<ref_voice_play>&) {}

void ref_voice_play::Awake() {
  source_ = GetComponent<AudioSourceComponent>();
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) {
    // No IsPlaying check here: a touch during playback calls Play again.
    if (AudioSourceComponent* s = source_.get()) s->Play();
  });
}
void ref_voice_play::OnEnable() { touches_.Subscribe(); }
void ref_voice_play::OnDisable() { touches_.Unsubscribe(); }
void ref_voice_play::OnDestroy() { touches_.Unsubscribe(); }

}  // namespace fh
