// BackgroundSoundPause: silences the app while it is in the background. When the window is
// minimized (the pause flag) or loses focus, the audio listener pauses, so music and sounds stop
// where they are; when the app is both unpaused and focused again they go on from there.
//
// Put it on an object that lives for the whole run (the first scene's persistent objects). It acts
// only on the engine's pause and focus relays, and leaves the listener alone until the first one
// arrives, so a run that never goes to the background (headless) is not touched.
#pragma once

#include "platform/core/component.h"

namespace Vantor {

class BackgroundSoundPause : public fh::Component {
  FH_COMPONENT(BackgroundSoundPause, fh::Component)
 public:
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void Apply();
  bool paused_ = false;
  bool focused_ = true;
};

}  // namespace Vantor
