// The shipped reef played with scripted touches: coral tubes, the seahorse, the urchin and the
// little ones.
#include <gtest/gtest.h>

#include "scenes/character_animation_holder.h"
#include "scenes/water_creatures.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

class Reef : public ShippedScene {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Open("Reef");
    CoralTube::animcount = 0;
  }
  // A press of `frames` on a coral tube, then its release and a little while.
  void Press(const char* coral, int frames) {
    Hold(coral, frames, {0, 1.2f, 0});
    FinishScript();
  }
  bool OctopusReacts() { return In("Octopus", "Wiggle"); }
};

TEST_F(Reef, EverySecondHootOfEitherCoralMakesTheOctopusWiggle) {
  Hold("CoralPink", 30, {0, 1.2f, 0});
  h.Step(10);
  EXPECT_TRUE(Emitting("CoralPink/Bubbles"));
  EXPECT_TRUE(Sounding("CoralPink"));
  EXPECT_TRUE(In("CoralPink", "Animate"));
  EXPECT_FALSE(OctopusReacts());  // one hoot so far
  FinishScript();
  h.StepSeconds(0.6);
  EXPECT_FALSE(Emitting("CoralPink/Bubbles"));
  EXPECT_TRUE(In("CoralPink", "Nothing"));

  h.StepSeconds(1);  // the looping hoot ends with its pass
  Press("CoralViolet", 5);
  EXPECT_TRUE(OctopusReacts());  // the second hoot overall
  h.StepSeconds(2);
  Press("CoralPink", 5);
  EXPECT_FALSE(OctopusReacts());
  ExpectQuiet();
}

TEST_F(Reef, TheSeahorseAlternatesADanceWithTheOctopusAndOneAlone) {
  auto& click = *At("Seahorse").GetComponent<OnClickCharacterAnimation>();
  struct Case {
    const char* dance;
    bool octopusJoins;
  } cases[] = {{"Dance1", true}, {"Dance2", false}, {"Dance1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dance);
    Tap("Seahorse");
    EXPECT_TRUE(In("Seahorse", c.dance));
    EXPECT_TRUE(In("Seahorse/Sprite/Maracas", "Shake"));
    EXPECT_TRUE(Sounding("Seahorse/Sprite/Maracas"));
    EXPECT_EQ(In("Octopus", "Clap"), c.octopusJoins);
    h.StepSeconds(1.5);
    EXPECT_EQ(click.IsCharacterAnimation, !c.octopusJoins);  // switched for the next tap
  }
  ExpectQuiet();
}

TEST_F(Reef, TheUrchinPuffsAtATapAndRollsAwayWhenTappedArmedWhileAwake) {
  // Its eyes are shut or open, never both at once.
  auto eyes = [] {
    return std::pair{At("Urchin/Sprite/EyesClosed").activeSelf(), At("Urchin/Sprite/Eyes").activeSelf()};
  };
  Tap("Urchin", {0, 0.6f, 0});  // asleep: bubbles, and armed
  EXPECT_TRUE(In("Urchin/Puff", "Puff"));
  EXPECT_TRUE(In("Urchin", "Urchin_sleep"));
  EXPECT_EQ(eyes(), std::pair(true, false));
  ASSERT_TRUE(h.StepUntil([&] { return In("Urchin", "Urchin_wake_up"); }, 300));
  h.Step(2);
  EXPECT_EQ(eyes(), std::pair(false, true));
  h.Step(10);
  Tap("Urchin", {0, 0.6f, 0});
  EXPECT_TRUE(In("Urchin", "Urchin_go_away"));
  EXPECT_TRUE(Sounding("Urchin"));
  // Disarmed: once back and awake again, a single tap only arms it.
  ASSERT_TRUE(h.StepUntil([&] { return In("Urchin", "Urchin_wake_up"); }, 600));
  h.Step(10);
  Tap("Urchin", {0, 0.6f, 0});
  EXPECT_TRUE(In("Urchin", "Urchin_wake_up"));
  ExpectQuiet();
}

TEST_F(Reef, TheFishTheStarfishAndTheOctopusAnswerATap) {
  struct Case {
    const char* object;
    const char* state;
  } cases[] = {{"FishRoute1/Fish", "Dart"},
               {"FishRoute2/Fish", "Dart"},
               {"Starfish", "Twinkle"},
               {"Octopus", "Clap"}};  // a tap on the octopus cycles its idle moves, from the second
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    Tap(c.object, c.object == std::string("Octopus") ? Vec3{0, 1.2f, 0} : Vec3{0});
    EXPECT_TRUE(In(c.object, c.state));
  }
  ExpectQuiet();
}

}  // namespace
}  // namespace fh::test
