// ChorusFilter: a chorus (flanger) on a source's sound — the sound mixed with a copy of itself
// whose delay swings slowly, which gives it a shimmering, doubled colour.
//
//   out = in x dryMix + in(t - d(t)) x wetMix,   d(t) = delay x (1 + depth x sin(2 pi rate t))
//
// `delay` in milliseconds [0.1, 100], `rate` in Hz [0, 20], `depth` [0, 1], mixes [0, 1]. Values
// outside are clamped; non-finite ones ignored. Both channels share the modulation. Parameters set
// from the main thread reach the mixing thread through atomics; the delay line is made once for
// the longest delay at the highest rate the mixer accepts, so Process never allocates.
#pragma once

#include <atomic>
#include <span>
#include <vector>

#include "platform/audio/audio_filter.h"

namespace fh {

struct ChorusFilterDef {
  float delay = 40.0f;  ///< ms
  float rate = 0.8f;    ///< Hz
  float depth = 0.03f;  ///< fraction of the delay the swing reaches
  float dryMix = 0.5f;
  float wetMix = 0.5f;
};

class ChorusFilter final : public AudioFilter {
 public:
  explicit ChorusFilter(const ChorusFilterDef& def = {});

  void SetDelay(float ms);
  float Delay() const { return delay_.load(std::memory_order_relaxed); }
  void SetRate(float hz);
  float Rate() const { return rate_.load(std::memory_order_relaxed); }
  void SetDepth(float depth);
  void SetDryMix(float mix);
  void SetWetMix(float mix);

  void Process(std::span<float> stereo, int sampleRate) override;

 private:
  std::atomic<float> delay_, rate_, depth_, dry_, wet_;
  std::vector<float> line_;  // stereo ring
  std::size_t head_ = 0;     // next frame to write
  double phase_ = 0.0;       // of the swing, in turns
};

}  // namespace fh
