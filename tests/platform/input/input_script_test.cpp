/*
 * Checks input scripts from text to gestures. ParseInputScript turns the text into events sorted
 * by frame, or into errors that name the source and line; ScriptedInput feeds the events due by a
 * frame into a GestureService, and Dispatch then raises the gestures that GestureRecorder
 * collects. Some tests stop at the parsed events or errors, the others play them through. Feed has
 * to precede Dispatch in a frame, or that frame's touches would be handled one frame late.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/gesture_service.h"
#include "tests/platform/input/gesture_recorder.h"

namespace fh {
namespace {

using test::GestureRecorder;

// Plays `script` from frame 0 to its end (plus one frame), one Dispatch per frame at 60 fps.
void Play(const InputScript& script, GestureService& service, std::vector<std::string>* keys = nullptr) {
  // Keys bypass the gesture service: Feed hands them to the callback, which drops them when the
  // caller passed no list.
  ScriptedInput input(script);
  for (int64_t frame = 0; frame <= input.lastFrame() + 1; ++frame) {
    input.Feed(frame, service, [&](std::string_view key) {
      if (keys) keys->push_back(std::string(key));
    });
    service.Dispatch(double(frame) / 60);
  }
  EXPECT_TRUE(input.finished());
}

TEST(InputScript, PlaysTapsDragsAndKeys) {
  auto parsed = ParseInputScript(R"(
    # open the map, then drag a thing
    frame 2 tap 100 200
    frame 5 drag 0 100 100 300 100 4   # down at 5, moves 6..9, up at 10
    frame 12 key back
  )");
  ASSERT_TRUE(parsed.ok()) << parsed.errors[0];

  GestureService service;
  GestureRecorder rec(service);
  std::vector<std::string> keys;
  Play(parsed.script, service, &keys);

  // Exactly one tap: the drag, which travels 200 pixels, must not count as a second.
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 1);
  EXPECT_EQ(rec.Last(GestureEvent::SimpleTap).position, Vec2(100, 200));
  EXPECT_EQ(rec.Count(GestureEvent::DragStart), 1);
  EXPECT_EQ(rec.Count(GestureEvent::Drag), 4);
  EXPECT_EQ(rec.Last(GestureEvent::Drag).position, Vec2(300, 100));
  // The drag's up event carries no position of its own, so the finger is lifted where the last
  // move left it.
  EXPECT_EQ(rec.Last(GestureEvent::TouchUp).position, Vec2(300, 100));
  EXPECT_EQ(keys, std::vector<std::string>{"back"});
}

TEST(InputScript, DragExpandsToEvenStepsAndEventsSortByFrame) {
  auto parsed = ParseInputScript("frame 9 up 3 7 8\nframe 1 drag 3 0 0 30 60 3\nframe 8 down 3 1 1\n");
  ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
  const auto& ev = parsed.script.events;
  // The drag gives five events (down, three moves, up), and the separate down and up make seven.
  // Each move covers a third of the way: (30, 60) / 3 = (10, 20).
  ASSERT_EQ(ev.size(), 7u);
  using K = ScriptEvent::Kind;
  struct Want {
    int64_t frame;
    K kind;
    Vec2 p;
    int line;
  } want[] = {{1, K::Down, {0, 0}, 2},   {2, K::Move, {10, 20}, 2}, {3, K::Move, {20, 40}, 2},
              {4, K::Move, {30, 60}, 2}, {5, K::Up, {0, 0}, 2},     {8, K::Down, {1, 1}, 3},
              {9, K::Up, {7, 8}, 1}};
  for (size_t i = 0; i < ev.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ev[i].frame, want[i].frame);
    EXPECT_EQ(ev[i].kind, want[i].kind);
    EXPECT_EQ(ev[i].finger, 3);
    EXPECT_EQ(ev[i].line, want[i].line);
    // The {0, 0} wanted for the drag's up is only a filler: that event has no position, so it is
    // not compared.
    if (ev[i].hasPosition) {
      EXPECT_EQ(ev[i].position, want[i].p);
    }
  }
  EXPECT_FALSE(ev[4].hasPosition);
  EXPECT_TRUE(ev[6].hasPosition);
}

TEST(InputScript, PinchAndTwistDriveTheTwoFingerGestures) {
  auto parsed = ParseInputScript(
      "frame 0 pinch 500 400 300 100 4\n"
      "frame 10 twist 500 400 200 90 3\n");
  ASSERT_TRUE(parsed.ok()) << parsed.errors[0];
  // Both commands use two fingers at once, so multi-touch is switched on explicitly.
  GestureService service(GestureSettings{.multiTouch = true});
  GestureRecorder rec(service);
  // Summed over all events, since each one carries only its own change: the distance shrinks from
  // 300 to 100, giving 200, and the twist adds up to 90 degrees.
  float pinchedIn = 0, twisted = 0;
  service.Subscribe(GestureEvent::PinchIn, [&](const Gesture& g) { pinchedIn += g.pinchDelta; });
  service.Subscribe(GestureEvent::Twist, [&](const Gesture& g) { twisted += g.twistAngle; });
  Play(parsed.script, service);

  EXPECT_NEAR(pinchedIn, 200, 1e-3);
  EXPECT_EQ(rec.Count(GestureEvent::PinchIn), 4);
  EXPECT_EQ(rec.Count(GestureEvent::PinchOut), 0);
  EXPECT_NEAR(twisted, 90, 1e-3);
  EXPECT_EQ(rec.Count(GestureEvent::Twist), 3);
  // The gesture is reported at the centre between the fingers, not at either finger.
  EXPECT_EQ(rec.Last(GestureEvent::Twist).position.x, 500);
  // Pinch and twist lift their own fingers, so none may stay down.
  EXPECT_EQ(service.touchCount(), 0);
}

TEST(InputScript, ErrorsNameTheLine) {
  // Each text is parsed under the name "demo" and its first error compared whole. In the last two
  // cases the clash comes from implied fingers: a tap holds finger 0 in its own frame, and the
  // drag from frame 1 with 5 moves holds finger 1 until frame 7, so a pinch at frame 4 cannot take
  // it.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"tap 1 2", "demo:1: expected 'frame <N> <command> ...', found 'tap'"},
      {"frame 3", "demo:1: expected 'frame <N> <command> ...'"},
      {"\n\nframe 3 wave 1", "demo:3: unknown command 'wave'"},
      {"frame 3 tap 1", "demo:1: 'tap' expects: tap <point>"},
      {"frame 3 down 0 1 2 3", "demo:1: 'down' expects: down <finger> <point>"},
      {"frame 1 down 0 1 1\nframe 3 up 0 5", "demo:2: 'up' expects: up <finger> [<point>]"},
      {"frame x tap 1 2", "demo:1: frame 'x' is not a whole number"},
      {"frame -1 tap 1 2", "demo:1: frame -1 is out of range 0..1000000000"},
      {"frame 1 tap 1 nan", "demo:1: y 'nan' is not a number"},
      {"frame 1 tap 1 2px", "demo:1: y '2px' is not a number"},
      {"frame 1 down 10 1 2", "demo:1: finger 10 is out of range 0..9"},
      {"frame 1 drag 0 1 1 2 2 0", "demo:1: frames 0 is out of range 1..10000"},
      {"frame 1 pinch 1 1 0 5 2", "demo:1: pinch distances must be greater than 0"},
      {"frame 1 twist 1 1 -5 5 2", "demo:1: twist distance must be greater than 0"},
      {"frame 1 key home", "demo:1: unknown key 'home'"},
      {"frame 1 move 0 1 1", "demo:1: finger 0 is not down at frame 1"},
      {"frame 5 tap 1 1\nframe 5 down 0 2 2",
       "demo:2: finger 0 is already down at frame 5 (put down on line 1)"},
      {"frame 1 drag 1 0 0 9 9 5\nframe 4 pinch 5 5 10 20 2",
       "demo:2: finger 1 is already down at frame 4 (put down on line 1)"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseInputScript(c.text, "demo");
    // Must be an ASSERT: with no errors, reading errors[0] below would be out of bounds.
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.errors[0], c.error) << c.text;
    EXPECT_TRUE(parsed.script.events.empty()) << c.text;  // a faulty script plays nothing
  }
}

TEST(InputScript, ReportsEveryFaultAndSkipsCommentsAndBlankLines) {
  auto parsed =
      ParseInputScript("# header\n\nframe 1 tap 1\r\n   \nframe 2 key back # fine\nframe 3 tip\n", "s.txt");
  ASSERT_EQ(parsed.errors.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(parsed.errors[0].rfind("s.txt:3:", 0), 0u);
  EXPECT_EQ(parsed.errors[1].rfind("s.txt:6:", 0), 0u);
}

TEST(ScriptedInput, FeedCatchesUpOnSkippedFrames) {
  auto parsed = ParseInputScript("frame 1 down 0 5 5\nframe 2 move 0 6 6\nframe 3 up 0\nframe 6 key back");
  ASSERT_TRUE(parsed.ok());
  ScriptedInput input(parsed.script);
  EXPECT_EQ(input.lastFrame(), 6);
  GestureService service;
  GestureRecorder rec(service);
  input.Feed(0, service);
  service.Dispatch(0);
  EXPECT_EQ(rec.Take(), "");
  input.Feed(4, service);  // frames 1 to 4 in one go; keys with no handler are dropped
  service.Dispatch(0.1);
  // Press, move and release fall into one Dispatch, so no "touch down" is raised, and the
  // one-pixel move in x and y still leaves a tap.
  EXPECT_EQ(rec.Take(), "touch start#0, touch up#0, simple tap#0");
  // The key at frame 6 is still waiting.
  EXPECT_FALSE(input.finished());
  input.Feed(6, service);
  EXPECT_TRUE(input.finished());
}

}  // namespace
}  // namespace fh
