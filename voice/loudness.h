// loudness: a level bar that follows the microphone's input level.
//
//   {"type": "loudness", "Micc": "UI/MicButton"}      (an object with a MicrophoneInput)
//
// Each frame its local scale is (0.15 + 20 x level, 0.5, 1): a sliver at rest, widening as the
// child speaks. Without `Micc` the level reads 0.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class MicrophoneInput;

class MicLevelBar : public Component {
  FH_COMPONENT_NAMED(MicLevelBar, Component, "loudness")
 public:
  Ref<MicrophoneInput> Micc;

  void Update() override;
};

/// bar: a peak bar beside the level bar. Each frame its local scale is (ppos / 150000 + 0.15, 0.5,
/// 1), ppos being `Micc`'s current peak (MicrophoneInput::ppos): it jumps out with each loud
/// sound, where the level bar follows the mean. Without `Micc` it rests at 0.15.
class MicPeakBar : public Component {
  FH_COMPONENT_NAMED(MicPeakBar, Component, "bar")
 public:
  Ref<MicrophoneInput> Micc;

  void Update() override;
};

/// audioroute: at start, asks for sound through the loudspeaker (see speaker_route.h).
class LoudspeakerRoute : public Component {
  FH_COMPONENT_NAMED(LoudspeakerRoute, Component, "audioroute")
 public:
  void Start() override;
};

}  // namespace fh
