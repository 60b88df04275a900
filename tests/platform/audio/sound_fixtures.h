// Sounds made in the test itself: generated waves, WAV files in any sample format, Ogg Vorbis
// streams encoded with libvorbisenc, and a frequency measurement for mixed output.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fh::test {

/// `frames` frames of a sine of `hz` at `rate`, amplitude `amplitude`, on every one of `channels`
/// (channel c is phase-shifted by c quarter turns so channels differ).
std::vector<float> Sine(double hz, int rate, int frames, int channels = 1, float amplitude = 0.8f);

/// Frequency in Hz of the wave on `channel` of interleaved stereo `samples` at `rate`, from the time
/// between its first and last rising zero crossings. 0 when it has fewer than two.
double MeasureFrequency(std::span<const float> stereo, int rate, int channel = 0);

/// Largest absolute value on `channel` of interleaved stereo `samples`.
float Peak(std::span<const float> stereo, int channel = 0);

enum class WavSample { Pcm8, Pcm16, Pcm24, Pcm32, Float32, Float64 };

/// A complete WAV file holding `samples` (interleaved, in [-1, 1]) in the given format.
std::vector<std::uint8_t> MakeWav(std::span<const float> samples, int channels, int rate, WavSample format,
                                  bool extensible = false);

/// A complete Ogg Vorbis file holding `samples` (interleaved).
std::vector<std::uint8_t> MakeOgg(std::span<const float> samples, int channels, int rate);

}  // namespace fh::test
