#include "voice/loudness.h"

#include "platform/audio/microphone_input.h"
#include "platform/audio/speaker_route.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"

namespace fh {

FH_DEFINE_TYPE(loudness)
void loudness::Reflect(TypeBuilder<loudness>& t) { t.field("Micc", &loudness::Micc); }

void loudness::Update() {
  const MicrophoneInput* mic = Micc.get();
  const float level = mic ? mic->Level() : 0.0f;
  transform().setLocalScale({0.15f + 20.0f * level, 0.5f, 1.0f});
}

FH_DEFINE_TYPE(bar)
void bar::Reflect(TypeBuilder<bar>& t) { t.field("Micc", &bar::Micc); }

void bar::Update() {
  const MicrophoneInput* mic = Micc.get();
  const float peak = mic ? mic->ppos : 0.0f;
  transform().setLocalScale({peak / MicrophoneInput::kPeakScale + 0.15f, 0.5f, 1.0f});
}

FH_DEFINE_TYPE(audioroute)
void audioroute::Reflect(TypeBuilder<audioroute>&) {}

void audioroute::Start() { iPhoneSpeaker::ForceToSpeaker(); }

}  // namespace fh
