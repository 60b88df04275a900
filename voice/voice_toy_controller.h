// MIC_example: the voice toy's controller. The microphone button's press and release (the
// press-to-record button's Pressed and Released, easy, on the recorder's object) come here; it
// drives the character, the mixer snapshots and the recorder, and sees the playback end. The button
// writes the recorder's flag itself a moment before; the controller keeps it for its own cycle: a
// refused press clears it, and after a release it stays set until StopRec.
//
//   {"type": "MIC_example", "sd": "Recorder", "_hearing": {...}, "_talking": {...}, "_default": {...},
//    "Default": "Mixers/Voice:Default", "REC": "Mixers/Voice:REC", "effect": "Effects",
//    "AfterSpeak": [...]}                       on the voice object, beside its AudioSource
//
// The cycle (flags `_rec`, `_isPlayed`, `_played`; the recorder's `_rec`; Character.Speaking):
//   press       ignored while recording, while a playback is pending or running, or while the
//               character speaks. Else: the own source stops, the recorder starts, the character
//               plays `_hearing` (when set), the mix moves to REC in 0.2 s, `_rec` and Speaking
//               are set.
//   release     while recording: StopRec is (re)scheduled 0.6 s later; the recording goes on.
//   StopRec     the recorder stops (it cuts and plays on its next frame), the character plays
//               `_talking`, the mix moves to Default in 0.2 s, `_isPlayed` is set, `_rec` cleared.
//   playback    `_played` is set while the own source plays.
//   BreakSound  in the first frame the own source is silent after playing: the character plays
//               `_default`, Speaking is cleared, the effect's post() runs, `AfterSpeak` is raised.
// The recorder's `Target` must be this object's source, or the cycle never closes.
//
// A recording the recorder lost (the microphone went away, or there was none) brings the toy back
// to idle the same way, without post() and AfterSpeak, and logs it.
#pragma once

#include "framework/util/animation_reference.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"

namespace fh {

class AudioSourceComponent;
class CharacterVoiceEffect;
class VoiceRecorder;

class VoiceToyController : public Component {
  FH_COMPONENT_NAMED(VoiceToyController, Component, "MIC_example")
 public:
  static constexpr float kStopDelay = 0.6f;
  static constexpr float kSnapshotTime = 0.2f;

  Ref<VoiceRecorder> sd;
  Vantor::AnimationReference _hearing;
  Vantor::AnimationReference _talking;
  Vantor::AnimationReference _default;
  AudioMixerSnapshot Default;
  AudioMixerSnapshot REC;
  bool _isPlayed = false;
  bool _rec = false;
  Ref<CharacterVoiceEffect> effect;
  bool _played = false;
  EventList AfterSpeak;

  void OnPointerDown();
  void OnPointerUp();
  void StopRec();
  void BreakSound();

  void Awake() override;
  void Update() override;

 private:
  void PlayOnCharacter(const Vantor::AnimationReference& state);
  void BackToIdle();

  Ref<AudioSourceComponent> source_;
};

}  // namespace fh
