/*
 * Drives two bars from the microphone by rescaling their objects each frame, and requests the
 * loudspeaker once at start.
 */
#include "voice/loudness.h"

#include "platform/audio/microphone_input.h"
#include "platform/audio/speaker_route.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"

namespace fh {

FH_DEFINE_TYPE(MicLevelBar)
void MicLevelBar::Reflect(TypeBuilder<MicLevelBar>& t) { t.field("Micc", &MicLevelBar::Micc); }

void MicLevelBar::Update() {
  const MicrophoneInput* mic = Micc.get();
  // Without a microphone the width rests at 0.15. A level of 0.25 gives 0.15 + 5 = 5.15.
  const float level = mic ? mic->Level() : 0.0f;
  transform().setLocalScale({0.15f + 20.0f * level, 0.5f, 1.0f});
}

FH_DEFINE_TYPE(MicPeakBar)
void MicPeakBar::Reflect(TypeBuilder<MicPeakBar>& t) { t.field("Micc", &MicPeakBar::Micc); }

void MicPeakBar::Update() {
  const MicrophoneInput* mic = Micc.get();
  const float peak = mic ? mic->ppos : 0.0f;
  // A peak of half kPeakScale gives 0.5 + 0.15 = 0.65.
  transform().setLocalScale({peak / MicrophoneInput::kPeakScale + 0.15f, 0.5f, 1.0f});
}

FH_DEFINE_TYPE(LoudspeakerRoute)
void LoudspeakerRoute::Reflect(TypeBuilder<LoudspeakerRoute>&) {}

void LoudspeakerRoute::Start() { iPhoneSpeaker::ForceToSpeaker(); }

}  // namespace fh
