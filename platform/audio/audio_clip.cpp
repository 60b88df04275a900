/*
 * Creates fixed-size clips of interleaved floats and copies data in and out of them as a ring.
 * Both factories check the format before constructing, and both copy methods check the range
 * before taking the lock. The sample array keeps its size after construction, so the range check
 * can read it unlocked.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>

#include "platform/audio/detail/check.h"

namespace fh {

namespace {

// Must pass before anything divides by the channel count. A bad channel count ends the test, so
// the frequency is then not checked.
bool ValidFormat(int channels, int frequency, const std::string& name) {
  return detail::Check(channels >= 1 && channels <= AudioClip::kMaxChannels,
                       "AudioClip '{}': {} channels (1 to {} allowed)", name, channels,
                       AudioClip::kMaxChannels) &&
         detail::Check(frequency >= AudioClip::kMinFrequency && frequency <= AudioClip::kMaxFrequency,
                       "AudioClip '{}': frequency {} Hz outside [{}, {}]", name, frequency,
                       AudioClip::kMinFrequency, AudioClip::kMaxFrequency);
}

}  // namespace

// samples_ is declared before data_, so the size is read before the vector is moved from. Swapping
// those declarations would give a length of 0.
AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      samples_(static_cast<int>(data.size() / channels)),
      data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  if (!ValidFormat(channels, frequency, name)) return nullptr;
  if (!detail::Check(lengthSamples > 0, "AudioClip '{}': length {} must be positive", name, lengthSamples))
    return nullptr;
  // Widening before the multiplication keeps a long clip with several channels from overflowing
  // int.
  std::vector<float> data(static_cast<std::size_t>(lengthSamples) * channels, 0.0f);
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
  if (!ValidFormat(channels, frequency, name)) return nullptr;
  std::size_t frames = interleaved.size() / channels;
  if (!detail::Check(frames > 0 && frames <= static_cast<std::size_t>(INT32_MAX),
                     "AudioClip '{}': {} values do not make a clip", name, interleaved.size()))
    return nullptr;
  // Drops a trailing partial frame, so the array holds exactly samples_ times channels_ values.
  // Seven stereo values make 3 frames and shrink to 6; a single one makes no frame and was refused
  // above.
  interleaved.resize(frames * channels);
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

// The count limit means a copy wraps at most once and never overwrites its own start.
bool AudioClip::CheckRange(std::size_t count, int offsetSamples, const char* what) const {
  return detail::Check(offsetSamples >= 0 && offsetSamples < samples_,
                       "AudioClip '{}': {} offset {} outside [0, {})", name_, what, offsetSamples,
                       samples_) &&
         detail::Check(count <= data_.size(), "AudioClip '{}': {} of {} values, the clip holds {}", name_,
                       what, count, data_.size());
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  if (!CheckRange(data.size(), offsetSamples, "SetData")) return false;
  std::lock_guard lock(mutex_);
  std::size_t start = static_cast<std::size_t>(offsetSamples) * channels_;
  // The part up to the end is copied first, then the rest from the start. In a clip of 4 stereo
  // frames, offset 3 gives start 6; of 6 values, 2 go to slots 6 and 7 and 4 to slots 0 to 3.
  std::size_t first = std::min(data.size(), data_.size() - start);
  std::copy_n(data.begin(), first, data_.begin() + start);
  std::copy(data.begin() + first, data.end(), data_.begin());
  return true;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  if (!CheckRange(out.size(), offsetSamples, "GetData")) return false;
  std::lock_guard lock(mutex_);
  std::size_t start = static_cast<std::size_t>(offsetSamples) * channels_;
  // When the request fits before the end, first equals the whole request and the second copy moves
  // nothing.
  std::size_t first = std::min(out.size(), data_.size() - start);
  std::copy_n(data_.begin() + start, first, out.begin());
  std::copy_n(data_.begin(), out.size() - first, out.begin() + first);
  return true;
}

}  // namespace fh
