/*
 * Runs the voice toy as a small state machine driven by button events, a delayed StopRec and
 * polling in Update. OnPointerDown starts the recorder, StopRec ends it, and Update detects the
 * end of playback or a lost recording. The flags block a new press until BreakSound or BackToIdle
 * has cleared them.
 */
#include "voice/mic_example.h"

#include "character/character.h"
#include "character/chareffect.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "voice/rectest.h"

namespace fh {

FH_DEFINE_TYPE(MIC_example)
void MIC_example::Reflect(TypeBuilder<MIC_example>& t) {
  t.field("sd", &MIC_example::sd)
      .field("_hearing", &MIC_example::_hearing)
      .field("_talking", &MIC_example::_talking)
      .field("_default", &MIC_example::_default)
      .field("Default", &MIC_example::Default)
      .field("REC", &MIC_example::REC)
      .field("effect", &MIC_example::effect)
      .field("AfterSpeak", &MIC_example::AfterSpeak)
      .op("OnPointerDown", &MIC_example::OnPointerDown)
      .op("OnPointerUp", &MIC_example::OnPointerUp)
      .op("StopRec", &MIC_example::StopRec)
      .op("BreakSound", &MIC_example::BreakSound);
}

void MIC_example::Awake() { source_ = GetComponent<AudioSourceComponent>(); }

// An empty animation name means no change; a missing character or animator is passed over.
void MIC_example::PlayOnCharacter(const Vantor::AnimationReference& state) {
  if (state.Animation.empty()) return;
  Character* c = Character::Instance();
  if (AnimatorComponent* a = c ? c->Animator() : nullptr) a->Play(state.Animation, state.Layer);
}

void MIC_example::OnPointerDown() {
  Character* c = Character::Instance();
  if (_rec || _isPlayed || (c && c->Speaking)) return;
  if (AudioSourceComponent* s = source_.get()) s->Stop();
  if (rectest* r = sd.get()) r->_rec = true;
  PlayOnCharacter(_hearing);
  REC.TransitionTo(kSnapshotTime);
  _rec = true;
  if (c) c->Speaking = true;
  _isPlayed = false;
}

void MIC_example::OnPointerUp() {
  if (!_rec) return;
  // Keeps a single StopRec pending: releases at 12.0 s and 12.3 s stop the recording once, at 12.9
  // s.
  CancelInvoke("StopRec");
  Invoke("StopRec", kStopDelay);
}

void MIC_example::StopRec() {
  if (rectest* r = sd.get()) r->_rec = false;
  PlayOnCharacter(_talking);
  Default.TransitionTo(kSnapshotTime);
  // Set before playback is heard, so a press in the gap is refused.
  _isPlayed = true;
  _rec = false;
}

void MIC_example::BreakSound() {
  PlayOnCharacter(_default);
  _isPlayed = false;
  if (Character* c = Character::Instance()) c->Speaking = false;
  if (chareffect* e = effect.get()) e->post();
  _played = false;
  // Raised last, so its handlers find the toy idle again.
  AfterSpeak.Invoke();
}

void MIC_example::BackToIdle() {
  Log::Warning("Voice toy: the recording was lost; the character is idle again");
  // A StopRec still pending would set `_isPlayed` with no playback to follow, and later presses
  // would be ignored.
  CancelInvoke("StopRec");
  if (rectest* r = sd.get()) r->_rec = false;
  PlayOnCharacter(_default);
  Default.TransitionTo(kSnapshotTime);
  _rec = false;
  _isPlayed = false;
  _played = false;
  if (Character* c = Character::Instance()) c->Speaking = false;
}

void MIC_example::Update() {
  if (rectest* r = sd.get(); r && r->_lost) {
    // Cleared first, so one loss is handled once.
    r->_lost = false;
    BackToIdle();
    return;
  }
  AudioSourceComponent* s = source_.get();
  const bool playing = s && s->IsPlaying();
  if (playing) _played = true;
  // Silence alone is not enough: the source is also silent before playback begins. BreakSound
  // clears `_played`, so it runs once per playback.
  if (!playing && _played) BreakSound();
}

}  // namespace fh
