/*
 * Remembers the latest pause and focus flags and recomputes the listener's state from both on each
 * change, so the two relays may arrive in either order.
 */
#include "framework/lifecycle/background_sound_pause.h"

#include "platform/audio/audio.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(BackgroundSoundPause)
void BackgroundSoundPause::Reflect(fh::TypeBuilder<BackgroundSoundPause>&) {}

void BackgroundSoundPause::OnApplicationPause(bool paused) {
  paused_ = paused;
  Apply();
}

void BackgroundSoundPause::OnApplicationFocus(bool focused) {
  focused_ = focused;
  Apply();
}

void BackgroundSoundPause::Apply() { fh::AudioListener::setPause(paused_ || !focused_); }

}  // namespace Vantor
