// SdlMicrophone: the system's capture devices through SDL2 audio capture (see microphone.h).
//
// Devices are listed by SDL's names for them. A recording opens the named device as mono float at
// the clip's rate (SDL converts whatever the hardware gives); SDL's capture thread writes into the
// recording. A device whose name SDL no longer lists counts as gone.
#pragma once

#include <memory>

#include "platform/audio/microphone.h"

namespace fh {

/// Null (logged) when SDL's audio cannot start.
std::unique_ptr<MicrophoneBackend> CreateSdlMicrophone();

}  // namespace fh
