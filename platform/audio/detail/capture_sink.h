// Internal: where a capture back end writes a recording — the clip, the position and the level.
// Written by the back end (possibly from its own thread), read by the main thread; one lock.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fh::detail {

class CaptureSink {
 public:
  static constexpr int kLevelFrames = 1024;

  CaptureSink(std::shared_ptr<AudioClip> clip, bool loop) : clip_(std::move(clip)), loop_(loop) {}

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  int frequency() const { return clip_->Frequency(); }

  /// Appends mono frames; a full non-looping clip takes no more (the recording has ended).
  void Write(std::span<const float> mono) {
    std::lock_guard lock(mutex_);
    if (!recording_) return;
    const int length = clip_->Samples();
    while (!mono.empty()) {
      int room = length - position_;
      if (room <= 0) {
        if (!loop_) {
          recording_ = false;
          break;
        }
        position_ = 0;
        room = length;
      }
      const int n = std::min<int>(room, int(mono.size()));
      clip_->SetData(mono.first(n), position_);
      for (int i = 0; i < n; ++i) PushLevel(mono[i]);
      position_ += n;
      mono = mono.subspan(n);
    }
    if (!loop_ && position_ >= length) recording_ = false;
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    recording_ = false;
  }
  bool recording() const {
    std::lock_guard lock(mutex_);
    return recording_;
  }
  int position() const {
    std::lock_guard lock(mutex_);
    return position_;
  }
  /// The largest absolute value of the newest kLevelFrames frames, in [0, 1].
  float peak() const {
    std::lock_guard lock(mutex_);
    if (!recording_) return 0.0f;
    float most = 0;
    for (float s : ring_) most = std::max(most, s < 0 ? -s : s);
    return std::min(1.0f, most);
  }
  float level() const {
    std::lock_guard lock(mutex_);
    if (!recording_ || ring_.empty()) return 0.0f;
    double sum = 0;
    for (float s : ring_) sum += double(s) * s;
    return float(std::min(1.0, sum / double(kLevelFrames)));
  }

 private:
  void PushLevel(float s) {
    if (int(ring_.size()) < kLevelFrames) {
      ring_.push_back(s);
    } else {
      ring_[head_] = s;
      head_ = (head_ + 1) % kLevelFrames;
    }
  }

  std::shared_ptr<AudioClip> clip_;
  bool loop_;
  mutable std::mutex mutex_;
  bool recording_ = true;
  int position_ = 0;
  std::vector<float> ring_;
  int head_ = 0;
};

}  // namespace fh::detail
