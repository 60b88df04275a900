/*
 * Parses small JSON clips and checks playback from the bottom up: sampling curves at a time,
 * mapping play time by wrap mode, collecting the events a step crosses, and the ClipPlayer that
 * does all of this frame by frame. One shared clip with numbers, sprite names, bools and a
 * material parameter feeds most tests, and a Recorder stands in for the scene as the target of the
 * writes. Event collection depends on the caller passing consecutive steps and marking the first
 * one.
 */
#include "platform/anim/clip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fh {
namespace {

// Records what a clip writes, by "path property".
struct Recorder : ClipBinding {
  // Keeps the last value per curve; a later Sample overwrites it. Sprite names arrive as
  // string_view, which does not own its text, so the tests hold on to the clip while they read the
  // map.
  std::map<std::string, ClipValue> values;
  // A curve without a path belongs to the object itself, so its key begins with the space: "
  // sprite". A material parameter is appended directly, as in " material_HueShift". The weight is
  // ignored.
  void Apply(const CurveKey& key, const ClipValue& value, float) override {
    values[key.path + " " + std::string(ToString(key.property)) + key.parameter] = value;
  }
  // Throws when the curve was never written or holds no number, which fails the test instead of
  // giving a default.
  float Number(const std::string& k) const { return std::get<float>(values.at(k)); }
};

// The text holds a comment, which the parser has to accept, and lists its events out of time
// order, while the tests expect them sorted by time.
constexpr const char* kPinClip = R"({
  // a pin that bounces, swaps its sprite and hides its glow
  "name": "pin_click", "length": 1.0,
  "curves": [
    { "path": "Head", "property": "localScale.x",
      "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 2 }, { "time": 1, "value": 1 } ] },
    { "property": "localPosition.y",
      "keys": [ { "time": 0.25, "value": 4, "interpolation": "constant" }, { "time": 0.75, "value": 8 } ] },
    { "property": "sprite", "keys": [ { "time": 0, "value": "pin_a" }, { "time": 0.5, "value": "pin_b" } ] },
    { "path": "Glow", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 0.8, "value": false } ] },
    { "property": "material", "parameter": "_HueShift", "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] }
  ],
  "events": [ { "time": 1.0, "function": "LoadScene" },
              { "time": 0.0, "function": "Debugger", "string": "start" },
              { "time": 0.5, "function": "ColliderActivity", "int": 1 } ]
})";

std::shared_ptr<const Clip> Pin() {
  // The error text in the next check is read only when it fails, that is when there is at least
  // one error.
  auto r = ParseClip(kPinClip, "pin_click.json");
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  return r.clip;
}

TEST(Clip, SamplesLinearAndConstantKeys) {
  auto clip = Pin();
  ASSERT_TRUE(clip);
  Recorder rec;
  // At 0.25 the scale is halfway from 1 at 0 to 2 at 0.5, hence 1.5. The y curve is exactly on its
  // first key.
  clip->Sample(0.25f, rec);
  EXPECT_FLOAT_EQ(rec.Number("Head localScale.x"), 1.5f);
  EXPECT_FLOAT_EQ(rec.Number(" localPosition.y"), 4);  // a constant key holds until the next one
  EXPECT_EQ(std::get<std::string_view>(rec.values.at(" sprite")), "pin_a");
  EXPECT_TRUE(std::get<bool>(rec.values.at("Glow active")));
  EXPECT_FLOAT_EQ(rec.Number(" material_HueShift"), 0.25f);
  // Just before the next y key at 0.75. Linear blending would already give 7.6, so 4 proves the
  // hold; the sprite has switched at 0.5.
  clip->Sample(0.7f, rec);
  EXPECT_FLOAT_EQ(rec.Number(" localPosition.y"), 4);
  EXPECT_EQ(std::get<std::string_view>(rec.values.at(" sprite")), "pin_b");
  clip->Sample(0.1f, rec);
  EXPECT_FLOAT_EQ(rec.Number(" localPosition.y"), 4);  // before the first key: its value
  // Sample does not wrap or reject a time beyond the clip's length of 1; each curve just stays on
  // its last key.
  clip->Sample(5.0f, rec);
  EXPECT_FLOAT_EQ(rec.Number(" localPosition.y"), 8);  // after the last key: its value
  EXPECT_FALSE(std::get<bool>(rec.values.at("Glow active")));
}

// With length 2, Loop takes 5 modulo 2 = 1. PingPong has a period of 4: 3 is on the way back, 4 -
// 3 = 1, and 4.5 is 0.5 into the next way forth. Once and ClampForever give the same time here;
// what sets them apart is whether a ClipPlayer goes on playing.
TEST(Clip, WrapModesMapPlayTime) {
  Clip c;
  c.length = 2;
  EXPECT_FLOAT_EQ(c.LocalTime(3, ClipWrapMode::Once), 2);
  EXPECT_FLOAT_EQ(c.LocalTime(3, ClipWrapMode::ClampForever), 2);
  EXPECT_FLOAT_EQ(c.LocalTime(5, ClipWrapMode::Loop), 1);
  EXPECT_FLOAT_EQ(c.LocalTime(3, ClipWrapMode::PingPong), 1);
  EXPECT_FLOAT_EQ(c.LocalTime(4.5, ClipWrapMode::PingPong), 0.5f);
}

// Reads through pointers that own nothing, so the clip has to be alive when this is called.
std::vector<std::string> Names(const std::vector<const ClipEvent*>& events) {
  std::vector<std::string> out;
  for (const ClipEvent* e : events) out.push_back(e->function);
  return out;
}

struct WalkCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  ClipWrapMode mode;
  std::vector<std::pair<double, double>> steps;  // (from, to) play-time steps; the first includes `from`
  std::vector<std::string> expected;
};

class EventWalker : public ::testing::TestWithParam<WalkCase> {};

// Events of the pin clip: Debugger at 0, ColliderActivity at 0.5, LoadScene at 1 (its end).
TEST_P(EventWalker, FiresEachEventOncePerPassInOrder) {
  const WalkCase& c = GetParam();
  auto clip = Pin();
  std::vector<const ClipEvent*> out;
  // Only the first step includes its start. Later ones are open at the start and closed at the
  // end; otherwise an event at 0.5 would fire twice for the steps 0 to 0.5 and 0.5 to 0.9.
  bool first = true;
  for (auto [from, to] : c.steps) {
    // The events of all steps gather in the same vector, so the check sees the order over the
    // whole walk.
    clip->CollectEvents(from, to, c.mode, first, out);
    first = false;
  }
  EXPECT_EQ(Names(out), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EventWalker,
    ::testing::Values(WalkCase{"OnceInSmallSteps",
                               ClipWrapMode::Once,
                               {{0, 0.5}, {0.5, 0.9}, {0.9, 1.2}, {1.2, 3}},
                               {"Debugger", "ColliderActivity", "LoadScene"}},
                      WalkCase{"OnceInOneLongFrame",
                               ClipWrapMode::Once,
                               {{0, 7}},
                               {"Debugger", "ColliderActivity", "LoadScene"}},
                      WalkCase{"LoopLongFrameOverTwoPasses",
                               ClipWrapMode::Loop,
                               {{0, 0.25}, {0.25, 2.25}},
                               {"Debugger", "ColliderActivity", "LoadScene", "Debugger", "ColliderActivity",
                                "LoadScene", "Debugger"}},
                      WalkCase{"LoopStepEndingOnTheWrap",
                               ClipWrapMode::Loop,
                               {{0.5, 1.0}, {1.0, 1.5}},
                               {"ColliderActivity", "LoadScene", "Debugger", "ColliderActivity"}},
                      WalkCase{"PingPongTurnsMeetEndsOnce",
                               ClipWrapMode::PingPong,
                               {{0, 0.25}, {0.25, 3.25}},
                               // forward 0..1, back 1..2, forward 2..3, into the back pass
                               {"Debugger", "ColliderActivity", "LoadScene", "ColliderActivity", "Debugger",
                                "ColliderActivity", "LoadScene"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clip, LoadsFromAFileAndNamesErrorsByCurveAndField) {
  test::TempDir dir;
  { std::ofstream(dir / "walk.clip.json") << R"({ "length": 2, "loop": true })"; }
  // The writing stream above is a temporary that closes at the end of its statement, so the text
  // is on disk by now. With no "name" in the file, the name is the file name without both
  // suffixes.
  auto ok = LoadClip(dir / "walk.clip.json");
  ASSERT_TRUE(ok.clip);
  EXPECT_EQ(ok.clip->name, "walk");
  EXPECT_EQ(ok.clip->wrap, ClipWrapMode::Loop);

  // Each entry breaks a different rule: an unknown property, a number as sprite, keys running
  // backwards, an event at 3 s in a 1 s clip, and two arguments on one event.
  const auto bad = ParseClip(R"({ "length": 1, "curves": [
      { "path": "Head", "property": "localScale.q", "keys": [ { "time": 0, "value": 1 } ] },
      { "path": "Head", "property": "sprite", "keys": [ { "time": 0, "value": 3 } ] },
      { "property": "localPosition.x", "keys": [ { "time": 0.5, "value": 1 }, { "time": 0.2, "value": 1 } ] } ],
    "events": [ { "time": 3, "function": "Late" }, { "time": 0, "function": "Two", "int": 1, "string": "x" } ] })",
                             "bad.json");
  EXPECT_FALSE(bad.clip);
  const std::vector<std::string> expected = {
      "bad.json: curve 0 (Head localScale.q): field 'property': must be one of the property names",
      "bad.json: curve 1 (Head sprite): field 'keys[0].value': must be a sprite name",
      "bad.json: curve 2 (localPosition.x): field 'keys[1].time': keys must be in time order",
      "bad.json: event 0: field 'time': must be a number from 0 to the clip's length",
      "bad.json: event 1 (Two): at most one of 'string', 'int', 'float'",
  };
  // Compares the whole list, so one bad entry may neither hide a later one nor cause extra
  // messages.
  EXPECT_EQ(bad.errors, expected);
  EXPECT_FALSE(ParseClip("{ nope", "broken.json").errors.empty());
  // Numbers a float cannot hold would become infinity.
  for (const char* text :
       {R"({ "length": 1e39 })", R"({ "length": 1, "events": [ { "time": 0, "function": "F",
                               "float": -1e39 } ] })"}) {
    // 1e39 is fine as a double but above the largest float, about 3.4e38. Both signs are tried, in
    // a length and in an event argument.
    EXPECT_FALSE(ParseClip(text, "huge.json").clip) << text;
  }
  EXPECT_FALSE(LoadClip(dir / "missing.json").errors.empty());
}

TEST(ClipPlayer, OnceStopsAtTheEndAndClampForeverHolds) {
  auto clip = Pin();
  Recorder rec;
  std::vector<std::string> fired;
  ClipPlayer once;
  // No mode is given, so the clip's own applies; without "loop" it plays once.
  once.Play(clip);
  once.Update(0.25f, rec, [&](const ClipEvent& e) { fired.push_back(e.function); });
  EXPECT_FLOAT_EQ(rec.Number("Head localScale.x"), 1.5f);
  // Runs to 3.25 s, far past the end. The last pose must still be written, scale 1 at time 1, and
  // the two events left must still fire.
  once.Update(3.0f, rec, [&](const ClipEvent& e) { fired.push_back(e.function); });
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_FLOAT_EQ(rec.Number("Head localScale.x"), 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"Debugger", "ColliderActivity", "LoadScene"}));

  ClipPlayer hold;
  hold.Play(clip, ClipWrapMode::ClampForever);
  // The event handler may be left out.
  hold.Update(0.6f, rec);
  hold.Update(5.0f, rec);
  // Reaching the end does not stop this mode, unlike Once: the player stays active and holds the
  // final pose.
  EXPECT_TRUE(hold.IsPlaying());
  EXPECT_FLOAT_EQ(rec.Number(" material_HueShift"), 1);
}

// Guards the player against a handler that restarts it while it is walking through the events it
// collected.
TEST(ClipPlayer, AnEventThatRestartsThePlayerEndsThatFramesEvents) {
  auto clip = Pin();
  Recorder rec;
  ClipPlayer p;
  std::vector<std::string> fired;
  p.Play(clip, ClipWrapMode::Loop);
  p.Update(0.75f, rec, [&](const ClipEvent& e) {
    fired.push_back(e.function);
    // The frame covers 0 to 0.75, so ColliderActivity at 0.5 was due as well; the restart has to
    // drop it.
    if (e.function == "Debugger") p.Play(clip, ClipWrapMode::Loop);
  });
  EXPECT_EQ(fired, (std::vector<std::string>{"Debugger"}));
  // The new play begins at 0 and gets nothing of the running frame's 0.75 s.
  EXPECT_EQ(p.time(), 0);
}

}  // namespace
}  // namespace fh
