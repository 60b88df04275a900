// Internal: the last N stereo frames written, for reading back "what was just played".
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace fh::detail {

// NOTE: the storage is made on the first Reserve or Write, not with the ring: every sound source
// of a scene has a ring, and most of them never sound (32 KiB each at the default 4096 frames).
// Until then the ring reads as silence and silence written to it costs nothing.
class SampleRing {
 public:
  explicit SampleRing(int frames) : capacity_(static_cast<std::size_t>(frames)) {}

  int Capacity() const { return static_cast<int>(capacity_); }

  /// Makes the storage now (outside the mixing thread, where a sound starts).
  void Reserve() {
    if (data_.empty()) data_.assign(capacity_ * 2, 0.0f);
  }

  void Write(std::span<const float> stereo) {
    Reserve();
    std::size_t n = stereo.size();
    if (n > data_.size()) {  // only the newest part survives
      stereo = stereo.subspan(n - data_.size());
      n = data_.size();
    }
    std::size_t first = std::min(n, data_.size() - head_);
    std::copy_n(stereo.begin(), first, data_.begin() + head_);
    std::copy(stereo.begin() + first, stereo.end(), data_.begin());
    head_ = (head_ + n) % data_.size();
  }

  void WriteSilence(std::size_t frames) {
    if (data_.empty()) return;
    std::size_t n = std::min(frames * 2, data_.size());
    for (std::size_t i = 0; i < n; ++i) data_[(head_ + i) % data_.size()] = 0.0f;
    head_ = (head_ + n) % data_.size();
  }

  /// The newest `out.size()` values of `channel` (0 left, 1 right), oldest first; values older than
  /// the ring holds read as 0.
  void Read(std::span<float> out, int channel) const {
    if (data_.empty()) {
      std::fill(out.begin(), out.end(), 0.0f);
      return;
    }
    std::size_t capacity = data_.size() / 2;
    std::size_t keep = std::min(out.size(), capacity);
    std::size_t pad = out.size() - keep;
    std::fill_n(out.begin(), pad, 0.0f);
    std::size_t headFrame = head_ / 2;
    for (std::size_t i = 0; i < keep; ++i) {
      std::size_t frame = (headFrame + capacity - keep + i) % capacity;
      out[pad + i] = data_[frame * 2 + channel];
    }
  }

 private:
  std::size_t capacity_;  // frames
  std::vector<float> data_;
  std::size_t head_ = 0;  // next value to write; always even
};

}  // namespace fh::detail
