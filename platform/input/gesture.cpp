// Gesture record operations and the picking order shared with the service.
#include "platform/input/gesture.h"

#include "platform/input/detail/gesture_hooks.h"

namespace fh {

// There is no default case, so a value outside the enum falls through to "unknown". The views
// point at string literals and stay valid.
std::string_view ToString(GestureEvent event) {
  switch (event) {
    case GestureEvent::TouchStart:
      return "touch start";
    case GestureEvent::TouchDown:
      return "touch down";
    case GestureEvent::DragStart:
      return "drag start";
    case GestureEvent::Drag:
      return "drag";
    case GestureEvent::DragEnd:
      return "drag end";
    case GestureEvent::TouchUp:
      return "touch up";
    case GestureEvent::SimpleTap:
      return "simple tap";
    case GestureEvent::PinchIn:
      return "pinch in";
    case GestureEvent::PinchOut:
      return "pinch out";
    case GestureEvent::Twist:
      return "twist";
  }
  return "unknown";
}

// Locking holds the hooks alive for the whole call, even if the projector callback drops the
// service's own reference.
Vec3 Gesture::WorldPoint(float depth, CameraId camera) const {
  if (auto h = hooks.lock()) return h->Project(position, depth, camera);
  return {position.x, position.y, depth};
}

PickResult Gesture::PickNow() const {
  if (auto h = hooks.lock()) return h->Pick(position);
  return {};
}

namespace detail {

PickResult GestureHooks::Pick(Vec2 screen) const {
  if (!picker) return {};
  // No touch cameras means a single pick through the main camera. With cameras 5 and 2 listed, 2
  // is asked only when 5 returns object id 0; an id without a live reference still counts as a
  // hit.
  if (touchCameras.empty()) return picker(screen, kMainCamera, pickableLayers);
  for (CameraId camera : touchCameras) {
    if (PickResult hit = picker(screen, camera, pickableLayers)) return hit;
  }
  return {};
}

Vec3 GestureHooks::Project(Vec2 screen, float depth, CameraId camera) const {
  // Without a projector (input used on its own) screen pixels are world units.
  if (!projector) return {screen.x, screen.y, depth};
  // The touch cameras play no part here, so a caller wanting the view that made the pick must name
  // that camera.
  return projector(screen, depth, camera);
}

}  // namespace detail
}  // namespace fh
