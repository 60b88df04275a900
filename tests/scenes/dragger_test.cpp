#include "scenes/dragger.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "character/character.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "scenes/character_animation_holder.h"
#include "scenes/dragged_object.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

using Lines = std::vector<std::string>;

float InOutCubic(float t) {
  return t < 0.5f ? 4 * t * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) * (-2 * t + 2) / 2;
}

bool Has(const Lines& calls, std::string_view label) {
  return std::find(calls.begin(), calls.end(), label) != calls.end();
}

class DraggerTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LoadScene("Scenes/DragTable");
    h.Step();
    Drain();
  }
  /// A drag of finger 0 from an object to a world point over 20 frames, released at frame 21.
  void DragTo(const char* object, Vec3 to) { Play("frame 0 drag 0 " + at(object) + " " + at(to) + " 20"); }
  void TapOn(const char* object) { Play("frame 0 tap " + at(object)); }
  /// Steps until `label` is noted (the frame that notes it is the last one stepped).
  int StepUntilCall(std::string_view label, int maxFrames = 600) {
    int frames = 0;
    while (!Has(Calls(), label) && frames < maxFrames) {
      h.Step();
      ++frames;
    }
    EXPECT_TRUE(Has(Calls(), label)) << label << " never came";
    return frames;
  }
  static Character& Hero() { return *Character::Instance(); }
  static Vec3 Pos(const char* name) { return Find(name)->transform().position(); }
};

// The whole order of one accepted drag, then the drop flight's timing, ease, scale and turn.
TEST_F(DraggerTest, AcceptedDragRaisesEveryListInOrderAndFliesIntoTheLandingPoint) {
  DragTo("Apple", {2.6f, 0, 0});
  h.Step(10);
  EXPECT_EQ(Hero().WatchTarget.get(), &Find("Apple")->transform());
  EXPECT_FLOAT_EQ(Pos("Apple").z, -10);
  StepUntilCall("apple._correctDrop");
  EXPECT_EQ(Drain(), (Lines{"apple._start", "bowl._correctDrag",  // touch start
                            "bowl._leave", "shelf._leave",        // first leave tests
                            "shelf._drag", "apple._onDrag", "bowl._drag", "apple._onDrag",  // drag start
                            "bowl._correctTrigger",                                         // once per entry
                            "shelf._incorrectDragEnd",                                      // drag end
                            "bowl._correctDrop", "apple._correctDrop"}));                   // release
  EXPECT_FALSE(h.LogContains("Dragg"));  // a debug line, for development builds only
  EXPECT_TRUE(h.LogContains("Correct drop with Apple"));

  // 1.2 s with ease in-out cubic from the release point to the Bowl's Spot, shrinking to 0.5.
  const Vec3 from{2.6f, 0, -10}, to{3, 0.5f, 0};
  h.Step(35);  // 36 frames of the flight, 0.6 s
  const float k = InOutCubic(0.5f);
  EXPECT_NEAR(Pos("Apple").x, from.x + (to.x - from.x) * k, 1e-3);
  EXPECT_NEAR(Pos("Apple").z, from.z + (to.z - from.z) * k, 1e-3);
  EXPECT_NEAR(Find("Apple")->transform().localScale().x, 0.75f, 1e-3);
  h.Step(9);  // 0.75 s
  const float k2 = InOutCubic(0.75f / 1.2f);
  EXPECT_NEAR(Pos("Apple").x, from.x + (to.x - from.x) * k2, 1e-3);
  EXPECT_TRUE(Drain().empty());

  const int more = StepUntilCall("apple._correct");
  EXPECT_NEAR((45 + more) / 60.0, 1.2, 1.5 / 60);
  EXPECT_TRUE(h.LogContains("Correct with Apple"));
  const Transform& t = Find("Apple")->transform();
  EXPECT_NEAR(glm::distance(t.position(), to), 0, 1e-4);
  EXPECT_FLOAT_EQ(t.localScale().x, 1);     // own scale back in the arrival frame
  EXPECT_NEAR(t.eulerAngles().z, 0, 0.01);  // turned to the Table's rotation
  EXPECT_FALSE(Hero().WatchTarget);         // stopped watching at arrival
  EXPECT_TRUE(Find("Apple")->GetComponent<OnClickCharacterAnimation>()->enabled());
}

struct ReleaseCase {
  const char* name;
  Vec3 release;
  Lines atRelease;
};

class ReturnFlight : public DraggerTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Released over a refusing target, over two targets (only the first in order is asked), or over
// nothing: the object's lists, then the return flight in front at the lifted depth, snapping to
// its recorded place, then every target's _resetDrag in target order.
TEST_P(ReturnFlight, FliesBackInFrontAndResetsEveryTarget) {
  DragTo("Apple", GetParam().release);
  StepUntilCall("apple._incorrect");
  Lines calls = Drain();
  const Lines tail(calls.end() - long(GetParam().atRelease.size()), calls.end());
  EXPECT_EQ(tail, GetParam().atRelease);
  EXPECT_FALSE(Has(calls, "bowl._correctDrop"));
  h.Step(36);
  EXPECT_FLOAT_EQ(Pos("Apple").z, -10);
  StepUntilCall("bowl._resetDrag");
  // Targets left behind by the flight raise _leave on the way; the resets come at the end.
  calls = Drain();
  EXPECT_EQ(Lines(calls.end() - 2, calls.end()), (Lines{"shelf._resetDrag", "bowl._resetDrag"}));
  EXPECT_EQ(Find("Apple")->transform().localPosition(), Vec3(-3, 2, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ReturnFlight,
    ::testing::Values(ReleaseCase{"Refused",
                                  {5, 0, 0},
                                  {"shelf._incorrectDrop", "apple._incorrectDrop", "apple._incorrect"}},
                      ReleaseCase{"OverBothTargets",
                                  {3.9f, 0, 0},
                                  {"shelf._incorrectDrop", "apple._incorrectDrop", "apple._incorrect"}},
                      ReleaseCase{"OverNothing",
                                  {0, 3.5f, 0},
                                  {"shelf._incorrectDragEnd", "bowl._incorrectDragEnd", "apple._incorrect"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DraggerTest, TheDragDebugLineIsWrittenInDevelopmentBuildsOnly) {
  Log::SetDevelopment(true);
  DragTo("Apple", {2.6f, 0, 0});
  StepUntilCall("apple._correctDrop");
  Log::SetDevelopment(false);
  EXPECT_TRUE(h.LogContains("Dragg"));
}

TEST_F(DraggerTest, TapWithoutDragDropsIntoAnOverlappedTargetOrReturnsAtItsOwnDepth) {
  // At rest, overlapping nothing: no lift, a return flight at the recorded depth.
  TapOn("Apple");
  StepUntilCall("apple._incorrect");
  EXPECT_EQ(Drain(),
            (Lines{"apple._start", "bowl._correctDrag", "bowl._leave", "shelf._leave", "apple._incorrect"}));
  EXPECT_FALSE(h.LogContains("Dragg"));
  h.Step(20);
  EXPECT_FLOAT_EQ(Pos("Apple").z, 0);
  StepUntilCall("bowl._resetDrag");

  // Already over the Bowl: a tap drops it there.
  Find("Apple")->transform().setPosition({2.6f, 0, 0});
  Drain();
  TapOn("Apple");
  StepUntilCall("apple._correct");
  const Lines calls = Drain();
  EXPECT_TRUE(Has(calls, "bowl._correctDrop"));
  EXPECT_FALSE(Has(calls, "apple._incorrect"));
  EXPECT_NEAR(glm::distance(Pos("Apple"), Vec3(3, 0.5f, 0)), 0, 1e-4);
}

TEST_F(DraggerTest, CopyOnTakeIsDraggedInsteadAndTheSourceReappearsUnmovedAfterTheDrop) {
  GameObject* pear = Find("Pear");
  DragTo("Pear", {2.6f, 0, 0});
  h.Step(5);
  EXPECT_FALSE(pear->activeSelf());
  auto objects = FindObjectsOfType<DraggedObject>();
  ASSERT_EQ(objects.size(), 2u);  // Apple and the copy; the hidden Pear is not listed
  GameObject* copy = nullptr;
  for (auto* d : objects) {
    if (d->CloneOf.get() == pear) copy = &d->gameObject();
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->transform().position().z, -10);
  EXPECT_EQ(Find("Table")->GetComponent<Dragger>()->Current(), pear);

  StepUntilCall("pear._correct");
  const Lines calls = Drain();
  EXPECT_TRUE(Has(calls, "bowl._correctDrag"));  // the copy counts as its source
  EXPECT_TRUE(Has(calls, "bowl._correctDrop"));
  h.Step();
  EXPECT_TRUE(pear->activeSelf());
  EXPECT_EQ(pear->transform().localPosition(), Vec3(-1, 2, 0));
  EXPECT_EQ(FindObjectsOfType<DraggedObject>().size(), 2u);  // the copy is gone
}

TEST_F(DraggerTest, AFlyingObjectCannotBeTakenButAnotherCanAtOnce) {
  DragTo("Apple", {0, 3.5f, 0});
  StepUntilCall("apple._incorrect");
  Drain();
  h.Step(10);
  TapOn("Apple");
  h.Step(3);
  EXPECT_TRUE(Drain().empty());
  TapOn("Pear");
  h.Step(3);
  EXPECT_TRUE(Has(Drain(), "pear._start"));
}

TEST_F(DraggerTest, ASecondFingerDoesNotStealTheDrag) {
  Input::Current().setMultiTouch(true);
  const std::string pear = at("Pear");
  Play("frame 0 drag 0 " + at("Apple") + " " + at(Vec3{2.6f, 0, 0}) + " 20\n" + "frame 3 drag 1 " + pear +
       " " + at(Vec3{0, 3.5f, 0}) + " 5\n");
  StepUntilCall("apple._correct");
  const Lines calls = Drain();
  EXPECT_FALSE(Has(calls, "pear._start"));
  EXPECT_TRUE(Has(calls, "bowl._correctDrop"));
  EXPECT_TRUE(Find("Pear")->activeSelf());
  EXPECT_EQ(Find("Pear")->transform().position(), Vec3(-1, 2, 0));
}

class TwoDraggers : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LoadScene("Scenes/TwoDraggers");
    h.Step();
    Drain();
  }
};

TEST_F(TwoDraggers, EachDraggerReactsOnlyToItsOwnObjects) {
  auto startsWith = [](const Lines& calls, std::initializer_list<const char*> prefixes) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return std::any_of(prefixes.begin(), prefixes.end(), [&](const char* p) { return c.rfind(p, 0) == 0; });
    });
  };
  Play("frame 0 drag 0 " + at("Apple") + " " + at(Vec3{2.6f, 0, 0}) + " 20");
  h.StepSeconds(2);
  Lines calls = Drain();
  EXPECT_TRUE(Has(calls, "apple._correct"));
  EXPECT_FALSE(startsWith(calls, {"saucer.", "cup."}));

  Play("frame 0 drag 0 " + at("Cup") + " " + at(Vec3{-3, -3.3f, 0}) + " 20");
  h.StepSeconds(2);
  calls = Drain();
  EXPECT_TRUE(Has(calls, "cup._correct"));
  EXPECT_TRUE(Has(calls, "saucer._correctDrop"));
  EXPECT_FALSE(startsWith(calls, {"bowl.", "shelf.", "apple.", "pear."}));
}

// An object destroyed while it flies or while it is held ends its touch or flight cleanly: the
// source of a copy shows again, a return still resets the targets, and the Dragger takes the next
// touch.
TEST_F(DraggerTest, DestroyedObjectsEndTheirFlightOrTouchCleanly) {
  // A copy destroyed in its return flight.
  DragTo("Pear", {0, 3.5f, 0});
  StepUntilCall("pear._incorrect");
  Drain();
  h.Step(20);
  for (auto* d : FindObjectsOfType<DraggedObject>()) {
    if (d->CloneOf) Destroy(&d->gameObject());
  }
  h.Step(2);
  EXPECT_EQ(Drain(), (Lines{"shelf._resetDrag", "bowl._resetDrag"}));
  EXPECT_TRUE(Find("Pear")->activeSelf());

  // The apple destroyed in its drop flight: no arrival, the character stops watching.
  DragTo("Apple", {2.6f, 0, 0});
  StepUntilCall("apple._correctDrop");
  h.Step(10);
  Destroy(Find("Apple"));
  h.Step(80);
  EXPECT_FALSE(Has(Drain(), "apple._correct"));
  EXPECT_FALSE(Hero().WatchTarget);

  // The pear's copy destroyed while held: the touch ends, the source shows, the next touch works.
  Play("frame 0 down 0 " + at("Pear") + "\nframe 5 move 0 " + at(Vec3{0, 0, 0}) + "\nframe 40 up 0");
  h.Step(10);
  for (auto* d : FindObjectsOfType<DraggedObject>()) {
    if (d->CloneOf) Destroy(&d->gameObject());
  }
  h.Step(2);
  EXPECT_TRUE(Find("Pear")->activeSelf());
  EXPECT_EQ(Find("Table")->GetComponent<Dragger>()->Current(), nullptr);
  FinishScript();
  Drain();
  TapOn("Pear");
  h.Step(3);
  EXPECT_TRUE(Has(Drain(), "pear._start"));
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
}

}  // namespace
}  // namespace fh::test
