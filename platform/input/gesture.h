// Gesture: the record that every touch event carries, and the small types around it.
//
// Screen positions are pixels with the origin at the BOTTOM-LEFT corner of the window, x to the
// right and y up (window back ends flip their top-left coordinates before feeding them in).
// Deltas are pixels since the previous frame. Angles are degrees, counter-clockwise positive.
//
// The picked object is a `PickResult`: the instance id of the scene object whose collider was under
// the finger when the touch began (0 = nothing), and a weak reference to that object when the
// picker knows it (the Input service's picker always does). Ids are unique for the run and never
// reused, so a gesture never keeps a destroyed object alive and a dead one simply resolves to
// nothing: `gesture.picked.gameObject()` is nullptr once the object is gone, and `Is(obj)` false.
//
// The two operations (`WorldPoint`, `PickNow`) go through the callbacks that the owner of the
// GestureService installed. A gesture copied and kept after its service is gone still answers:
// `PickNow` reports nothing and `WorldPoint` falls back to (x, y, depth).
#pragma once

#include <cstdint>
#include <functional>  // Required for: the picker and projector callbacks
#include <memory>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fh {

class GameObject;

/// Identifies a camera to the picker and projector callbacks; `kMainCamera` means "the scene's main
/// camera, whichever it is at the moment".
using CameraId = uint64_t;
inline constexpr CameraId kMainCamera = 0;

/// What the picker found under a screen point: a scene object's instance id, 0 for nothing.
struct PickResult {
  uint64_t object = 0;
  /// The picked scene object, weakly; empty when the picker gave only an id.
  Ref<GameObject> ref;

  /// Something was picked (it may have died since; see gameObject()).
  explicit operator bool() const { return object != 0; }
  /// The picked object while it lives; nullptr for nothing or a destroyed object.
  GameObject* gameObject() const { return ref.get(); }
  operator Ref<GameObject>() const { return ref; }
  /// True when `go` is the picked object and still alive.
  bool Is(const GameObject* go) const { return go != nullptr && ref.get() == go; }
  /// Two picks are the same when they name the same object id.
  friend bool operator==(const PickResult& a, const PickResult& b) { return a.object == b.object; }
};

/// The events of the gesture service, in the order they can occur for one finger.
enum class GestureEvent {
  TouchStart,  ///< once, the frame a finger goes down
  TouchDown,   ///< every frame a finger is held, starting with the frame of its touch start
  DragStart,   ///< the finger moved farther than the drag threshold from where it went down
  Drag,        ///< each frame a dragging finger moved
  DragEnd,     ///< the dragging finger lifted (raised just before its touch up)
  TouchUp,     ///< the finger lifted
  SimpleTap,   ///< after touch up: short, small and no drag
  PinchIn,     ///< two fingers came closer this frame
  PinchOut,    ///< two fingers moved apart this frame
  Twist,       ///< the line between two fingers turned this frame
};
inline constexpr int kGestureEventCount = 10;

/// "touch start", "touch down", ... (for log lines).
std::string_view ToString(GestureEvent event);

/// Finds the object under `screen` as seen by `camera`, among colliders on the layers in `layerMask`
/// (bit n = layer n). Installed by the owner of the scene (physics ray casts).
using Picker = std::function<PickResult(Vec2 screen, CameraId camera, uint32_t layerMask)>;
/// Turns a screen point into a world point at `depth` in front of `camera`.
using Projector = std::function<Vec3(Vec2 screen, float depth, CameraId camera)>;

namespace detail {
struct GestureHooks;
}

struct Gesture {
  /// 0 for the first finger (and the mouse), 1 for the second finger held at the same time, ...
  /// A finger keeps its index until it lifts; a new finger takes the lowest free index.
  int finger = 0;
  /// Picked at touch start (through the service's touch cameras and pickable layers).
  PickResult picked;
  /// Pixels, bottom-left origin. For pinch and twist: the midpoint of the two fingers.
  Vec2 position{0, 0};
  /// Pixels moved since the previous frame.
  Vec2 delta{0, 0};
  /// Where the finger went down (pixels).
  Vec2 startPosition{0, 0};
  /// Fingers held at the moment of the event, this one included (so touch up of the last is 1).
  int touchCount = 0;
  /// Pinch events: change of the distance between the two fingers this frame, in pixels, always
  /// positive (pinch in means they came closer by this much). 0 for other events.
  float pinchDelta = 0;
  /// Twist events: the turn of the line from the first finger to the second this frame, degrees,
  /// counter-clockwise positive, in (-180, 180]. 0 for other events.
  float twistAngle = 0;

  /// The gesture's position turned into a world point by `camera`, `depth` being the distance in
  /// front of that camera that its screen-to-world conversion takes.
  Vec3 WorldPoint(float depth, CameraId camera = kMainCamera) const;
  /// The object under the gesture's position right now (not the one picked at touch start).
  PickResult PickNow() const;

  std::weak_ptr<const detail::GestureHooks> hooks;  ///< set by the service
};

}  // namespace fh
