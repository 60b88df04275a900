/*
 * Starts up to two other sounds when an object's own sound is loud. Both components share
 * LoudnessReaction::React and differ in when they call it: one in Update, the other in OnGUI,
 * where it also writes a text of position and volume.
 */
#include "voice/loudness_reaction.h"

#include <cmath>
#include <vector>

#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(VoiceLoudnessReaction)
void VoiceLoudnessReaction::Reflect(TypeBuilder<VoiceLoudnessReaction>& t) {
  t.field("Bul_source", &VoiceLoudnessReaction::Bul_source)
      .field("Bul_source2", &VoiceLoudnessReaction::Bul_source2);
}

FH_DEFINE_TYPE(ChorusLoudnessReaction)
void ChorusLoudnessReaction::Reflect(TypeBuilder<ChorusLoudnessReaction>& t) {
  t.field("Bul_source", &ChorusLoudnessReaction::Bul_source)
      .field("Bul_source2", &ChorusLoudnessReaction::Bul_source2);
}

float LoudnessReaction::React(const AudioSourceComponent* own, AudioSourceComponent* first,
                              AudioSourceComponent* second) {
  if (!own) return 0.0f;
  // A fresh buffer each call, as the reaction has always done; 256 values are cheap.
  std::vector<float> values(kValues);
  own->GetOutputData(values, 0);
  float sum = 0;
  // Absolute values, since samples swing around zero: 0.5 and -0.5 would cancel out, but here
  // their mean is 0.5.
  for (float v : values) sum += std::abs(v);
  const float volume = sum / float(kValues);
  // Without a first sound the second does not start either, but the volume is still returned.
  if (volume > kLoud && first) {
    // The IsPlaying tests keep a lasting loud passage from restarting the sounds on each call.
    if (!first->IsPlaying()) first->Play();
    if (second && first->IsPlaying() && !second->IsPlaying()) second->Play();
  }
  return volume;
}

void VoiceLoudnessReaction::Awake() { own_ = GetComponent<AudioSourceComponent>(); }

void VoiceLoudnessReaction::Update() {
  volume = LoudnessReaction::React(own_.get(), Bul_source.get(), Bul_source2.get());
}

void ChorusLoudnessReaction::OnGUI() {
  const AudioSourceComponent* own = source();
  volume = LoudnessReaction::React(own, Bul_source.get(), Bul_source2.get());
  time_s = std::to_string(own ? own->TimeSamples() : 0) + " " + std::to_string(volume);
}

}  // namespace fh
