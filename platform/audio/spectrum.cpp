/*
 * Turns a window of samples into frequency magnitudes. The constructor prepares the window, its
 * normalising factor, the FFT plan and the buffers; Compute then multiplies, transforms and scales
 * within them. A refused size leaves bins_ at 0, which Compute takes as the sign to give only
 * zeros.
 */
#include "platform/audio/spectrum.h"

#include <kiss_fftr.h>  // Required for: the real FFT

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/audio/detail/check.h"

namespace fh {

struct Spectrum::Plan {
  kiss_fftr_cfg cfg = nullptr;
  std::vector<kiss_fft_cpx> out;
  ~Plan() {
    if (cfg) kiss_fftr_free(cfg);
  }
};

bool Spectrum::ValidBins(int bins) {
  // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 96 & 95 is 64
  // and fails.
  return bins >= kMinBins && bins <= kMaxBins && (bins & (bins - 1)) == 0;
}

Spectrum::Spectrum(int bins) : bins_(bins), plan_(std::make_unique<Plan>()) {
  if (!detail::Check(ValidBins(bins), "Spectrum: {} bins is not a power of two in [64, 8192]", bins)) {
    bins_ = 0;
    return;
  }
  const int n = WindowSize();
  // The four-term Blackman-Harris window (sidelobes below -92 dB).
  constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
  window_.resize(n);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double x = 2.0 * std::numbers::pi * i / (n - 1);
    window_[i] = float(a0 - a1 * std::cos(x) + a2 * std::cos(2 * x) - a3 * std::cos(3 * x));
    sum += window_[i];
  }
  norm_ = float(1.0 / sum);
  input_.assign(n, 0.0f);
  windowed_.assign(n, 0.0f);
  plan_->cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  // A real FFT of n values gives n / 2 + 1 results: 2048 values give 1025, of which Compute reads
  // the first 1024.
  plan_->out.resize(n / 2 + 1);
}

Spectrum::~Spectrum() = default;

void Spectrum::Compute(std::span<const float> samples, std::span<float> out) {
  // Zeroed first, so the early returns and the places past the last bin need no handling of their
  // own.
  std::fill(out.begin(), out.end(), 0.0f);
  if (bins_ == 0 || !plan_->cfg) return;
  const int n = WindowSize();
  if (!detail::Check(int(samples.size()) >= n, "Spectrum: {} samples given, {} needed", samples.size(), n))
    return;
  for (int i = 0; i < n; ++i) windowed_[i] = samples[i] * window_[i];
  kiss_fftr(plan_->cfg, windowed_.data(), plan_->out.data());
  const int count = std::min<int>(bins_, int(out.size()));
  for (int i = 0; i < count; ++i) {
    const kiss_fft_cpx c = plan_->out[i];
    out[i] = std::sqrt(c.r * c.r + c.i * c.i) * norm_;
  }
}

Spectrum* Spectrum::ForBins(int bins) {
  if (!ValidBins(bins)) {
    detail::Check(false, "Spectrum: {} bins is not a power of two in [64, 8192]", bins);
    return nullptr;
  }
  // Entries are never removed, so a returned pointer stays good until the program exits.
  static std::map<int, std::unique_ptr<Spectrum>> shared;
  auto& slot = shared[bins];
  if (!slot) slot = std::make_unique<Spectrum>(bins);
  return slot.get();
}

}  // namespace fh
