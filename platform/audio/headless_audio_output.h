// HeadlessAudioOutput: mixes on the engine's virtual clock, with no sound device.
//
// `Advance(seconds)` mixes the frames that bring the total mixed so far to round-down(total time x
// output rate), so frame durations that do not divide the rate never drift (sixty frames of 1/60 s
// mix exactly one second). The mixed sound is discarded after the mixer has kept its history; read
// it back with Mixer::GetOutputData or AudioSource::GetOutputData. A change of the mixer's rate
// starts the count afresh at the new rate.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"

namespace fh {

class HeadlessAudioOutput final : public AudioOutput {
 public:
  explicit HeadlessAudioOutput(Mixer& mixer);

  /// A negative or non-finite duration is a programmer error (assert line, nothing mixed).
  void Advance(double seconds) override;
  std::string_view Name() const override { return "headless"; }

  /// Mixes `frames` frames now, outside the clock.
  void MixFrames(int frames);

 private:
  Mixer& mixer_;
  std::vector<float> buffer_;
  int rate_ = 0;
  double seconds_ = 0.0;           // clock time at `rate_`
  std::uint64_t clockFrames_ = 0;  // frames mixed for that time
};

}  // namespace fh
