// AudioClip: a sound held in memory as interleaved float samples (nominally in [-1, 1]).
//
// A clip has a name, a channel count (1 to 8), a frequency in Hz (samples per second per channel)
// and a length in samples per channel ("frames"). It is either created empty and filled with
// `SetData`, or decoded from a WAV or Ogg Vorbis file (see audio_clip_loader.h).
//
// Offsets and lengths named "samples" count frames, as the mixer's positions do; the float arrays
// passed to `SetData` / `GetData` are interleaved values (frames x channels). Reads and writes that
// run past the end wrap around to the start, so a clip can serve as a ring (a microphone writes
// this way). A clip may be read by the mixing thread while the main thread writes it: both sides
// lock inside the clip, callers never do.
//
// Failures: bad arguments (no channels, length 0, an offset outside the clip, more data than the
// clip holds) are programmer errors; they log an assert line and change nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace fh {

namespace detail {
class MixerCore;
}

class AudioClip {
 public:
  /// The largest channel count a clip may have.
  static constexpr int kMaxChannels = 8;
  /// Accepted frequencies, in Hz.
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 192000;

  /// A silent clip of `lengthSamples` frames. Returns null (and logs an assert) on bad arguments.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
  /// A clip that takes ownership of `interleaved` (its size is rounded down to whole frames).
  /// Returns null (and logs an assert) on bad arguments or when no whole frame is given.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                int channels, int frequency);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  /// Samples per second per channel, in Hz.
  int Frequency() const { return frequency_; }
  /// Length in frames (samples per channel).
  int Samples() const { return samples_; }
  /// Length in seconds.
  double Length() const { return static_cast<double>(samples_) / frequency_; }

  /// Writes `data` (interleaved) starting at frame `offsetSamples`, wrapping past the end.
  /// Returns false when the offset lies outside the clip or `data` is longer than the whole clip.
  bool SetData(std::span<const float> data, int offsetSamples);
  /// Fills `out` (interleaved) from frame `offsetSamples`, wrapping past the end.
  /// Returns false (leaving `out` untouched) on the same conditions as `SetData`.
  bool GetData(std::span<float> out, int offsetSamples) const;

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  friend class detail::MixerCore;  // reads samples under `mutex_` while mixing
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency);
  bool CheckRange(std::size_t count, int offsetSamples, const char* what) const;

  std::string name_;
  int channels_;
  int frequency_;
  int samples_;
  mutable std::mutex mutex_;
  std::vector<float> data_;
};

}  // namespace fh
