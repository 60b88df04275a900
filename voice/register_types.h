// Registers the voice toy's component types (the recorder and its controller, the pitch analysis,
// the chorus toggles, the sound toys, the level bar) so that scene files can name them.
#pragma once

namespace fh {

void RegisterVoiceTypes();

}  // namespace fh
