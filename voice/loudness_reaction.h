// The loudness reactions: two reaction sounds that start when the object's own sound gets loud.
//
//   {"type": "voice3_rec", "Bul_source": "Bubble1", "Bul_source2": "Bubble2"}
//
// The level `volume` is the mean absolute value of the newest 256 output values of the own
// AudioSource's channel 0. Above 0.05: `Bul_source` starts unless it plays; then, while it plays,
// `Bul_source2` starts unless it plays. voice3_rec reacts every frame; voice4_rec (also a chorus
// toggle, chorus_toggle.h) at each drawing pass, and keeps the play position and level as text in
// `time_s`, a debugging aid drawn nowhere (the children's screen shows no numbers).
#pragma once

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "voice/chorus_toggle.h"

namespace fh {

class AudioSourceComponent;

/// The shared part: measures and reacts.
struct LoudnessReaction {
  static constexpr int kValues = 256;
  static constexpr float kLoud = 0.05f;

  /// The level of `own`'s newest output, then the reaction; returns the level.
  static float React(const AudioSourceComponent* own, AudioSourceComponent* first,
                     AudioSourceComponent* second);
};

class VoiceLoudnessReaction : public Component {
  FH_COMPONENT_NAMED(VoiceLoudnessReaction, Component, "voice3_rec")
 public:
  Ref<AudioSourceComponent> Bul_source;
  Ref<AudioSourceComponent> Bul_source2;
  float volume = 0;

  void Awake() override;
  void Update() override;

 private:
  Ref<AudioSourceComponent> own_;
};

class ChorusLoudnessReaction : public ChorusToggle {
  FH_COMPONENT_NAMED(ChorusLoudnessReaction, Component, "voice4_rec")
 public:
  ChorusLoudnessReaction() : ChorusToggle({false, true, 1.2f, 10.0f, 10.0f}) {}

  Ref<AudioSourceComponent> Bul_source;
  Ref<AudioSourceComponent> Bul_source2;
  float volume = 0;
  std::string time_s;

  void OnGUI() override;
};

}  // namespace fh
