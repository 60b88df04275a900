// Audio: the engine's sound service. It owns the mixer that every AudioSource plays into and the
// output that drives it, and lives as long as the engine (`Audio::Current()` makes it on first use).
//
// Output: in window mode (EngineDef::headless == false) the sound device through SDL; when no device
// opens (said in one warning line with the reason) and in headless mode, the headless output on
// the virtual clock. The headless output advances in Phase::Input of every frame by the frame's
// real duration (Time::unscaledDeltaTime, so timeScale does not slow sound), which makes every
// headless run mix exactly the same samples: a source started during a frame is first heard in the
// next frame's mix.
// The device output pulls the mix from SDL's thread on its own schedule.
//
// Two groups under the master mix split what plays: music (sources marked `music`, the background
// tune) and sounds (every other source, and the top groups of the mixers described in data). The
// parents' settings set their volumes ([0, 1], clamped); both start at 1.
//
// The listener's volume scales the whole mix ([0, 1], clamped). While the listener is paused
// nothing advances: sources keep their positions and the device plays silence.
//
// Mixers described in data (audio_mixer.h) are built into this mixer on first use (`MixerFor`);
// their snapshot transitions advance on the same real-time clock as the output.
//
// Session recording (`RecordTo`, the app's --record-audio): every block of the final mix from then
// on goes to a 16-bit stereo WAV file at the output rate, written from the main thread once per
// frame; the file is complete when recording stops or the engine ends.
//
// Teardown: the output is closed before the mixer goes.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine.h"

namespace fh {

namespace detail {
class MixerInstance;
}
class WavWriter;

class Audio final : public EngineService {
 public:
  explicit Audio(Engine& engine);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// The running engine's audio service (made on first use).
  static Audio& Current();

  Mixer& mixer() { return mixer_; }
  const AudioOutput& output() const { return *output_; }
  /// The rate everything is mixed at, in Hz.
  int OutputSampleRate() const { return mixer_.SampleRate(); }

  /// The listener's volume: scales the whole mix, [0, 1].
  float Volume() const { return mixer_.MasterVolume(); }
  void SetVolume(float volume) { mixer_.SetMasterVolume(volume); }

  /// The group that music plays into, and the one every other sound plays into.
  MixerGroupId MusicGroup() const { return musicGroup_; }
  MixerGroupId SoundGroup() const { return soundGroup_; }
  float MusicVolume() const { return mixer_.GroupVolume(musicGroup_); }
  void SetMusicVolume(float volume) { mixer_.SetGroupVolume(musicGroup_, volume); }
  float SoundVolume() const { return mixer_.GroupVolume(soundGroup_); }
  void SetSoundVolume(float volume) { mixer_.SetGroupVolume(soundGroup_, volume); }

  bool Paused() const { return paused_; }
  void SetPaused(bool paused);

  /// The newest `out.size()` values of the whole mix on `channel` (0 left, 1 right), oldest first.
  void GetOutputData(std::span<float> out, int channel) const { mixer_.GetOutputData(out, channel); }
  /// The spectrum of the whole mix (see spectrum.h).
  void GetSpectrumData(std::span<float> out, int channel) const { mixer_.GetSpectrumData(out, channel); }

  /// The described mixer as built into this engine's mixer (made on first use).
  detail::MixerInstance& MixerFor(const AudioMixer& mixer);

  /// Starts writing the final mix to `path` (replacing a recording in progress); false (logged)
  /// when the file cannot be made.
  bool RecordTo(const std::filesystem::path& path);
  /// Ends the recording and completes its file.
  void StopRecording();
  bool Recording() const { return recorder_ != nullptr; }

 private:
  void DrainRecording();

  Engine& engine_;
  Mixer mixer_;
  std::unique_ptr<AudioOutput> output_;  // after mixer_: destroyed first
  std::map<const AudioMixer*, std::unique_ptr<detail::MixerInstance>> mixers_;
  std::unique_ptr<WavWriter> recorder_;
  std::mutex recordMutex_;
  std::vector<float> recorded_;  // mixed since the last drain (guarded by recordMutex_)
  int system_ = 0;
  MixerGroupId musicGroup_ = kMasterGroup;
  MixerGroupId soundGroup_ = kMasterGroup;
  bool paused_ = false;
};

/// The listener of the running engine, as statics: its volume and pause (see Audio).
struct AudioListener {
  static float volume() { return Audio::Current().Volume(); }
  static void setVolume(float v) { Audio::Current().SetVolume(v); }
  static bool pause() { return Audio::Current().Paused(); }
  static void setPause(bool p) { Audio::Current().SetPaused(p); }
};

}  // namespace fh
