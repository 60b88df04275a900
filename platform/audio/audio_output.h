// AudioOutput: what drives a Mixer. The engine owns one and calls `Advance` once per frame with the
// frame's duration, whichever back end it is:
// - SdlAudioOutput (sdl_audio_output.h) plays on the sound device; SDL's callback thread pulls the
//   mix on its own schedule and `Advance` does nothing.
// - HeadlessAudioOutput (headless_audio_output.h) has no device; `Advance` mixes exactly the frames
//   that the virtual clock's time covers, so a headless run sounds (and reads back) the same every time.
// An output keeps a reference to its mixer: destroy the output first.
#pragma once

#include <string_view>

namespace fh {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Called once per engine frame; `seconds` is the frame's duration.
  virtual void Advance(double seconds) = 0;
  /// "sdl" or "headless", for log lines.
  virtual std::string_view Name() const = 0;
};

}  // namespace fh
