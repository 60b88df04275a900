/*
 * Keeps a sound's settings in fields and mirrors them into a mixer voice created on demand from
 * those fields. Setters store the field first and touch the voice only if it is valid, so earlier
 * changes are picked up at creation. Awake corrects scene values and makes the voice, enabling may
 * start it, disabling stops it and destruction releases it. Requests to start a sound first check
 * that the component is active; stopping and pausing need no such check.
 */
#include "platform/audio/audio_source_component.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/detail/check.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(AudioSourceComponent)

void AudioSourceComponent::Reflect(TypeBuilder<AudioSourceComponent>& t) {
  t.field("clip", &AudioSourceComponent::clip)
      .field("volume", &AudioSourceComponent::volume)
      .field("pitch", &AudioSourceComponent::pitch)
      .field("loop", &AudioSourceComponent::loop)
      .field("mute", &AudioSourceComponent::mute)
      .field("playOnAwake", &AudioSourceComponent::playOnAwake)
      .field("output", &AudioSourceComponent::output)
      .field("music", &AudioSourceComponent::music)
      .op("Play", &AudioSourceComponent::Play)
      .op("Stop", &AudioSourceComponent::Stop)
      .op("Pause", &AudioSourceComponent::Pause)
      .op("UnPause", &AudioSourceComponent::UnPause)
      .op("PlayOneShot", &AudioSourceComponent::PlayOneShotByPath);
}

namespace {

// Infinity becomes 0 like NaN, not 1, so a broken number gives silence rather than full volume.
// The test is needed because std::clamp would pass NaN through.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
bool ValidPitch(float p) { return std::isfinite(p) && p > 0.0f; }

}  // namespace

// -- Settings -------------------------------------------------------------------------------------

void AudioSourceComponent::SetClip(std::shared_ptr<AudioClip> newClip) {
  clip = std::move(newClip);
  // Passes the field, since newClip has been moved from by now.
  if (voice_.IsValid()) voice_.SetClip(clip);
}

void AudioSourceComponent::SetVolume(float value) {
  volume = ClampVolume(value);
  if (voice_.IsValid()) voice_.SetVolume(volume);
}

void AudioSourceComponent::SetPitch(float value) {
  // A failed check returns before the field is touched, so field and voice keep the same old
  // pitch.
  if (!detail::Check(ValidPitch(value), "AudioSource on '{}': pitch {} must be positive", name(), value))
    return;
  pitch = value;
  if (voice_.IsValid()) voice_.SetPitch(pitch);
}

void AudioSourceComponent::SetLoop(bool on) {
  loop = on;
  if (voice_.IsValid()) voice_.SetLoop(loop);
}

void AudioSourceComponent::SetMute(bool on) {
  mute = on;
  if (voice_.IsValid()) voice_.SetMute(mute);
}

// -- Playback -------------------------------------------------------------------------------------

bool AudioSourceComponent::CanPlay(std::string_view what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warningf("AUDIO: AudioSource on '{}': cannot {} while disabled or inactive", name(), what);
  return false;
}

void AudioSourceComponent::Play() {
  // Goes through voice(), so playing works even before Awake has made the voice.
  if (CanPlay("Play")) voice().Play();
}

void AudioSourceComponent::Stop() {
  // Uses voice_ directly: with no voice there is nothing to stop, and none should be created for
  // it.
  if (voice_.IsValid()) voice_.Stop();
}

void AudioSourceComponent::Pause() {
  if (voice_.IsValid()) voice_.Pause();
}

void AudioSourceComponent::UnPause() {
  if (voice_.IsValid()) voice_.UnPause();
}

void AudioSourceComponent::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  // The clip is tested first, so a null one does nothing and logs no warning even while disabled.
  if (shot && CanPlay("PlayOneShot")) voice().PlayOneShot(std::move(shot), volumeScale);
}

void AudioSourceComponent::PlayOneShotByPath(std::string clipPath) {
  // Loads before the active check, so a wrong path is reported even on a disabled source.
  std::shared_ptr<AudioClip> shot = Resources::Load<AudioClip>(clipPath);
  if (!shot) {
    Log::Errorf("AudioSource on '{}': no sound '{}' to play", name(), clipPath);
    return;
  }
  PlayOneShot(std::move(shot));
}

bool AudioSourceComponent::IsPlaying() const { return voice_.IsPlaying(); }

double AudioSourceComponent::Time() const { return voice_.Time(); }

// Creates the voice if needed so that the position has somewhere to live; the fields hold no
// position. Reading the time never creates one.
void AudioSourceComponent::SetTime(double seconds) { voice().SetTime(seconds); }

int AudioSourceComponent::TimeSamples() const { return voice_.TimeSamples(); }

void AudioSourceComponent::SetTimeSamples(int samples) { voice().SetTimeSamples(samples); }

void AudioSourceComponent::GetOutputData(std::span<float> out, int channel) const {
  // An invalid handle reads as silence.
  voice_.GetOutputData(out, channel);
}

void AudioSourceComponent::GetSpectrumData(std::span<float> out, int channel) const {
  voice_.GetSpectrumData(out, channel);
}

void AudioSourceComponent::SetOutput(AudioMixerGroup group) {
  output = std::move(group);
  if (voice_.IsValid()) voice_.SetOutputGroup(OutputGroupId());
}

void AudioSourceComponent::SetMusic(bool on) {
  music = on;
  if (voice_.IsValid()) voice_.SetOutputGroup(OutputGroupId());
}

MixerGroupId AudioSourceComponent::OutputGroupId() const {
  // A named group takes precedence over `music`, which matters only when `output` is unset.
  if (output) return output.mixer->GroupId(output.name);
  return music ? Audio::Current().MusicGroup() : Audio::Current().SoundGroup();
}

// The only place where a voice is made. It starts from the current fields, so a new setting must
// be passed here as well as in its setter, or values from scene data would not reach the voice.
AudioSource& AudioSourceComponent::voice() {
  if (!voice_.IsValid()) {
    voice_ = Audio::Current().mixer().CreateSource(
        {.clip = clip, .volume = volume, .pitch = pitch, .loop = loop, .mute = mute});
    // The output is not among the creation settings, so it is set before the caller can start any
    // sound.
    voice_.SetOutputGroup(OutputGroupId());
  }
  return voice_;
}

// -- Hooks ----------------------------------------------------------------------------------------

void AudioSourceComponent::Awake() {
  // Scene data is outside input: report a bad pitch with its object rather than assert.
  if (!ValidPitch(pitch)) {
    Log::Errorf("AUDIO: AudioSource on '{}': pitch {} must be a positive number; playing at 1", name(),
                pitch);
    // Corrected before voice() below copies the field. A voice made before Awake already holds the
    // bad pitch, hence the direct update.
    pitch = 1.0f;
    if (voice_.IsValid()) voice_.SetPitch(pitch);
  }
  // Scene data fills the field without the setter, so this applies the [0, 1] limit to it.
  SetVolume(volume);
  voice();
}

void AudioSourceComponent::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSourceComponent::OnDisable() { Stop(); }

void AudioSourceComponent::OnDestroy() { voice_.Reset(); }

}  // namespace fh
