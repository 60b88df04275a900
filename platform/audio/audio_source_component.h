// AudioSource (the component): a scene object's sound. Scene data names it "AudioSource".
//
//   {"type": "AudioSource", "clip": "Sounds/tap", "volume": 0.8, "pitch": 1, "loop": false,
//    "mute": false, "playOnAwake": true, "output": "Mixers/Voice:Voice"}
//
// `output` names the mixer group it plays into (audio_mixer.h); without one it plays into the
// app's sounds group, or with `"music": true` into the music group (audio.h).
// It plays its clip through the engine's mixer (audio.h) on a voice of its own. With `playOnAwake`
// (the default) it plays from the start each time it is enabled in an active object; it stops when
// it is disabled, its object is deactivated, or it is destroyed. `Play` and `Stop` are bindable
// operations for event lists (as are `Pause` and `UnPause`).
//
// Settings: `volume` in [0, 1] (clamped); `pitch` > 0, where 1 plays the clip at its own speed and
// 2 an octave higher and twice as fast; `mute` silences it while it keeps advancing. A new clip
// stops the source and rewinds it. `PlayOneShot` plays a clip once over the source's own sound, at
// its pitch and volume, without touching its clip or position; one-shots overlap freely and go when
// they end. `IsPlaying` covers the clip and the one-shots. `Time` and `TimeSamples` are the clip's
// position in clip seconds and clip frames.
//
// Failures: Play and PlayOneShot on a disabled source or an inactive object log a warning and do
// nothing. A pitch from scene data that is not a positive number is logged as an error naming the
// object and read as 1; a bad pitch set from code is a programmer error (assert line, value kept).
// Without a clip, Play does nothing.
//
// The C++ class is AudioSourceComponent because fh::AudioSource is the mixer's voice handle, which
// this component owns (`voice()`: filters, output data).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_resource.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace fh {

class AudioSourceComponent : public Component {
 public:
  // What FH_COMPONENT declares, under the data name "AudioSource".
  using Super = Component;
  static constexpr std::string_view kTypeName = "AudioSource";
  static const TypeInfo& StaticType();
  const TypeInfo& GetTypeInfo() const override { return StaticType(); }
  static void Reflect(TypeBuilder<AudioSourceComponent>& t);

  // -- Settings ---------------------------------------------------------------------------------
  const std::shared_ptr<AudioClip>& Clip() const { return clip; }
  /// Stops the source and rewinds it (one-shots go on).
  void SetClip(std::shared_ptr<AudioClip> newClip);
  float Volume() const { return volume; }
  void SetVolume(float value);
  float Pitch() const { return pitch; }
  void SetPitch(float value);
  bool Loop() const { return loop; }
  void SetLoop(bool on);
  bool Mute() const { return mute; }
  void SetMute(bool on);
  /// Play each time the component is enabled.
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool on) { playOnAwake = on; }

  // -- Playback ---------------------------------------------------------------------------------
  /// Plays the clip from its start (also when paused or already playing).
  void Play();
  /// Stops the clip and the one-shots; rewinds to the start.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `clip` once, scaled by `volumeScale` in [0, 1]; a null clip does nothing.
  void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1.0f);
  /// The bound form for scene data: the clip by resource path ("Sounds/pop"); a path with no clip
  /// is logged with the object's name and plays nothing.
  void PlayOneShotByPath(std::string clipPath);
  bool IsPlaying() const;

  /// The clip's position in seconds of the clip.
  double Time() const;
  /// Clamped to [0, clip length). Without a clip, nothing.
  void SetTime(double seconds);
  /// The clip's position in frames of the clip.
  int TimeSamples() const;
  void SetTimeSamples(int samples);

  /// The newest `out.size()` values of this source's sound on `channel` (0 left, 1 right), after
  /// its filters and volume; oldest first.
  void GetOutputData(std::span<float> out, int channel) const;
  /// The spectrum of that sound: `out.size()` bins (a power of two, 64 to 2048; spectrum.h).
  void GetSpectrumData(std::span<float> out, int channel) const;

  const AudioMixerGroup& Output() const { return output; }
  void SetOutput(AudioMixerGroup group);
  /// Plays into the music group (true) or the sounds group when no `output` is named.
  void SetMusic(bool on);

  /// The mixer voice behind this component (made on first use): filters, spectra, output data.
  AudioSource& voice();

  // -- Hooks ------------------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  MixerGroupId OutputGroupId() const;
  bool CanPlay(std::string_view what) const;

  // Scene data fields; the voice follows them once it exists.
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  AudioMixerGroup output;
  bool music = false;

  // Made on first use, after the fields were read; released when the component is destroyed.
  AudioSource voice_;
};

}  // namespace fh
