// MicrophoneInput (the component): the microphone's current input level, for level meters.
//
//   {"type": "MicrophoneInput"}        read with `Level()` (or the field `MicLoudness`)
//
// Each frame `MicLoudness` is Microphone::Level(): the power of the newest recorded sound in [0, 1],
// 0 while nothing records (the microphone is not opened just to show a level).
#pragma once

#include "platform/core/component.h"

namespace fh {

class MicrophoneInput : public Component {
  FH_COMPONENT(MicrophoneInput, Component)
 public:
  /// The full scale of `ppos`: a peak of 1 reads 150000.
  static constexpr float kPeakScale = 150000;

  float MicLoudness = 0;
  /// The input's current peak (Microphone::Peak) on the scale of kPeakScale.
  float ppos = 0;

  float Level() const { return MicLoudness; }
  void Update() override;
};

}  // namespace fh
