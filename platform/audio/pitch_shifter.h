// PitchShifter: a filter that changes the pitch of a sound and keeps its duration (SoundTouch).
//
//   auto shifter = std::make_shared<fh::PitchShifter>();
//   mixer.AddGroupFilter(voiceGroup, shifter);
//   shifter->SetPitch(400.0f / 300.0f);   // a third higher, same length
//
// Pitch is a frequency ratio in [kMinPitch, kMaxPitch]: 2 is an octave up, 0.5 an octave down,
// 1 passes the sound through untouched (and costs nothing). Values outside are clamped; a value
// that is not a finite number is ignored. The change is heard from the next block on.
//
// Latency: SoundTouch works on windows of some tens of milliseconds, so the shifted sound comes out
// about 40 ms late (zeros first); after a return to pitch 1 the buffered part is dropped.
//
// Threads: SetPitch from the main thread, Process on the mixing thread; they meet in an atomic.
#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/audio_filter.h"

namespace fh {

class PitchShifter final : public AudioFilter {
 public:
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;

  PitchShifter();
  ~PitchShifter() override;

  void SetPitch(float ratio);
  float Pitch() const { return pitch_.load(std::memory_order_relaxed); }

  void Process(std::span<float> stereo, int sampleRate) override;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
  std::atomic<float> pitch_{1.0f};
};

}  // namespace fh
