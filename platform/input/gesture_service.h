// GestureService: turns raw finger input into touch gestures and raises them to subscribers.
//
// Each frame the window (or a script) feeds raw input — FingerDown / FingerMove / FingerUp with the
// back end's finger id and a pixel position (bottom-left origin; the mouse is fed as id 0) — and
// then calls Dispatch(now) once. Dispatch works through the input in arrival order and raises:
//
//   touch start   when a finger goes down (its object is picked here, through the picker)
//   drag start    once, when the finger is farther than the drag threshold from where it went down
//   drag          each frame a dragging finger moved (also on the frame of its drag start)
//   touch down    every frame the finger is held, starting with the frame of its touch start;
//                 a finger that goes down and up within one frame gets no touch down
//   drag end      when a dragging finger lifts, always just before its touch up
//   touch up      when the finger lifts
//   simple tap    right after touch up, when the touch lasted at most `tapMaxTime`, never went
//                 farther than `tapMaxDistance` from its start and did not become a drag
//   pinch in/out  each frame the distance between the two lowest-index fingers changed
//   twist         each frame the line between those two fingers turned
//
// Per frame, the held fingers are handled in index order (drag start, drag, touch down), then the
// two-finger events. Several moves of one finger within a frame count as one move to the last point.
//
// Distances in the settings are pixels at 160 dpi and are scaled by the screen's dpi.
//
// Multi-touch off (the default): while a finger is held, other fingers are ignored until they lift,
// even if the first one lifts meanwhile. Switching it off leaves fingers already counted alone.
// Service off: nothing is raised; fingers held at the moment it is switched off are forgotten
// without a touch up, and fingers that went down while it was off are ignored until they lift.
//
// Subscribers of an event are called in subscription order. A handler subscribed during a dispatch
// is called from the next event on; a handler unsubscribed during a dispatch is never called again,
// not even later in the same event (its owner may be gone). A handler that throws is logged and the
// others still run. Dispatch must not be called from a handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/input/gesture.h"

namespace fh {

struct GestureSettings {
  /// Pixels at 160 dpi: a tap may stray at most this far from where it went down.
  float tapMaxDistance = 12;
  /// Seconds from touch start to touch up for a simple tap.
  float tapMaxTime = 0.5f;
  /// Pixels at 160 dpi a finger must move from its start before a drag begins.
  float dragThreshold = 15;
  /// The screen's dots per inch; 0 or less (unknown) counts as 160.
  float dpi = 160;
  bool multiTouch = false;
};

using GestureHandler = std::function<void(const Gesture&)>;
/// Returned by Subscribe; 0 is never a valid id.
using SubscriptionId = uint64_t;

class GestureService {
 public:
  explicit GestureService(const GestureSettings& settings = {});
  ~GestureService();
  GestureService(const GestureService&) = delete;
  GestureService& operator=(const GestureService&) = delete;

  // Settings. Threshold changes apply from the next Dispatch.
  const GestureSettings& settings() const { return settings_; }
  void setSettings(const GestureSettings& s);
  bool multiTouch() const { return settings_.multiTouch; }
  void setMultiTouch(bool on) { settings_.multiTouch = on; }
  /// Switches the whole service off and on (see the top of this header).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  // Picking. The touch cameras are tried in order at touch start; empty means the main camera.
  void setPicker(Picker picker);
  void setProjector(Projector projector);
  const std::vector<CameraId>& touchCameras() const;
  void ClearTouchCameras();
  void AddTouchCamera(CameraId camera);
  /// Bit n set = objects on layer n can be picked. All layers by default.
  uint32_t pickableLayers() const;
  void setPickableLayers(uint32_t mask);
  /// The object under a held finger right now; nothing when that finger is not held.
  PickResult PickNow(int finger) const;
  /// The object under a screen point right now, through the touch cameras.
  PickResult PickAt(Vec2 screen) const;

  // Raw input, queued until the next Dispatch. Ids are the back end's; any value is fine.
  void FingerDown(int64_t id, Vec2 position);
  void FingerMove(int64_t id, Vec2 position);
  void FingerUp(int64_t id, Vec2 position);
  /// Lifts at the last position fed for this finger.
  void FingerUp(int64_t id);

  /// Works through the queued input and raises this frame's events. `now` is in seconds on a clock
  /// that keeps running while the game is paused (tap durations are measured on it).
  void Dispatch(double now);

  SubscriptionId Subscribe(GestureEvent event, GestureHandler handler);
  /// Unknown or already removed ids are ignored.
  void Unsubscribe(SubscriptionId id);

  /// Fingers counted at the moment.
  int touchCount() const;

 private:
  struct Finger;
  struct RawInput;
  struct Subscriber;

  void HandleDown(const RawInput& in, double now);
  void HandleMove(const RawInput& in);
  void HandleUp(const RawInput& in, double now);
  void UpdateMotion(Finger& f);
  void UpdateTwoFingers();
  void Raise(GestureEvent event, const Gesture& g);
  Gesture MakeGesture(const Finger& f) const;
  Finger* FindById(int64_t id);
  int LowestFreeIndex() const;
  float Scaled(float pixelsAt160) const;
  void ForgetFingers();

  GestureSettings settings_;
  bool enabled_ = true;
  bool dispatching_ = false;
  std::shared_ptr<detail::GestureHooks> hooks_;
  std::vector<RawInput> queue_;
  std::vector<Finger> fingers_;          // counted fingers, sorted by index
  std::unordered_set<int64_t> ignored_;  // held, but not counted (see the top of this header)
  std::vector<std::shared_ptr<Subscriber>> subscribers_[kGestureEventCount];
  SubscriptionId nextSubscription_ = 1;
  bool needsCompaction_ = false;
};

}  // namespace fh
