// SdlAudioOutput: plays a Mixer on the sound device through SDL.
//
// `Open` starts SDL's audio subsystem if needed, opens the default output device as stereo float at
// the mixer's rate (SDL converts if the hardware differs) and starts playback; SDL's callback thread
// then pulls the mix. `Advance` does nothing. Closing (destruction) stops the callback before it
// returns, so the mixer may be destroyed right after.
//
// Failures: no audio driver or no device returns null with SDL's reason in `failure` (logged as a
// warning when no `failure` is given); the engine then falls back to HeadlessAudioOutput. The sound
// library's own complaints while it looks for a device (ALSA writes a line to the console for each
// step of its configuration that finds no card) are silenced, so a machine without a sound card
// hears of it once, from the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"

namespace fh {

struct SdlAudioOutputDef {
  /// SDL audio driver to use ("pulseaudio", "alsa", "dummy", ...); empty = SDL's choice. Applies only
  /// when SDL's audio subsystem is not running yet.
  std::string driver;
  /// Frames per device callback; a power of two. Smaller means less delay and more wake-ups.
  int bufferFrames = 1024;
};

class SdlAudioOutput final : public AudioOutput {
 public:
  static std::unique_ptr<SdlAudioOutput> Open(Mixer& mixer, const SdlAudioOutputDef& def = {},
                                              std::string* failure = nullptr);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Advance(double) override {}
  std::string_view Name() const override { return "sdl"; }

  /// The rate the device was opened with, in Hz.
  int SampleRate() const { return rate_; }
  /// Pauses or resumes the device (the mix does not advance while paused).
  void SetPaused(bool paused);

 private:
  SdlAudioOutput(Mixer& mixer) : mixer_(mixer) {}
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  Mixer& mixer_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID
  int rate_ = 0;
};

}  // namespace fh
