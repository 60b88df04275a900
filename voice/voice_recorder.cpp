/*
 * Runs a recording as a state machine that Update steps once a frame, from `_rec` (the request set
 * from outside) and `_micReady` (a device is recording). A recording ends either in Cut, which
 * hands the clip to the target, or in Lose, which drops it and raises `_lost`.
 */
#include "voice/voice_recorder.h"

#include <vector>

#include "framework/tracking/event_tracker.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/microphone.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(VoiceRecorder)
void VoiceRecorder::Reflect(TypeBuilder<VoiceRecorder>& t) {
  t.field("Target", &VoiceRecorder::Target).field("_rec", &VoiceRecorder::_rec);
}

namespace {

bool HaveMicrophone() { return !Microphone::devices().empty(); }

}  // namespace

void VoiceRecorder::Start() { _source = GetComponent<AudioSourceComponent>(); }

void VoiceRecorder::Update() {
  AudioSourceComponent* own = _source.get();
  // Noted before anything can fail, so that a request no device ever served still reaches the last
  // branch after the release and is reported as lost.
  if (_rec) requested_ = true;
  if (_rec && !_micReady) {
    if (!HaveMicrophone()) {
      Vantor::EventTracker::Log(kNoMicrophoneEvent);
      return;
    }
    auto clip = Microphone::Start(Microphone::devices().front(), false, kSeconds,
                                  Audio::Current().OutputSampleRate());
    // A failed start changes no state, so the next frame with `_rec` set tries again.
    if (!clip) return;
    if (own) own->SetClip(clip);
    monitoring_ = false;
    _micReady = true;
    return;
  }
  if (_rec && _micReady) {
    if (!HaveMicrophone()) {
      Lose("the microphone went away during a recording");
      return;
    }
    // `monitoring_` lets Play run once per recording; calling it every frame would keep starting
    // the clip over.
    if (own && !monitoring_ && Microphone::GetPosition("") >= kMonitorLead) {
      own->Play();
      monitoring_ = true;
    }
    return;
  }
  if (!_rec && _micReady) {
    Cut();
    return;
  }
  if (!_rec && !_micReady && requested_) {
    // Asked to record, released, and no recording was ever made (no microphone at all).
    Lose("no microphone recorded anything");
  }
}

// Leaves `_rec` alone: if it is still set, the next Update treats it as a new request.
void VoiceRecorder::Lose(std::string_view why) {
  Log::Warningf("Voice toy: {}; the recording is dropped", why);
  if (AudioSourceComponent* own = _source.get()) own->SetClip(nullptr);
  monitoring_ = false;
  _micReady = false;
  requested_ = false;
  _lost = true;
}

void VoiceRecorder::Cut() {
  if (!HaveMicrophone()) {
    Vantor::EventTracker::Log(kNoMicrophoneEvent);
    Lose("the microphone went away during a recording");
    return;
  }
  const std::string device = Microphone::devices().front();
  const int n = Microphone::GetPosition(device);
  Microphone::End(device);
  AudioSourceComponent* own = _source.get();
  std::shared_ptr<AudioClip> clip = own ? own->Clip() : nullptr;
  // At 48 kHz a mono clip of 10 s holds 480000 values; a stop after 2.5 s gives n = 120000, and
  // only those are kept. If the shorter clip cannot be made, the full one is played.
  if (clip && n > 0 && n < clip->Samples() * clip->Channels()) {
    std::vector<float> all(std::size_t(clip->Samples()) * clip->Channels());
    clip->GetData(all, 0);
    // `n` counts frames; a frame of a multi-channel clip is that many values.
    all.resize(std::size_t(n) * clip->Channels());
    auto cut = AudioClip::FromSamples("Cutted", std::move(all), clip->Channels(),
                                      Audio::Current().OutputSampleRate());
    if (cut) clip = cut;
  }
  if (own) own->SetClip(clip);
  monitoring_ = false;
  _micReady = false;
  // Left set, this would make the next Update report a loss for a recording that ended normally.
  requested_ = false;
  if (AudioSourceComponent* target = Target.get()) {
    target->SetClip(clip);
    target->Play();
  }
}

void VoiceRecorder::OnDestroy() {
  // The recording goes with the scene.
  if (_micReady) Microphone::End("");
  if (AudioSourceComponent* own = _source.get()) own->SetClip(nullptr);
}

}  // namespace fh
