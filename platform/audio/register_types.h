// The audio library's component types, registered so that scene files can name them.
#pragma once

namespace fh {

/// Registers AudioSource. Safe to call more than once.
void RegisterAudioTypes();

}  // namespace fh
