// The shipped forest played with scripted touches: every creature reacts in its own way.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/color_space.h"
#include "platform/render/sprite_renderer.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

// Plays scripted taps and holds on the shipped forest scene and checks the animator states,
// sounds, particles and colours that follow. SetUp opens the scene anew for each test, but within
// a test the touches build on one another, so their order matters. Hold starts a touch that is
// still down while the test steps frames, and FinishScript runs the script to its end before the
// reactions to the release are checked.
class Forest : public ShippedScene {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Open("Forest");
  }
  Color Wing() { return At("Beetle/WingL").GetComponent<SpriteRenderer>()->color; }
};

TEST_F(Forest, TapsSwayTheBranchMakeTheBirdSingAndTheHedgehogPeekThenRoll) {
  struct Case {
    const char* object;
    Vec3 offset;
    const char* animated;
    // The rows share one scene, so the hedgehog's second row depends on the first having brought
    // its head out.
    const char* state;
  } cases[] = {
      {"Branch", {0.8f, 0, 0}, "Branch", "Sway"},
      {"Branch/BlueTit", {0, 0.5f, 0}, "Branch/BlueTit", "Sing"},
      {"Hedgehog", {0, 0.6f, 0}, "Hedgehog", "Head"},
      {"Hedgehog", {0, 0.6f, 0}, "Hedgehog", "TurnOut"},  // the second touch, head still out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Tap(c.object, c.offset);
    EXPECT_TRUE(In(c.animated, c.state));
    EXPECT_TRUE(Sounding(c.animated));
  }
  // Rolling up takes time, so the ball is awaited for up to 120 frames; only then does another tap
  // bring the head out again.
  EXPECT_TRUE(h.StepUntil([&] { return In("Hedgehog", "Ball"); }, 120));
  Tap("Hedgehog", {0, 0.6f, 0});
  EXPECT_TRUE(In("Hedgehog", "Head"));
  ExpectQuiet();
}

TEST_F(Forest, HeldCreaturesKeepReactingUntilTheFingerLifts) {
  // The bird sings again and again while held (its song is shorter than the hold).
  Hold("Branch/BlueTit", 90, {0, 0.5f, 0});
  h.Step(45);  // past the end of the first song
  EXPECT_TRUE(In("Branch/BlueTit", "Sing"));
  FinishScript();

  Hold("Frog", 40, {0, 0.6f, 0});
  h.Step(20);
  EXPECT_TRUE(In("Frog", "Croak"));
  EXPECT_TRUE(Sounding("Frog"));
  FinishScript();
  h.Step(10);
  EXPECT_TRUE(In("Frog", "Sit"));
  ExpectQuiet();
}

TEST_F(Forest, TheCloudBlowsAnimalsWhilePressedAndPuffsAgainAfterTheRelease) {
  ASSERT_TRUE(Emitting("Cloud/Sprite/Puffs"));
  Hold("Cloud", 30);
  h.Step(10);
  EXPECT_TRUE(Emitting("Cloud/Sprite/Animals"));
  EXPECT_FALSE(Emitting("Cloud/Sprite/Puffs"));
  FinishScript();
  // The animals outlast the release: they still blow after 1.5 s and have given way to the puffs
  // by 1.8 s.
  h.StepSeconds(1.5);
  EXPECT_TRUE(Emitting("Cloud/Sprite/Animals"));
  h.StepSeconds(0.3);
  EXPECT_FALSE(Emitting("Cloud/Sprite/Animals"));
  EXPECT_TRUE(Emitting("Cloud/Sprite/Puffs"));
  ExpectQuiet();
}

TEST_F(Forest, TheBeetlesWingsTurnToANewHueOfTheSameStrength) {
  const Hsb before = ToHsb(Wing());
  Tap("Beetle");
  EXPECT_TRUE(Sounding("Beetle"));
  // The sound is there right after the tap, but the colour needs time to turn. Splitting it into
  // hue, saturation and brightness lets the hue be required to move while the other two stay
  // within 0.05.
  h.StepSeconds(3);
  const Hsb after = ToHsb(Wing());
  EXPECT_GT(std::abs(after.h - before.h), 0.02f);
  EXPECT_NEAR(after.s, before.s, 0.05f);
  EXPECT_NEAR(after.b, before.b, 0.05f);
  EXPECT_EQ(Wing(), At("Beetle/WingR").GetComponent<SpriteRenderer>()->color);
  ExpectQuiet();
}

TEST_F(Forest, TheCanopyRustlesAndDropsLeavesUnderTheFingerOnly) {
  auto& rustle = *At("Canopy").GetComponent<AudioSourceComponent>();
  Hold("Canopy", 60, {2, 0, 0});
  h.Step(40);
  EXPECT_TRUE(Emitting("Canopy/Leaves"));
  EXPECT_TRUE(rustle.IsPlaying());
  EXPECT_GT(rustle.Volume(), 0.4f);
  // The leaves' emitter follows the finger, which is held at an offset of 2 along x.
  EXPECT_NEAR(At("Canopy/Leaves").transform().position().x, 2, 0.05f);
  FinishScript();
  EXPECT_FALSE(Emitting("Canopy/Leaves"));
  // The leaves stop with the touch, while the rustle fades out and is checked about a second
  // later.
  h.StepSeconds(1.1);
  EXPECT_LT(rustle.Volume(), 0.01f);

  // A finger low in the scene (on the frog) leaves the canopy quiet.
  Hold("Frog", 20, {0, 0.6f, 0});
  FinishScript();
  EXPECT_FALSE(Emitting("Canopy/Leaves"));
  ExpectQuiet();
}

}  // namespace
}  // namespace fh::test
