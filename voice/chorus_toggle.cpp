/*
 * Switches a sound by touch and gives its chorus filter fixed settings a little later. Toggle only
 * sets flags and plays or stops the sound; Update does the work on the filter once `flange` is
 * set.
 */
#include "voice/chorus_toggle.h"

#include <cmath>

#include "platform/audio/audio_chorus_filter.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace fh {

FH_DEFINE_TYPE(Flanger)
void Flanger::Reflect(TypeBuilder<Flanger>&) {}
FH_DEFINE_TYPE(RecordingFlanger)
void RecordingFlanger::Reflect(TypeBuilder<RecordingFlanger>&) {}
FH_DEFINE_TYPE(Voice2)
void Voice2::Reflect(TypeBuilder<Voice2>&) {}
FH_DEFINE_TYPE(RecordingVoice2)
void RecordingVoice2::Reflect(TypeBuilder<RecordingVoice2>&) {}
FH_DEFINE_TYPE(Voice4)
void Voice4::Reflect(TypeBuilder<Voice4>&) {}

void ChorusToggle::Awake() {
  source_ = GetComponent<AudioSourceComponent>();
  chorus_ = GetComponent<AudioChorusFilter>();
  touches_.OnMine(GestureEvent::TouchStart, [this](const Gesture&) { Toggle(); });
}

void ChorusToggle::Toggle() {
  AudioSourceComponent* s = source_.get();
  // The types that start switched on have `flange` clear, so their first touch switches off and
  // only the second arms the chorus.
  if (isStarted) {
    if (settings_.ownsSound && s) s->Stop();
    isStarted = once = flange = false;
  } else {
    flange = true;
    if (settings_.ownsSound && s) s->Play();
    isStarted = true;
  }
}

void ChorusToggle::Update() {
  if (!flange || once) return;
  // With a period of 2, time 7.3 leaves 1.3 and waits, while 8.1 leaves 0.1 and applies.
  if (std::fmod(Time::time, double(settings_.period)) >= 1.0) return;
  if (AudioChorusFilter* c = chorus_.get()) {
    c->SetDelay(settings_.delay);
    c->SetRate(settings_.rate);
  }
  once = true;
}

}  // namespace fh
