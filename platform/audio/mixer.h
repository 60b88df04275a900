// Mixer and AudioSource: the engine's sound playback.
//
// The mixer sums every playing source into one stereo float stream at its output rate (48000 Hz
// unless set otherwise), scales it by the master volume and clips it to [-1, 1]. An output back end
// (audio_output.h) pulls that stream: the SDL device from its callback thread, the headless output
// from the frame loop on the virtual clock. The newest `historyFrames` mixed frames stay readable
// (`GetOutputData`), for the whole mix and for each source, as the raw material of spectra and
// level meters.
//
// A source plays one clip. Pitch 1 plays the clip at its own speed whatever the two rates are
// (a 44100 Hz clip on a 48000 Hz output keeps its pitch); pitch 2 plays it twice as fast and an
// octave higher. Resampling is linear interpolation. Time runs in clip seconds: after one second of
// output at pitch p, `Time()` has advanced by p. A non-looping source that reaches the end of its
// clip stops and rewinds to 0; a looping one wraps. A muted source is silent but keeps advancing.
//
// Beside its clip, a source can play one-shots (`PlayOneShot`): clips that sound over whatever it
// plays, from their start to their end, at the source's pitch, through its filters and volume. Any
// number may overlap; each leaves the source when it ends. Stop and Pause act on them too, and a
// source with a one-shot sounding counts as playing.
//
// Mono clips play on both channels; clips of more than two channels play their first two.
//
// Groups: a source plays into the master mix (group 0) or into a group made with CreateGroup. A
// group sums its sources and its child groups, runs its filters over the sum (a pitch shifter, a
// chorus), scales it by its volume and passes it to its parent. A group's filters keep running for
// about a second after its input falls silent, so the tail of an effect is heard, and then rest
// until something plays into the group again. Spectra and output data of a source are taken
// before its group (what the source itself sounds like); those of the mixer are the final mix.
//
// Tap: a function given the final mix of every block (SetTap), on the mixing thread under the
// mixer's lock; it must be quick (the session recorder copies the block and returns).
//
// Threads: sources and the mixer are used from the main thread; the mixing runs on whichever thread
// the output uses. All shared state sits behind one lock inside the mixer, held for one block of
// mixing at most; callers never lock. A source is a handle that owns its voice: destroying or
// resetting it removes the voice from the mix. Handles keep the mixer's state alive, so a handle may
// outlive its Mixer (it then plays nowhere).
//
// Failures: an invalid (default-made or moved-from) source ignores every call and reads as stopped.
// A pitch that is not a positive finite number is a programmer error (assert line, value kept);
// volumes are clamped to [0, 1].
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_filter.h"

namespace fh {

namespace detail {
class MixerCore;
struct Voice;
}  // namespace detail

/// A group of the mix; 0 is the master mix itself.
using MixerGroupId = int;
inline constexpr MixerGroupId kMasterGroup = 0;

struct MixerGroupDef {
  std::string name;
  MixerGroupId parent = kMasterGroup;  ///< made before this group
  float volume = 1.0f;                 ///< [0, 1]
};

struct AudioSourceDef {
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  ///< [0, 1]
  float pitch = 1.0f;   ///< > 0; 1 = the clip's own speed
  bool loop = false;
  bool mute = false;
};

class AudioSource {
 public:
  AudioSource() = default;
  AudioSource(AudioSource&& other) noexcept = default;
  AudioSource& operator=(AudioSource&& other) noexcept;
  ~AudioSource();

  bool IsValid() const { return voice_ != nullptr; }
  /// Removes the voice from the mix; the handle becomes invalid.
  void Reset();

  /// Changing the clip stops the source and rewinds it.
  void SetClip(std::shared_ptr<AudioClip> clip);
  std::shared_ptr<AudioClip> Clip() const;

  void SetVolume(float volume);
  float Volume() const;
  void SetPitch(float pitch);
  float Pitch() const;
  void SetLoop(bool loop);
  bool Loop() const;
  void SetMute(bool mute);
  bool Mute() const;

  /// Plays the clip from its start (also when paused or already playing). Without a clip, nothing.
  void Play();
  /// Stops and rewinds to the start, and ends the one-shots.
  void Stop();
  /// Holds the position (and the one-shots'); `IsPlaying` reads false until `UnPause` or `Play`.
  void Pause();
  void UnPause();
  /// The clip or a one-shot is playing, and the source is not paused.
  bool IsPlaying() const;
  /// Plays `clip` once over the source's own sound, scaled by `volumeScale` (clamped to [0, 1]).
  /// A null clip does nothing.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  /// The position in the clip, in seconds.
  double Time() const;
  /// Moves the position; clamped to [0, clip length). Without a clip, nothing.
  void SetTime(double seconds);
  /// The position in the clip, in frames.
  int TimeSamples() const;
  void SetTimeSamples(int samples);

  /// Attaches a filter to this source's sound (filters run in the order they were added).
  void AddFilter(std::shared_ptr<AudioFilter> filter);
  void RemoveFilter(const AudioFilter* filter);

  /// The newest `out.size()` output values of this source on `channel` (0 left, 1 right), after its
  /// filters and volume and before its group and the master volume; oldest first, zeros before the
  /// first mix.
  void GetOutputData(std::span<float> out, int channel) const;
  /// The spectrum of that output (spectrum.h): `out.size()` bins, a power of two in [64, 2048]
  /// (the history holds 4096 frames by default; a size beyond half of it reads zeros).
  void GetSpectrumData(std::span<float> out, int channel) const;

  /// The group this source plays into (kMasterGroup by default). An unknown group is a programmer
  /// error (assert line, the master mix is used).
  void SetOutputGroup(MixerGroupId group);
  MixerGroupId OutputGroup() const;

 private:
  friend class Mixer;
  AudioSource(std::shared_ptr<detail::MixerCore> core, std::shared_ptr<detail::Voice> voice)
      : core_(std::move(core)), voice_(std::move(voice)) {}

  std::shared_ptr<detail::MixerCore> core_;
  std::shared_ptr<detail::Voice> voice_;
};

struct MixerDef {
  int sampleRate = 48000;     ///< output rate in Hz
  float masterVolume = 1.0f;  ///< [0, 1]
  int historyFrames = 4096;   ///< how many of the newest output frames stay readable
};

class Mixer {
 public:
  /// Output frames are stereo.
  static constexpr int kChannels = 2;

  explicit Mixer(const MixerDef& def = {});
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  /// The output rate in Hz. Set it before opening a device output: an open device keeps the rate it
  /// was opened with (reopen it after a change).
  int SampleRate() const;
  void SetSampleRate(int hz);

  float MasterVolume() const;
  void SetMasterVolume(float volume);

  AudioSource CreateSource(const AudioSourceDef& def = {});

  /// Mixes `out.size() / 2` stereo frames into `out` (overwritten). Called by the outputs.
  void Mix(std::span<float> out);
  /// Frames mixed since the mixer was made.
  std::uint64_t MixedFrames() const;

  /// The newest `out.size()` values of the whole mix on `channel`, as AudioSource::GetOutputData.
  void GetOutputData(std::span<float> out, int channel) const;
  /// The spectrum of the whole mix, as AudioSource::GetSpectrumData.
  void GetSpectrumData(std::span<float> out, int channel) const;

  // -- Groups ------------------------------------------------------------------------------------
  /// A new group; a parent that does not exist is a programmer error (the master mix is used).
  MixerGroupId CreateGroup(const MixerGroupDef& def);
  bool HasGroup(MixerGroupId group) const;
  void SetGroupVolume(MixerGroupId group, float volume);
  float GroupVolume(MixerGroupId group) const;
  /// Filters run in the order added, over the group's sum, before its volume.
  void AddGroupFilter(MixerGroupId group, std::shared_ptr<AudioFilter> filter);

  /// See "Tap" above; an empty function removes it.
  void SetTap(std::function<void(std::span<const float> stereo)> tap);

 private:
  std::shared_ptr<detail::MixerCore> core_;
};

}  // namespace fh
