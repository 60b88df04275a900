// Time: the frame clock the engine advances, read by components.
//
// All values are in seconds. `time` and `deltaTime` are game time: scaled by `timeScale` (0 freezes
// game time, tweens, animators and WaitForSeconds). Inside FixedUpdate, `deltaTime` reads the fixed
// step. `realtimeSinceStartup` and `unscaledDeltaTime` ignore the scale. Headless runs drive the
// clock frame by frame; nothing reads the wall clock here (that is fh::Clock).
#pragma once

namespace fh {

struct Time {
  static inline double time = 0;
  static inline float deltaTime = 0;
  static inline double unscaledTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline double realtimeSinceStartup = 0;
  static inline double fixedTime = 0;
  /// The fixed step, 0.02 s by default.
  static inline float fixedDeltaTime = 0.02f;
  /// A frame longer than this counts as this long for game time (avoids a spiral of fixed steps).
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline float timeScale = 1;
  static inline long long frameCount = 0;
  static inline bool inFixedTimeStep = false;
  /// Read by the app's window loop: frames per second it aims for (-1: as fast as vsync allows).
  static inline int targetFrameRate = 60;
  /// Read by the app's window loop: 0 = no vertical sync, 1 = every vertical blank.
  static inline int vSyncCount = 1;

  /// Back to the start of a run (used by a new Engine).
  static void Reset();
};

}  // namespace fh
