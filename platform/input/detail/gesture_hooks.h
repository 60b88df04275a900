// What a gesture needs from its service to answer WorldPoint and PickNow. Shared by the service
// and every gesture it raised (weakly), so the callbacks can change without touching old records.
#pragma once

#include <vector>

#include "platform/input/gesture.h"

namespace fh::detail {

struct GestureHooks {
  Picker picker;
  Projector projector;
  /// Tried in order; the first camera whose pick finds something wins. Empty = the main camera.
  std::vector<CameraId> touchCameras;
  uint32_t pickableLayers = 0xFFFFFFFFu;

  PickResult Pick(Vec2 screen) const;
  Vec3 Project(Vec2 screen, float depth, CameraId camera) const;
};

}  // namespace fh::detail
