// ToolkitCamera: screen extents of an orthographic camera.

#include "platform/render/toolkit_camera.h"

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace fh {

// Works out the world rectangle an orthographic camera shows, looking up the object's Camera
// afresh at each call.
FH_DEFINE_TYPE(ToolkitCamera)

void ToolkitCamera::Reflect(TypeBuilder<ToolkitCamera>&) {}

Camera* ToolkitCamera::camera() const { return GetComponent<Camera>(); }

Rect ToolkitCamera::ScreenExtents() const {
  const Vec3 p = transform().position();
  const Camera* c = camera();
  if (!c) return {p.x, p.y, 0, 0};
  // orthographicSize is half the height: 5 at aspect 1.5 gives 10 high and 15 wide.
  const float h = 2 * c->orthographicSize, w = h * c->aspect();
  return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace fh
