/*
 * Registration rests on the side effects of calling StaticType on each component class in turn.
 */
#include "platform/audio/register_types.h"

#include "platform/audio/audio_chorus_filter.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/microphone_input.h"

namespace fh {

void RegisterAudioTypes() {
  AudioSourceComponent::StaticType();
  AudioChorusFilter::StaticType();
  MicrophoneInput::StaticType();
}

}  // namespace fh
