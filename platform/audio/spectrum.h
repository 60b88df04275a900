// Spectrum: the magnitudes of a sound's frequencies, as level meters, lips and pitch finders read
// them.
//
//   std::array<float, 1024> bins;
//   source.GetSpectrumData(bins, 0);      // the newest 2048 frames of the source's channel 0
//   float hz = i * (rate / 2.0f) / bins.size();   // where bin i lies
//
// A spectrum of N bins (a power of two from 64 to 8192) is the real FFT (kissfft) of the newest 2N
// values of one channel, each multiplied by a Blackman-Harris window (four terms, computed once per
// size). Bin i covers the frequency i x (rate / 2) / N for i in [0, N): bin 0 is the constant part,
// the Nyquist frequency itself is dropped. Magnitudes are |X_i| / sum(window), so a sine of
// amplitude a that falls on a bin's centre reads about a / 2 there, and silence reads 0.
//
// A Spectrum object holds its window, its FFT plan and its scratch buffers, so computing one
// allocates nothing. Reusing it is for one thread at a time; `ForBins` hands out one shared object
// per size for the main thread.
//
// Failures: a bin count that is not a power of two in [64, 8192] is a programmer error (assert
// line; `Compute` then fills zeros).
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace fh {

class Spectrum {
 public:
  static constexpr int kMinBins = 64;
  static constexpr int kMaxBins = 8192;
  static bool ValidBins(int bins);

  explicit Spectrum(int bins);
  ~Spectrum();
  Spectrum(const Spectrum&) = delete;
  Spectrum& operator=(const Spectrum&) = delete;

  int Bins() const { return bins_; }
  /// How many input values one spectrum reads: 2 x Bins().
  int WindowSize() const { return bins_ * 2; }

  /// `samples` holds WindowSize() values, oldest first; `out` gets Bins() magnitudes (a shorter
  /// `out` gets the lowest bins, a longer one is zero-filled past Bins()).
  void Compute(std::span<const float> samples, std::span<float> out);

  /// The main thread's shared analyser for `bins` (made on first use); null for a bad size.
  static Spectrum* ForBins(int bins);

  /// Scratch of WindowSize() values for callers that gather their samples first.
  std::span<float> scratch() { return input_; }

 private:
  struct Plan;
  int bins_;
  std::vector<float> window_;
  float norm_ = 1.0f;
  std::vector<float> input_;
  std::vector<float> windowed_;
  std::unique_ptr<Plan> plan_;
};

}  // namespace fh
