/*
 * Leads the toy from listening through playback back to idle, sharing the recorder's flag and
 * watching its own source. A press opens the cycle, a release schedules StopRec, and Update closes
 * it through BreakSound once playback has been seen and has ended; a lost recording goes through
 * BackToIdle instead. Presses are refused while the character's Speaking flag is set, so both ways
 * out clear it.
 */
#include "voice/voice_toy_controller.h"

#include "character/character.h"
#include "character/character_voice_effect.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "voice/voice_recorder.h"

namespace fh {

FH_DEFINE_TYPE(VoiceToyController)
void VoiceToyController::Reflect(TypeBuilder<VoiceToyController>& t) {
  t.field("sd", &VoiceToyController::sd)
      .field("_hearing", &VoiceToyController::_hearing)
      .field("_talking", &VoiceToyController::_talking)
      .field("_default", &VoiceToyController::_default)
      .field("Default", &VoiceToyController::Default)
      .field("REC", &VoiceToyController::REC)
      .field("effect", &VoiceToyController::effect)
      .field("AfterSpeak", &VoiceToyController::AfterSpeak)
      .op("OnPointerDown", &VoiceToyController::OnPointerDown)
      .op("OnPointerUp", &VoiceToyController::OnPointerUp)
      .op("StopRec", &VoiceToyController::StopRec)
      .op("BreakSound", &VoiceToyController::BreakSound);
}

void VoiceToyController::Awake() { source_ = GetComponent<AudioSourceComponent>(); }

// An empty animation name means the character keeps its state; a missing character or animator is
// passed over.
void VoiceToyController::PlayOnCharacter(const Vantor::AnimationReference& state) {
  if (state.Animation.empty()) return;
  Character* c = Character::Instance();
  if (AnimatorComponent* a = c ? c->Animator() : nullptr) a->Play(state.Animation, state.Layer);
}

void VoiceToyController::OnPointerDown() {
  Character* c = Character::Instance();
  // Must come before the Speaking test: the running recording has set Speaking itself, and a
  // second press would otherwise clear the recorder's flag and cut it short.
  if (_rec) return;
  if (_isPlayed || (c && c->Speaking)) {
    // A press-to-record button has already asked the recorder; the refused press takes that back
    // before the recorder's next frame, so nothing records over the playback.
    if (VoiceRecorder* r = sd.get()) r->_rec = false;
    return;
  }
  if (AudioSourceComponent* s = source_.get()) s->Stop();
  if (VoiceRecorder* r = sd.get()) r->_rec = true;
  PlayOnCharacter(_hearing);
  REC.TransitionTo(kSnapshotTime);
  _rec = true;
  if (c) c->Speaking = true;
  _isPlayed = false;
}

void VoiceToyController::OnPointerUp() {
  if (!_rec) return;
  // The recording goes on until StopRec, even where the button has already let go of the recorder.
  if (VoiceRecorder* r = sd.get()) r->_rec = true;
  // Replaces a call still waiting: with releases at 0 s and 0.4 s, StopRec runs once, at 1.0 s.
  CancelInvoke("StopRec");
  Invoke("StopRec", kStopDelay);
}

void VoiceToyController::StopRec() {
  if (VoiceRecorder* r = sd.get()) r->_rec = false;
  PlayOnCharacter(_talking);
  Default.TransitionTo(kSnapshotTime);
  // Set before the recorder has cut and begun to play, so a press in that gap is refused as well.
  _isPlayed = true;
  _rec = false;
}

// Clearing `_played` keeps Update from coming here again on the next silent frame. The listeners
// run last, when the flags already allow a new press.
void VoiceToyController::BreakSound() {
  PlayOnCharacter(_default);
  _isPlayed = false;
  if (Character* c = Character::Instance()) c->Speaking = false;
  if (CharacterVoiceEffect* e = effect.get()) e->post();
  _played = false;
  AfterSpeak.Invoke();
}

void VoiceToyController::BackToIdle() {
  Log::Warning("Voice toy: the recording was lost; the character is idle again");
  // A StopRec still waiting would set `_isPlayed` after the reset, and with no playback to end it,
  // later presses would be refused.
  CancelInvoke("StopRec");
  if (VoiceRecorder* r = sd.get()) r->_rec = false;
  PlayOnCharacter(_default);
  Default.TransitionTo(kSnapshotTime);
  _rec = false;
  _isPlayed = false;
  _played = false;
  if (Character* c = Character::Instance()) c->Speaking = false;
}

void VoiceToyController::Update() {
  if (VoiceRecorder* r = sd.get(); r && r->_lost) {
    r->_lost = false;
    BackToIdle();
    return;
  }
  AudioSourceComponent* s = source_.get();
  const bool playing = s && s->IsPlaying();
  if (playing) _played = true;
  // Silence ends the cycle only after sound: between StopRec and the start of playback `_played`
  // is still false, so those frames are skipped.
  if (!playing && _played) BreakSound();
}

}  // namespace fh
