// chareffect: the character's voice effects while its voice (the recording played back) sounds.
//
// On the object with the effect's own AudioSource (not looping: the effect clip is started again
// each time it ends, so the closing clip can take the same source). Each frame:
//   lips      while `_char` plays: A = (sum of bins 1..62 of its 64-bin spectrum) x 600 / 64, held
//             at 0.1 below 0.2 and opened to 1 above 0.7. The lips (`_lipsSprite`) turn to -25 x A
//             degrees about z with `_rotateInstead`, else their local y scale moves 80% of the way
//             to A; `_particle` emits 30 x A per second from A = 0.4 up, none below.
//   effect    while `_char` plays: its pitch is `_pitch`; the own source plays `_effect` (replacing
//             another clip unless the closing clip sounds). With `_gateSens` > 0 a gate level
//             G = (sum of bins 1..62 of the 64-bin spectrum of `_char`, or of the own source with
//             `_swapStreamsForGate`) x 100 / 64 sets a volume: the voice's (G x _gateSens) with
//             `_swapStreamsForGate`, else the own source's (not while the closing clip sounds).
//             With `_pitchSHifter` the voice's pitch becomes _pitchOffset + G x _gateSens x k
//             (k = 0.25 with `_useEffectForPitchShifterGate`, else 0.5), kept in [_minPitch, _maxPitch].
//   end       when `_char` is silent and there is no `_postEffect`, the own source stops.
// post() (the voice toy calls it when the character has spoken): the own source plays
// `_postEffect` once at volume `_postLoud` and the character plays `_postAnimation`; without a
// `_postEffect` nothing happens. `_post` is true until that clip has ended.
#pragma once

#include <array>
#include <memory>

#include "framework/util/animation_reference.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class AudioSourceComponent;
class ParticleSystem;

class CharacterVoiceEffect : public Component {
  FH_COMPONENT_NAMED(CharacterVoiceEffect, Component, "chareffect")
 public:
  float _pitch = 1;
  std::shared_ptr<AudioClip> _effect;
  std::shared_ptr<AudioClip> _postEffect;
  Ref<AudioSourceComponent> _char;
  float _gateSens = 0;
  bool _useAbsForAvereage = false;
  bool _swapStreamsForGate = false;
  bool _pitchSHifter = false;
  float _pitchOffset = 1;
  float _maxPitch = 1.5f;
  float _minPitch = 0.9f;
  bool _useEffectForPitchShifterGate = false;
  float _postLoud = 1;
  Ref<Transform> _lipsSprite;
  bool _rotateInstead = false;
  Ref<ParticleSystem> _particle;
  Vantor::AnimationReference _postAnimation;
  bool _post = false;

  void post();

  void Awake() override;
  void Update() override;

 private:
  // Sum of bins 1..62 of a 64-bin spectrum (absolute values when asked).
  float BandSum(const AudioSourceComponent& source, bool absolute);

  Ref<AudioSourceComponent> own_;
  std::array<float, 64> bins_{};
};

}  // namespace fh
