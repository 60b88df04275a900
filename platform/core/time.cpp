/*
 * Sets every shared static clock field back to its header initializer, so new fields or defaults
 * must be repeated here.
 */
#include "platform/core/time.h"

namespace fh {

void Time::Reset() {
  time = 0;
  deltaTime = 0;
  unscaledTime = 0;
  unscaledDeltaTime = 0;
  realtimeSinceStartup = 0;
  fixedTime = 0;
  fixedDeltaTime = 0.02f;
  maximumDeltaTime = 1.0f / 3.0f;
  timeScale = 1;
  frameCount = 0;
  inFixedTimeStep = false;
  targetFrameRate = 60;
  vSyncCount = 1;
}

}  // namespace fh
