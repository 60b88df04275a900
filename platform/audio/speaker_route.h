// Where sound plays: the loudspeaker rather than a phone's earpiece.
//
// ForceToSpeaker() asks the platform to play through the loudspeaker even while the microphone is
// recording (a phone otherwise routes to its earpiece then). Desktops and Android have one route,
// so there it does nothing.
#pragma once

namespace fh {

struct iPhoneSpeaker {
  static void ForceToSpeaker();
};

}  // namespace fh
