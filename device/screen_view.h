// ScreenView: the rectangle of world space that a 2D camera shows, as the screen-adaptation
// components measure it.
//
// With a ToolkitCamera on the camera's object the view is that toolkit's screen extents; without
// one it comes from the orthographic size: height 2 x size, width 2 x size / screen height in
// pixels x the camera's pixel width. Both follow the window, so a component that measures again
// after a resize sees the new shape.
#pragma once

#include "platform/core/math.h"

namespace fh {

class Camera;

struct ScreenView {
  float width = 0;       ///< world units
  float halfHeight = 0;  ///< world units
};

/// The view of `camera`; an empty view when there is none.
ScreenView ViewOf(const Camera* camera);

}  // namespace fh
