/*
 * Drives the lips, an effect sound and the voice's volume or pitch from audio spectra, frame by
 * frame. One audio source on this object serves both the effect clip and the closing clip; _post
 * marks that the closing clip holds it, set by post() and cleared by Update once the source falls
 * silent. While it is set, Update changes neither that source's clip nor its volume.
 */
#include "character/character_voice_effect.h"

#include <algorithm>
#include <cmath>

#include "character/character.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"

namespace fh {

FH_DEFINE_TYPE(CharacterVoiceEffect)
void CharacterVoiceEffect::Reflect(TypeBuilder<CharacterVoiceEffect>& t) {
  t.field("_pitch", &CharacterVoiceEffect::_pitch)
      .field("_effect", &CharacterVoiceEffect::_effect)
      .field("_postEffect", &CharacterVoiceEffect::_postEffect)
      .field("_char", &CharacterVoiceEffect::_char)
      .field("_gateSens", &CharacterVoiceEffect::_gateSens)
      .field("_useAbsForAvereage", &CharacterVoiceEffect::_useAbsForAvereage)
      .field("_swapStreamsForGate", &CharacterVoiceEffect::_swapStreamsForGate)
      .field("_pitchSHifter", &CharacterVoiceEffect::_pitchSHifter)
      .field("_pitchOffset", &CharacterVoiceEffect::_pitchOffset)
      .field("_maxPitch", &CharacterVoiceEffect::_maxPitch)
      .field("_minPitch", &CharacterVoiceEffect::_minPitch)
      .field("_useEffectForPitchShifterGate", &CharacterVoiceEffect::_useEffectForPitchShifterGate)
      .field("_postLoud", &CharacterVoiceEffect::_postLoud)
      .field("_lipsSprite", &CharacterVoiceEffect::_lipsSprite)
      .field("_rotateInstead", &CharacterVoiceEffect::_rotateInstead)
      .field("_particle", &CharacterVoiceEffect::_particle)
      .field("_postAnimation", &CharacterVoiceEffect::_postAnimation)
      .op("post", &CharacterVoiceEffect::post);
}

void CharacterVoiceEffect::Awake() { own_ = GetComponent<AudioSourceComponent>(); }

// Refills bins_ on every call, so only the returned sum outlives the next call. Bins 0 and 63 are
// left out.
float CharacterVoiceEffect::BandSum(const AudioSourceComponent& source, bool absolute) {
  source.GetSpectrumData(bins_, 0);
  float sum = 0;
  for (int i = 1; i < 63; ++i) sum += absolute ? std::abs(bins_[i]) : bins_[i];
  return sum;
}

void CharacterVoiceEffect::Update() {
  AudioSourceComponent* voice = _char.get();
  AudioSourceComponent* own = own_.get();
  const bool speaking = voice && voice->IsPlaying();

  if (Transform* lips = _lipsSprite.get(); lips && speaking) {
    // A sum of 0.05 gives 0.47 and is used as it is; 0.08 gives 0.75 and snaps to 1, and 0.01
    // gives 0.09 and snaps to 0.1.
    float a = BandSum(*voice, false) * 600.0f / 64.0f;
    if (a < 0.2f) a = 0.1f;
    if (a > 0.7f) a = 1.0f;
    if (_rotateInstead) {
      lips->setLocalEulerAngles({0, 0, -25.0f * a});
    } else {
      const Vec3 s = lips->localScale();
      lips->setLocalScale({s.x, s.y + (a - s.y) * 0.8f, s.z});
    }
    if (ParticleSystem* p = _particle.get()) p->SetEmissionRate(a < 0.4f ? 0.0f : 30.0f * a);
  }

  // Tested before the speaking branch so that _effect can take the source back in the same frame
  // in which the closing clip is found ended.
  if (_post && own && !own->IsPlaying()) _post = false;

  if (speaking) {
    // A pitch from data that is not positive is left out rather than asserted every frame.
    if (_pitch > 0 && std::isfinite(_pitch)) voice->SetPitch(_pitch);
    if (_effect && own) {
      if (own->Clip() != _effect && !_post) {
        own->Stop();
        own->SetClip(_effect);
      }
      if (!own->IsPlaying()) own->Play();
    }
    if (_gateSens > 0) {
      AudioSourceComponent* measured = _swapStreamsForGate ? own : voice;
      // A sum of 0.32 gives g = 0.5. With _gateSens 1 that is volume 0.5, and with k = 0.5 and
      // _pitchOffset 1 a pitch of 1.25.
      const float g = measured ? BandSum(*measured, _useAbsForAvereage) * 100.0f / 64.0f : 0.0f;
      if (_swapStreamsForGate) {
        voice->SetVolume(g * _gateSens);
      } else if (own && !_post) {
        own->SetVolume(g * _gateSens);
      }
      if (_pitchSHifter) {
        const float k = _useEffectForPitchShifterGate ? 0.25f : 0.5f;
        // Lower bound first, then the upper, as a pair of plain comparisons would do.
        float p = _pitchOffset + g * _gateSens * k;
        if (p < _minPitch) p = _minPitch;
        // Tested last, so _maxPitch wins if the two bounds cross. The result replaces the _pitch
        // set earlier in this frame.
        if (p > _maxPitch) p = _maxPitch;
        if (p > 0 && std::isfinite(p)) voice->SetPitch(p);
      }
    }
  }

  // With a _postEffect the source is left running, since post() may have started the closing clip
  // on it.
  if (!speaking && !_postEffect && own) own->Stop();
}

void CharacterVoiceEffect::post() {
  AudioSourceComponent* own = own_.get();
  if (!_postEffect || !own) return;
  own->SetClip(_postEffect);
  own->Play();
  _post = true;
  own->SetVolume(_postLoud);
  if (!_postAnimation.Animation.empty()) {
    if (Character* c = Character::Instance()) {
      // Goes to the animator directly, so unlike Character::PlayAnimation it neither resets the
      // character first nor is dropped while Speaking.
      if (AnimatorComponent* a = c->Animator()) a->Play(_postAnimation.Animation, _postAnimation.Layer);
    }
  }
}

}  // namespace fh
