/*
 * Both components hand their own source and two reaction sources to React, which measures the
 * level and starts the sounds. They differ in when they call it and in where their own source
 * comes from: voice3_rec looks it up in Awake, voice4_rec takes it from ChorusToggle.
 */
#include "voice/loudness_reaction.h"

#include <cmath>
#include <vector>

#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(voice3_rec)
void voice3_rec::Reflect(TypeBuilder<voice3_rec>& t) {
  t.field("Bul_source", &voice3_rec::Bul_source).field("Bul_source2", &voice3_rec::Bul_source2);
}

FH_DEFINE_TYPE(voice4_rec)
void voice4_rec::Reflect(TypeBuilder<voice4_rec>& t) {
  t.field("Bul_source", &voice4_rec::Bul_source).field("Bul_source2", &voice4_rec::Bul_source2);
}

float LoudnessReaction::React(const AudioSourceComponent* own, AudioSourceComponent* first,
                              AudioSourceComponent* second) {
  if (!own) return 0.0f;
  // A fresh buffer each call, as the reaction has always done; 256 values are cheap.
  std::vector<float> values(kValues);
  own->GetOutputData(values, 0);
  float sum = 0;
  for (float v : values) sum += std::abs(v);
  const float volume = sum / float(kValues);
  // The comparison is strict, so a mean of exactly 0.05 starts nothing. Without a first sound the
  // second never starts either.
  if (volume > kLoud && first) {
    if (!first->IsPlaying()) first->Play();
    // Asked again after Play, so the second sound follows only a first one that really runs.
    if (second && first->IsPlaying() && !second->IsPlaying()) second->Play();
  }
  return volume;
}

void voice3_rec::Awake() { own_ = GetComponent<AudioSourceComponent>(); }

void voice3_rec::Update() {
  volume = LoudnessReaction::React(own_.get(), Bul_source.get(), Bul_source2.get());
}

void voice4_rec::OnGUI() {
  const AudioSourceComponent* own = source();
  volume = LoudnessReaction::React(own, Bul_source.get(), Bul_source2.get());
  time_s = std::to_string(own ? own->TimeSamples() : 0) + " " + std::to_string(volume);
}

}  // namespace fh
