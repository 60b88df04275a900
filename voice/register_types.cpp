/*
 * Asks one voice component class after another for its static type, which makes the type known to
 * scene loading without creating a component. It has to run before a scene naming these types is
 * loaded, and a further type needs its own call here.
 */
#include "voice/register_types.h"

#include "voice/chorus_toggle.h"
#include "voice/loudness.h"
#include "voice/loudness_reaction.h"
#include "voice/mic_disabler.h"
#include "voice/pitch_control.h"
#include "voice/press_to_record.h"
#include "voice/sound_toys.h"
#include "voice/voice_recorder.h"
#include "voice/voice_toy_controller.h"

namespace fh {

void RegisterVoiceTypes() {
  VoiceRecorder::StaticType();
  PitchControl::StaticType();
  VoiceToyController::StaticType();
  MicDisabler::StaticType();
  MicLevelBar::StaticType();
  MicPeakBar::StaticType();
  LoudspeakerRoute::StaticType();
  Flanger::StaticType();
  RecordingFlanger::StaticType();
  Voice2::StaticType();
  RecordingVoice2::StaticType();
  Voice4::StaticType();
  ChorusLoudnessReaction::StaticType();
  Voice3::StaticType();
  PlaySoundOnTouch::StaticType();
  VoiceLoudnessReaction::StaticType();
  HoldToRecord::StaticType();
}

}  // namespace fh
