/*
 * Copies the microphone's level and scaled peak at each update; a peak of 0.5 gives ppos 75000.
 */
#include "platform/audio/microphone_input.h"

#include "platform/audio/microphone.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(MicrophoneInput)
void MicrophoneInput::Reflect(TypeBuilder<MicrophoneInput>&) {}

void MicrophoneInput::Update() {
  MicLoudness = Microphone::Level();
  ppos = Microphone::Peak() * kPeakScale;
}

}  // namespace fh
