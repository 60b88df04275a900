/*
 * Feeds a GestureService by hand and compares the events it raises. A test makes finger calls,
 * then Frame() dispatches them with a time computed from a frame counter, so no test waits for a
 * real clock and thresholds can be hit exactly. GestureRecorder hears the events; Take() gives
 * those since the last call as text, while Last() and Count() look at the whole record. The
 * two-finger tests add a baseline frame, since pinch and twist are changes between frames.
 */
#include "platform/input/gesture_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"
#include "tests/platform/input/gesture_recorder.h"

namespace fh {
namespace {

using test::GestureRecorder;

constexpr double kFrame = 1.0 / 60.0;

// A service on a 60 fps clock, with one pickable object (id 7) in the box (0,0)-(100,100).
class GestureServiceTest : public ::testing::Test {
 protected:
  GestureServiceTest() {
    service.setPicker([](Vec2 p, CameraId, uint32_t) {
      // The edges belong to the box; an empty PickResult means that nothing was hit.
      return (p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100) ? PickResult{7} : PickResult{};
    });
  }
  // The first call dispatches time 0 and the next 1/60 s, so frame 30 falls on 0.5 s, the tap
  // limit.
  void Frame() { service.Dispatch(double(frame++) * kFrame); }

  GestureService service{GestureSettings{.tapMaxDistance = 10, .tapMaxTime = 0.5f, .dragThreshold = 20}};
  // Declared after service because it subscribes while being built. It therefore hears an event
  // before the handlers that a test adds later.
  GestureRecorder rec{service};
  int frame = 0;
};

TEST_F(GestureServiceTest, TapOnAnObject) {
  service.FingerDown(0, {50, 50});
  Frame();
  // The frame in which a finger lands raises touch down as well as touch start.
  EXPECT_EQ(rec.Take(), "touch start#0, touch down#0");
  service.FingerUp(0);
  Frame();
  EXPECT_EQ(rec.Take(), "touch up#0, simple tap#0");

  const Gesture& tap = rec.Last(GestureEvent::SimpleTap);
  EXPECT_EQ(tap.picked, PickResult{7});
  EXPECT_EQ(tap.position, Vec2(50, 50));
  // The tap still counts its own finger, although the service has none left after the frame.
  EXPECT_EQ(tap.touchCount, 1);
  EXPECT_EQ(service.touchCount(), 0);
}

struct TapCase {
  const char* name;
  std::vector<Vec2> path;  // positions after the start at (50, 50), one per frame
  int heldFrames;          // the up comes at frame heldFrames + 1 (the down is at frame 0)
  float dpi;
  bool tap, drag;
};

class TapOrDrag : public GestureServiceTest, public ::testing::WithParamInterface<TapCase> {};

// Settings: tap within 10 px and 0.5 s, drag past 20 px, at 160 dpi unless the case says otherwise.
TEST_P(TapOrDrag, ThresholdsDecide) {
  const TapCase& c = GetParam();
  // Changes a copy of the current settings, so only the dpi differs and the thresholds of 10 and
  // 20 stay.
  GestureSettings s = service.settings();
  s.dpi = c.dpi;
  service.setSettings(s);

  service.FingerDown(0, {50, 50});
  Frame();
  for (Vec2 p : c.path) {
    service.FingerMove(0, p);
    Frame();
  }
  // Each path position has used up one frame; idle frames fill the rest. With an empty path and
  // heldFrames 29, the up is dispatched at frame 30, at 0.5 s.
  for (int i = int(c.path.size()); i < c.heldFrames; ++i) Frame();
  service.FingerUp(0);
  Frame();

  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), c.tap ? 1 : 0);
  EXPECT_EQ(rec.Count(GestureEvent::DragStart), c.drag ? 1 : 0);
  EXPECT_EQ(rec.Count(GestureEvent::DragEnd), c.drag ? 1 : 0);
  EXPECT_EQ(rec.Count(GestureEvent::TouchUp), 1);
}

// Limits are inclusive: 10 px is still a tap and 20 px is not yet a drag, while 11 px is neither.
// The farthest point counts, so straying 15 px and coming back is no tap. At 320 dpi both limits
// double: 15 px is within 20 and taps, and 35 px is within 40 and does not drag. A dpi of 0 gives
// the 160 dpi limits. Frame 31, at about 0.517 s, is too late for a tap.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapOrDrag,
    ::testing::Values(TapCase{"Still", {}, 1, 160, true, false},
                      TapCase{"AtTapDistance", {{60, 50}}, 1, 160, true, false},
                      TapCase{"PastTapDistance", {{61, 50}}, 1, 160, false, false},
                      TapCase{"StrayedAndCameBack", {{50, 65}, {50, 50}}, 2, 160, false, false},
                      TapCase{"AtDragThreshold", {{70, 50}}, 1, 160, false, false},
                      TapCase{"PastDragThreshold", {{71, 50}}, 1, 160, false, true},
                      TapCase{"AtTapTime", {}, 29, 160, true, false},
                      TapCase{"PastTapTime", {}, 30, 160, false, false},
                      TapCase{"HighDpiWidensTap", {{65, 50}}, 1, 320, true, false},
                      TapCase{"HighDpiRaisesDragThreshold", {{85, 50}}, 1, 320, false, false},
                      TapCase{"UnknownDpiCountsAs160", {{61, 50}}, 1, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GestureServiceTest, DragEndsBeforeTouchUpAndReportsFrameDeltas) {
  service.FingerDown(0, {10, 10});
  Frame();
  // Drops the events of the landing, so the next Take() shows only what the move raised.
  rec.Take();

  service.FingerMove(0, {20, 10});  // within the threshold: no drag yet
  Frame();
  EXPECT_EQ(rec.Take(), "touch down#0");

  service.FingerMove(0, {30, 12});
  service.FingerMove(0, {40, 10});  // several moves in a frame count as one to the last point
  Frame();
  EXPECT_EQ(rec.Take(), "drag start#0, drag#0, touch down#0");
  // Measured from the last frame's point, (20, 10), to (40, 10), and not from the start of the
  // touch. The stop at (30, 12) leaves no trace.
  EXPECT_EQ(rec.Last(GestureEvent::Drag).delta, Vec2(20, 0));
  EXPECT_EQ(rec.Last(GestureEvent::Drag).startPosition, Vec2(10, 10));
  EXPECT_EQ(rec.Last(GestureEvent::DragStart).picked, PickResult{7});

  Frame();  // held still: no drag event
  EXPECT_EQ(rec.Take(), "touch down#0");

  service.FingerUp(0, {45, 10});  // the last bit of motion is reported before the drag ends
  Frame();
  EXPECT_EQ(rec.Take(), "drag#0, drag end#0, touch up#0");
  // From (40, 10), the point of the last frames, to the lift at (45, 10).
  EXPECT_EQ(rec.Last(GestureEvent::Drag).delta, Vec2(5, 0));
  EXPECT_EQ(rec.Last(GestureEvent::TouchUp).position, Vec2(45, 10));
}

TEST_F(GestureServiceTest, DownMoveAndUpInOneFrameIsADragWithoutTouchDown) {
  service.FingerDown(0, {10, 10});
  service.FingerMove(0, {80, 10});
  // Lifts without a position, so the finger ends where it last moved, 70 px from the start and
  // well past the drag threshold. Being up by the time of the dispatch, it raises no touch down.
  service.FingerUp(0);
  Frame();
  EXPECT_EQ(rec.Take(), "touch start#0, drag start#0, drag#0, drag end#0, touch up#0");
}

class TwoFingerTest : public GestureServiceTest {
 protected:
  TwoFingerTest() { service.setMultiTouch(true); }
  // Puts fingers 0 and 1 down at a and b and lets one frame pass (the baseline frame).
  void Place(Vec2 a, Vec2 b) {
    // The ids 100 and 200 come from the caller; events carry the finger indices 0 and 1 instead.
    service.FingerDown(100, a);
    service.FingerDown(200, b);
    // This frame only sets the distance and angle that the next one is compared with, so it raises
    // no pinch or twist itself.
    Frame();
    rec.Take();
  }
};

TEST_F(TwoFingerTest, PinchOutAndIn) {
  Place({100, 100}, {200, 100});
  EXPECT_EQ(rec.Count(GestureEvent::PinchOut) + rec.Count(GestureEvent::PinchIn), 0);

  service.FingerMove(200, {250, 100});
  Frame();
  // Only the finger with index 1 moved, so only it drags; the pinch is reported once for the pair,
  // under index 0.
  EXPECT_EQ(rec.Take(), "touch down#0, drag start#1, drag#1, touch down#1, pinch out#0");
  const Gesture& out = rec.Last(GestureEvent::PinchOut);
  // The distance grew from 100 to 150. The midpoint went from x = 150 to 175, which is the delta
  // of 25 below.
  EXPECT_FLOAT_EQ(out.pinchDelta, 50);
  EXPECT_EQ(out.touchCount, 2);
  EXPECT_EQ(out.position, Vec2(175, 100));  // midpoint
  EXPECT_EQ(out.delta, Vec2(25, 0));
  EXPECT_EQ(rec.Count(GestureEvent::Twist), 0);

  service.FingerMove(100, {110, 100});
  service.FingerMove(200, {150, 100});
  Frame();
  // The distance fell from 150 to 40. The amount is positive for a pinch in too; the event tells
  // the direction.
  EXPECT_FLOAT_EQ(rec.Last(GestureEvent::PinchIn).pinchDelta, 110);
  EXPECT_EQ(rec.Count(GestureEvent::PinchIn), 1);

  // Both fingers moving together: neither pinch nor twist.
  service.FingerMove(100, {130, 140});
  // The fingers stay 40 px apart on a level line, so the counts remain at one pinch out and one
  // pinch in.
  service.FingerMove(200, {170, 140});
  Frame();
  EXPECT_EQ(rec.Count(GestureEvent::PinchIn) + rec.Count(GestureEvent::PinchOut), 2);
  EXPECT_EQ(rec.Count(GestureEvent::Twist), 0);
}

TEST_F(TwoFingerTest, TwistAnglesAreCounterClockwiseAndWrapped) {
  struct Case {
    // Going from 170 to -170 crosses 180 degrees and counts as 20, not as -340; the way back
    // counts as -20.
    float from, to, expected;
  } cases[] = {{0, 30, 30}, {30, 0, -30}, {170, -170, 20}, {-170, 170, -20}, {90, 180, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    auto at = [](float deg) {
      float r = deg * 3.14159265f / 180;
      // A fixed radius of 100 around the first finger keeps the distance the same, so turning must
      // not show up as a pinch.
      return Vec2(500 + 100 * std::cos(r), 500 + 100 * std::sin(r));
    };
    Place({500, 500}, at(c.from));
    service.FingerMove(200, at(c.to));
    Frame();
    EXPECT_NEAR(rec.Last(GestureEvent::Twist).twistAngle, c.expected, 1e-3);
    EXPECT_EQ(rec.Count(GestureEvent::PinchIn) + rec.Count(GestureEvent::PinchOut), 0);
    // Both fingers lift so that the next case starts with fresh touches and its own baseline.
    service.FingerUp(100);
    service.FingerUp(200);
    Frame();
    rec.all.clear();
    // With the list emptied, this sets the recorder's read position back to 0; left at the old
    // size, it would point past newly recorded events.
    rec.Take();
  }
}

TEST_F(GestureServiceTest, MultiTouchOffIgnoresOtherFingersUntilTheyLift) {
  service.FingerDown(1, {50, 50});
  Frame();
  service.FingerDown(2, {60, 60});
  service.FingerMove(2, {90, 90});
  Frame();
  service.FingerUp(1);
  Frame();
  service.FingerMove(2, {10, 10});  // still the ignored finger, although the first has lifted
  Frame();
  service.FingerUp(2);
  Frame();
  // Finger 1 accounts for all of it: landing, one more frame held, then a lift that is still a
  // tap. Finger 2 leaves no event, even after finger 1 has gone.
  EXPECT_EQ(rec.Take(), "touch start#0, touch down#0, touch down#0, touch up#0, simple tap#0");
  for (const auto& r : rec.all) EXPECT_EQ(r.gesture.touchCount, 1);

  // With multi-touch on, fingers take the lowest free index.
  service.setMultiTouch(true);
  service.FingerDown(1, {10, 10});
  service.FingerDown(2, {20, 20});
  Frame();
  service.FingerUp(1);
  // Finger 3 lands in the frame in which finger 1 lifts. The lift is handled first, so index 0 is
  // free again and goes to the newcomer.
  service.FingerDown(3, {30, 30});
  Frame();
  EXPECT_EQ(rec.Take(),
            "touch start#0, touch start#1, touch down#0, touch down#1, "
            "touch up#0, simple tap#0, touch start#0, touch down#0, touch down#1");
  EXPECT_EQ(rec.Last(GestureEvent::TouchStart).touchCount, 2);
}

TEST_F(GestureServiceTest, SwitchedOffRaisesNothingAndForgetsHeldFingers) {
  service.FingerDown(1, {50, 50});
  Frame();
  rec.Take();

  service.setEnabled(false);
  EXPECT_FALSE(service.enabled());
  EXPECT_EQ(service.touchCount(), 0);
  service.FingerMove(1, {90, 90});
  service.FingerDown(2, {10, 10});  // goes down while off
  Frame();
  service.setEnabled(true);
  // Neither finger counts after switching on: the first was forgotten when the service went off,
  // and the second landed while it was off.
  service.FingerMove(1, {95, 95});
  service.FingerMove(2, {15, 15});
  Frame();
  service.FingerUp(1);
  service.FingerUp(2);
  Frame();
  // The forgotten finger does not even get a touch up, so a handler cannot rely on one for every
  // touch start.
  EXPECT_EQ(rec.Take(), "");

  service.FingerDown(1, {50, 50});  // a fresh touch counts again
  Frame();
  EXPECT_EQ(rec.Take(), "touch start#0, touch down#0");
}

TEST_F(GestureServiceTest, HandlerSwitchingTheServiceOffStopsTheFrame) {
  // The recorder subscribed earlier and still hears this touch start. The touch down, or the up
  // already waiting in the same frame, is no longer raised.
  service.Subscribe(GestureEvent::TouchStart, [&](const Gesture&) { service.setEnabled(false); });
  service.FingerDown(1, {50, 50});
  service.FingerUp(1);
  Frame();
  EXPECT_EQ(rec.Take(), "touch start#0");
}

TEST_F(GestureServiceTest, SubscriptionChangesDuringDispatch) {
  std::vector<std::string> calls;
  // Captured by reference because the id is known only after the first handler has been
  // subscribed; it must be filled in before the first dispatch.
  SubscriptionId later = 0;
  bool added = false;
  // The first handler adds one handler for touch start and one for touch down, and removes the
  // handler after it.
  service.Subscribe(GestureEvent::TouchStart, [&](const Gesture&) {
    calls.push_back("first");
    if (!added) {
      // Keeps the handler from subscribing the two others again at the second touch start.
      added = true;
      service.Subscribe(GestureEvent::TouchStart, [&](const Gesture&) { calls.push_back("added start"); });
      service.Subscribe(GestureEvent::TouchDown, [&](const Gesture&) { calls.push_back("added down"); });
      service.Unsubscribe(later);
    }
  });
  later = service.Subscribe(GestureEvent::TouchStart, [&](const Gesture&) { calls.push_back("removed"); });

  service.FingerDown(1, {50, 50});
  Frame();
  // Touch down is the next event, so the handler added during touch start already hears it.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added down"}));

  calls.clear();
  // The up makes the following down a new touch, so touch start is raised a second time within
  // this one dispatch.
  service.FingerUp(1);
  service.FingerDown(1, {50, 50});
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added start", "added down"}));
}

TEST_F(GestureServiceTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
  std::vector<std::string> lines;
  // The listener writes into a local vector, so it has to be removed before the test ends.
  int listener = Log::AddListener([&](LogKind kind, std::string_view text) {
    if (kind == LogKind::Exception) lines.emplace_back(text);
  });
  // Silences the console for the exception that is expected here; it is switched on again after
  // the dispatch.
  Log::SetConsole(false);
  service.Subscribe(GestureEvent::SimpleTap, [](const Gesture&) { throw std::runtime_error("boom"); });
  int after = 0;
  service.Subscribe(GestureEvent::SimpleTap, [&](const Gesture&) { ++after; });

  service.FingerDown(0, {1, 1});
  service.FingerUp(0);
  Frame();
  Log::RemoveListener(listener);
  Log::SetConsole(true);

  // The handler after the throwing one still ran, and the log line names both the event and the
  // exception's text.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("simple tap"), std::string::npos);
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

TEST_F(GestureServiceTest, PickingGoesThroughTouchCamerasAndLayers) {
  std::vector<CameraId> asked;
  uint32_t maskSeen = 0;
  // Replaces the fixture's picker and notes which cameras were asked and with which layers. Only
  // camera 2 finds something, and only left of x = 100.
  service.setPicker([&](Vec2 p, CameraId camera, uint32_t mask) {
    asked.push_back(camera);
    maskSeen = mask;
    return camera == 2 && p.x < 100 ? PickResult{42} : PickResult{};
  });
  EXPECT_EQ(service.pickableLayers(), 0xFFFFFFFFu);

  service.FingerDown(0, {50, 50});
  Frame();
  EXPECT_EQ(asked, std::vector<CameraId>{kMainCamera});  // no touch cameras: the main camera
  EXPECT_FALSE(rec.Last(GestureEvent::TouchStart).picked);
  service.FingerUp(0);
  Frame();

  service.AddTouchCamera(1);
  service.AddTouchCamera(2);
  service.AddTouchCamera(3);
  service.setPickableLayers(0b100);
  // Forgets the main camera asked by the first touch, so the list shows the second touch alone.
  asked.clear();
  service.FingerDown(0, {50, 50});
  Frame();
  EXPECT_EQ(asked, (std::vector<CameraId>{1, 2}));  // stops at the first camera that finds something
  EXPECT_EQ(maskSeen, 0b100u);
  EXPECT_EQ(rec.Last(GestureEvent::TouchStart).picked, PickResult{42});

  // Picking now follows the finger; the picked object of the gesture stays the one of touch start.
  service.FingerMove(0, {150, 50});
  Frame();
  // At x = 150 even camera 2 finds nothing, so a pick made now comes back empty.
  EXPECT_FALSE(service.PickNow(0));
  EXPECT_FALSE(rec.Last(GestureEvent::TouchDown).PickNow());
  EXPECT_EQ(rec.Last(GestureEvent::TouchDown).picked, PickResult{42});
  EXPECT_FALSE(service.PickNow(1));  // no such finger
  // Takes a point of its own and ignores where the finger is: (10, 10) is left of 100 and hits
  // again.
  EXPECT_EQ(service.PickAt({10, 10}), PickResult{42});

  service.ClearTouchCameras();
  EXPECT_TRUE(service.touchCameras().empty());
}

TEST(GestureRecord, WorldPointUsesTheProjectorAndOutlivesTheService) {
  // Declared outside the block so that the copied record lives longer than the service it came
  // from.
  Gesture kept;
  {
    GestureService service;
    service.setProjector([](Vec2 p, float depth, CameraId camera) {
      // Gives each argument its own visible place in the result: with depth 10 and camera 5, z
      // becomes 15.
      return Vec3(p.x / 100, p.y / 100, depth + float(camera));
    });
    service.Subscribe(GestureEvent::TouchStart, [&](const Gesture& g) { kept = g; });
    service.FingerDown(0, {300, 200});
    service.Dispatch(0);
    EXPECT_EQ(kept.WorldPoint(10), Vec3(3, 2, 10));
    EXPECT_EQ(kept.WorldPoint(10, 5), Vec3(3, 2, 15));
  }
  // The service is gone: the record falls back instead of calling into it.
  EXPECT_EQ(kept.WorldPoint(10), Vec3(300, 200, 10));
  // After the service is gone, WorldPoint returns the plain screen position with the depth as z,
  // and picking finds nothing.
  EXPECT_FALSE(kept.PickNow());
}

TEST_F(GestureServiceTest, LostUpOrDownFromTheBackEndIsTolerated) {
  service.FingerUp(9);  // never went down
  service.FingerDown(1, {50, 50});
  service.FingerDown(1, {55, 50});  // a second down without an up: the same touch moving
  Frame();
  EXPECT_EQ(rec.Take(), "touch start#0, touch down#0");
  // The second down moved the touch to x = 55 and raised no second touch start; the stray up of
  // finger 9 left no event either.
  EXPECT_EQ(rec.Last(GestureEvent::TouchDown).position, Vec2(55, 50));
  EXPECT_EQ(service.touchCount(), 1);
}

}  // namespace
}  // namespace fh
