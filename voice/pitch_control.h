// PitchControl: while the child records, measures the strongest frequency of the incoming sound
// every frame; when the recording ends, sets the voice mixer's pitch parameter so that the average
// measured frequency lands on `Freq`. This is what gives every child the character's voice.
//
//   {"type": "PitchControl", "Mix": "Mixers/Voice", "Freq": 400, "PitchName": "BigPitch"}
//
// On the recorder's object (rectest), reading the recorder's own source (the live microphone).
// Each frame:
//   recording   the `qSamples`-bin spectrum of channel 0 (Blackman-Harris; bin i at
//               i x (fSample / 2) / qSamples Hz); the peak is the first bin louder than every
//               earlier one and than `threshold`; away from the ends it is refined by half the
//               difference of the squared neighbour ratios, f = n + 0.5 x (dR^2 - dL^2); a frame
//               with a peak adds its frequency to `FinalPitch` and counts in `cnt`; silence (no bin
//               above the threshold) adds nothing.
//   not         if frames were counted: `FinalPitch` becomes their average, the parameter
//               `PitchName` of `Mix` becomes Freq / FinalPitch, and the sums start again. A
//               recording with no measured frame leaves the parameter where it was.
// With 48 kHz output one bin is 23.4375 Hz: a child at 300 Hz is raised by 400/300, one at 500 Hz
// lowered to 0.8. The spectrum array is allocated once, at start.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class AudioSourceComponent;
class VoiceRecorder;

class PitchControl : public Component {
  FH_COMPONENT(PitchControl, Component)
 public:
  int qSamples = 1024;
  float threshold = 0.01f;
  float pitchValue = 0;
  std::vector<float> spectrum;
  float fSample = 0;
  float Freq = 400;
  std::shared_ptr<AudioMixer> Mix;
  float FinalPitch = 0;
  int cnt = 0;
  std::string PitchName = "BigPitch";

  /// One frame's measurement of `spectrum` (as filled): the refined peak in Hz, 0 for silence.
  float Measure() const;

  void Start() override;
  void Update() override;

 private:
  Ref<AudioSourceComponent> audio;
  Ref<VoiceRecorder> recorder_;
};

}  // namespace fh
