#include "voice/register_types.h"

#include "voice/chorus_toggle.h"
#include "voice/loudness.h"
#include "voice/loudness_reaction.h"
#include "voice/mic_disabler.h"
#include "voice/mic_example.h"
#include "voice/pitch_control.h"
#include "voice/press_to_record.h"
#include "voice/rectest.h"
#include "voice/sound_toys.h"

namespace fh {

void RegisterVoiceTypes() {
  rectest::StaticType();
  PitchControl::StaticType();
  MIC_example::StaticType();
  MicDisabler::StaticType();
  loudness::StaticType();
  bar::StaticType();
  audioroute::StaticType();
  Flanger::StaticType();
  Flanger_rec::StaticType();
  Voice2::StaticType();
  Voice2_rec::StaticType();
  voice4::StaticType();
  voice4_rec::StaticType();
  Voice3::StaticType();
  ref_voice_play::StaticType();
  voice3_rec::StaticType();
  easy::StaticType();
}

}  // namespace fh
