// ToolkitCamera: the 2D toolkit's view of a Camera on the same object, as the world rectangle it
// shows ("screen extents").
//
// ScreenExtents() is centred on the camera: 2 x orthographicSize high and that times the camera's
// aspect (pixel width over pixel height) wide, in world units. Without a Camera on its object it
// answers an empty rectangle at the object's position.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace fh {

class Camera;

class ToolkitCamera : public Component {
  FH_COMPONENT(ToolkitCamera, Component)
 public:
  /// The world rectangle it shows: x, y the lower-left corner; width and height in world units.
  Rect ScreenExtents() const;
  Camera* camera() const;
};

}  // namespace fh
