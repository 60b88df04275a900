// VoiceFixture: the shipped dress-up scene with a file microphone that speaks what the test says,
// and the toy's parts at hand.
#pragma once

#include <vector>

#include "character/character.h"
#include "platform/audio/audio_mixer.h"
#include "tests/scenes/shipped_scene.h"
#include "tests/support/temp_dir.h"
#include "voice/voice_recorder.h"
#include "voice/voice_toy_controller.h"

namespace fh::test {

/// `seconds` of a sine of `hz` at 48 kHz (amplitude 0.5), then `silence` seconds of nothing.
std::vector<float> Speech(double hz, double seconds, double silence = 1.0);

class VoiceFixture : public ShippedScene {
 protected:
  /// Makes `speech` the only microphone (from a folder outside the data folder).
  void Speak(const std::vector<float>& speech);
  /// Opens the dress-up room (after Speak, or with no microphone).
  void OpenRoom();

  void Press();
  void Release();
  /// Press, hold for `seconds`, release.
  void Say(double seconds);
  /// Steps until the character has spoken and the toy is idle again; false after `seconds`.
  bool UntilIdle(double seconds = 8);

  VoiceToyController& toy();
  VoiceRecorder& recorder();
  Character& character();
  bool ButtonOn();
  float BigPitch();
  /// The clip the voice plays (or played last).
  std::shared_ptr<AudioClip> VoiceClip();

  TempDir sounds;
  int spoken = 0;
};

}  // namespace fh::test
