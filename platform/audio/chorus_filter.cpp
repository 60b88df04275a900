/*
 * Mixes each stereo frame with a delayed copy of the sound whose delay swings along a sine wave.
 * Setters store limited values in atomics, and Process reads them once per block, so a change
 * takes effect at the next block. The ring buffer, its write position and the sine phase carry
 * over between blocks, which keeps the delayed sound continuous.
 */
#include "platform/audio/chorus_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_clip.h"

namespace fh {

namespace {

constexpr float kMaxDelayMs = 100.0f;

// A non-finite value is ignored and the old one stays, which is why the constructor sets defaults
// before it applies the definition.
void Store(std::atomic<float>& slot, float v, float lo, float hi) {
  if (std::isfinite(v)) slot.store(std::clamp(v, lo, hi), std::memory_order_relaxed);
}

}  // namespace

ChorusFilter::ChorusFilter(const ChorusFilterDef& def)
    : delay_(40.0f), rate_(0.8f), depth_(0.03f), dry_(0.5f), wet_(0.5f) {
  SetDelay(def.delay);
  SetRate(def.rate);
  SetDepth(def.depth);
  SetDryMix(def.dryMix);
  SetWetMix(def.wetMix);
  // Twice the longest delay (the swing can double it) at the highest rate, plus interpolation room.
  const std::size_t frames = std::size_t(2.0f * kMaxDelayMs / 1000.0f * AudioClip::kMaxFrequency) + 4;
  line_.assign(frames * 2, 0.0f);
}

void ChorusFilter::SetDelay(float ms) { Store(delay_, ms, 0.1f, kMaxDelayMs); }
void ChorusFilter::SetRate(float hz) { Store(rate_, hz, 0.0f, 20.0f); }
void ChorusFilter::SetDepth(float depth) { Store(depth_, depth, 0.0f, 1.0f); }
void ChorusFilter::SetDryMix(float mix) { Store(dry_, mix, 0.0f, 1.0f); }
void ChorusFilter::SetWetMix(float mix) { Store(wet_, mix, 0.0f, 1.0f); }

void ChorusFilter::Process(std::span<float> stereo, int sampleRate) {
  const float delayFrames = Delay() / 1000.0f * float(sampleRate);
  const float depth = depth_.load(std::memory_order_relaxed);
  const float dry = dry_.load(std::memory_order_relaxed), wet = wet_.load(std::memory_order_relaxed);
  const double step = double(Rate()) / sampleRate;
  const std::size_t capacity = line_.size() / 2;
  const std::size_t frames = stereo.size() / 2;
  for (std::size_t f = 0; f < frames; ++f) {
    // Stored before the output overwrites it in place, so the ring holds only dry input and
    // nothing feeds back.
    line_[head_ * 2] = stereo[f * 2];
    line_[head_ * 2 + 1] = stereo[f * 2 + 1];
    // At 48000 Hz, 40 ms is 1920 frames; a depth of 0.03 swings it between 1862.4 and 1977.6.
    const float d = delayFrames * (1.0f + depth * float(std::sin(2.0 * std::numbers::pi * phase_)));
    // The limit leaves room for the older neighbour `b`, which must not wrap round to the newest
    // frame.
    const float back = std::clamp(d, 0.0f, float(capacity - 2));
    const std::size_t whole = std::size_t(back);
    const float t = back - float(whole);
    // Capacity is added first because the unsigned subtraction would otherwise wrap below zero.
    const std::size_t a = (head_ + capacity - whole) % capacity;
    const std::size_t b = (a + capacity - 1) % capacity;
    for (int c = 0; c < 2; ++c) {
      const float delayed = line_[a * 2 + c] + (line_[b * 2 + c] - line_[a * 2 + c]) * t;
      stereo[f * 2 + c] = stereo[f * 2 + c] * dry + delayed * wet;
    }
    head_ = (head_ + 1) % capacity;
    phase_ += step;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

}  // namespace fh
