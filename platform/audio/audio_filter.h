// AudioFilter: an effect that a source's sound passes through before it is mixed (a chorus, a pitch
// shifter).
//
// `Process` receives one block of the source's stereo output (interleaved left/right floats, before
// the source's volume) and changes it in place. It runs on the mixing thread, inside the mixer's
// lock, once per block for every playing source the filter is attached to, so it must not block or
// allocate. Parameters set from the main thread must reach it through atomics or its own hand-off.
#pragma once

#include <span>

namespace fh {

class AudioFilter {
 public:
  virtual ~AudioFilter() = default;
  /// `stereo` holds stereo frames at `sampleRate` Hz.
  virtual void Process(std::span<float> stereo, int sampleRate) = 0;
};

}  // namespace fh
