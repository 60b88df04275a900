#include "platform/audio/speaker_route.h"

namespace fh {

// The only route on the platforms we build for; a phone back end would set its session here.
void iPhoneSpeaker::ForceToSpeaker() {}

}  // namespace fh
