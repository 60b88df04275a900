/*
 * Shifts each stereo block in place through an engine that only Process uses, reading the ratio
 * SetPitch left in an atomic.
 */
#include "platform/audio/pitch_shifter.h"

#include <SoundTouch.h>  // Required for: soundtouch::SoundTouch (pitch change, tempo kept)

#include <algorithm>
#include <cmath>

namespace fh {

struct PitchShifter::Engine {
  soundtouch::SoundTouch touch;
  int rate = 0;
  float pitch = 1.0f;
  bool active = false;
};

PitchShifter::PitchShifter() : engine_(std::make_unique<Engine>()) {}
PitchShifter::~PitchShifter() = default;

void PitchShifter::SetPitch(float ratio) {
  // std::clamp would let a NaN through, so it is rejected before the store.
  if (!std::isfinite(ratio)) return;
  pitch_.store(std::clamp(ratio, kMinPitch, kMaxPitch), std::memory_order_relaxed);
}

void PitchShifter::Process(std::span<float> stereo, int sampleRate) {
  Engine& e = *engine_;
  const float pitch = pitch_.load(std::memory_order_relaxed);
  if (std::abs(pitch - 1.0f) < 1e-4f) {
    if (e.active) {
      // Buffered sound from before the bypass would otherwise come out when shifting resumes.
      e.touch.clear();
      e.active = false;
    }
    return;
  }
  // The stored rate starts at 0, so the first shifted block configures the engine before
  // putSamples.
  if (e.rate != sampleRate) {
    e.touch.setSampleRate(unsigned(sampleRate));
    e.touch.setChannels(2);
    e.rate = sampleRate;
    e.touch.clear();
  }
  if (!e.active || e.pitch != pitch) {
    e.touch.setPitch(pitch);
    e.pitch = pitch;
  }
  e.active = true;
  const unsigned frames = unsigned(stereo.size() / 2);
  e.touch.putSamples(stereo.data(), frames);
  // putSamples has copied the input, so the same buffer can take the output.
  const unsigned got = e.touch.receiveSamples(stereo.data(), frames);
  // Until the first windows are through, the missing part is silence.
  std::fill(stereo.begin() + std::ptrdiff_t(got) * 2, stereo.end(), 0.0f);
}

}  // namespace fh
