#include "platform/audio/headless_audio_output.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/detail/check.h"

namespace fh {

namespace {
constexpr int kChunkFrames = 1024;
}

HeadlessAudioOutput::HeadlessAudioOutput(Mixer& mixer)
    : mixer_(mixer), buffer_(kChunkFrames * Mixer::kChannels), rate_(mixer.SampleRate()) {}

void HeadlessAudioOutput::Advance(double seconds) {
  if (!detail::Check(std::isfinite(seconds) && seconds >= 0.0, "HeadlessAudioOutput: cannot advance by {} s",
                     seconds))
    return;
  int rate = mixer_.SampleRate();
  if (rate != rate_) {
    rate_ = rate;
    seconds_ = 0.0;
    clockFrames_ = 0;
  }
  seconds_ += seconds;
  // A sum of frame durations lands a hair under a whole count (sixty times 1/60 s is 0.999...), which
  // must still count as that whole number of frames.
  auto target = static_cast<std::uint64_t>(std::floor(seconds_ * rate_ + 1e-6));
  std::uint64_t frames = target > clockFrames_ ? target - clockFrames_ : 0;
  clockFrames_ += frames;
  MixFrames(static_cast<int>(frames));
}

void HeadlessAudioOutput::MixFrames(int frames) {
  for (int done = 0; done < frames;) {
    int n = std::min(kChunkFrames, frames - done);
    mixer_.Mix(std::span<float>(buffer_.data(), static_cast<std::size_t>(n) * Mixer::kChannels));
    done += n;
  }
}

}  // namespace fh
