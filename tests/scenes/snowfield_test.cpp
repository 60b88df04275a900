// The shipped snowy clearing played with scripted touches, and its weather.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/scene_switches.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

// Opens the scene afresh for each test. StarsShown reads the renderer's enabled flag and not
// whether the object is active, and Wish hands back the sprite pointer, so two calls can be
// compared for the very same picture.
class Snowfield : public ShippedScene {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Open("Snowfield");
  }
  static bool StarsShown() { return At("Stars").GetComponent<MeshRenderer>()->enabled(); }
  static SpritePtr Wish() { return At("Snowman/Thought/Wish").GetComponent<SpriteRenderer>()->sprite; }
};

TEST_F(Snowfield, EveryoneAnswersATap) {
  struct Case {
    const char* object;
    Vec3 offset;
    const char* state;
  } cases[] = {{"Snowman", {0, 1.5f, 0}, "Wobble"},     {"Fir", {-0.5f, 1, 0}, "Shake"},
               {"Hare", {0, 0.8f, 0}, "Hop"},           {"Fox", {0.3f, 0.6f, 0}, "Wake"},
               {"Fir/Bullfinch", {0, 0.3f, 0}, "Sing"}, {"Lantern", {0, 1.2f, 0}, "On"}};
  // All six taps share one loaded scene, so each object has to answer whatever the earlier ones
  // are still doing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    Tap(c.object, c.offset);
    EXPECT_TRUE(In(c.object, c.state));
    EXPECT_TRUE(Sounding(c.object));
  }
  ExpectQuiet();
}

TEST_F(Snowfield, TheSnowmansWishKeepsItsFirstPictureUntilTheCloudHasGone) {
  Tap("Snowman", {0, 1.5f, 0});
  EXPECT_TRUE(In("Snowman/Thought", "Shown"));
  const SpritePtr first = Wish();
  // Without this a missing picture would pass the later comparison, null being equal to null.
  ASSERT_TRUE(first);
  // The dream is drawn inside its cloud, not beside it.
  h.StepSeconds(0.8);
  const Bounds cloudBox = At("Snowman/Thought").GetComponent<SpriteRenderer>()->bounds();
  const Bounds dream = At("Snowman/Thought/Wish").GetComponent<SpriteRenderer>()->bounds();
  // The comparisons are strict on all four sides, so a picture that merely touches the cloud's
  // edge fails too.
  EXPECT_GT(dream.min().x, cloudBox.min().x);
  EXPECT_LT(dream.max().x, cloudBox.max().x);
  EXPECT_GT(dream.min().y, cloudBox.min().y);
  EXPECT_LT(dream.max().y, cloudBox.max().y);
  // Asked again while it shows, it keeps the picture.
  auto& cloud = *At("Snowman/Thought").GetComponent<CloudControl>();
  // Only the picture left after the tenth call is compared with the first.
  for (int i = 0; i < 10; ++i) cloud.EnableCloud();
  EXPECT_EQ(Wish(), first);
  // With the 0.8 s above, this makes four seconds since the tap.
  h.StepSeconds(3.2);  // the cloud's own event hides it
  EXPECT_TRUE(In("Snowman/Thought", "Hidden"));
  ExpectQuiet();
}

TEST_F(Snowfield, TheStarsTwinkleWhileTheLanternBurnsAndItGoesOutByItself) {
  // Checked before the tap, so that the stars seen later must have come on after it.
  EXPECT_FALSE(StarsShown());
  Tap("Lantern", {0, 1.2f, 0});
  h.Step();
  EXPECT_TRUE(At("Lantern/Glow").activeSelf());
  EXPECT_TRUE(StarsShown());
  h.StepSeconds(5.2);
  EXPECT_TRUE(In("Lantern", "Off"));
  EXPECT_FALSE(StarsShown());
  ExpectQuiet();
}

TEST_F(Snowfield, SnowFallsAtANewRateEveryTenSecondsNeverAHundred) {
  auto& snow = *At("Snow").GetComponent<ParticleSystem>();
  // A set folds repeated rates together: six samples such as 40, 12, 40, 7, 12, 40 leave three
  // values, just enough for the check below.
  std::set<float> rates;
  for (int i = 0; i < 6; ++i) {
    h.StepSeconds(10);
    rates.insert(snow.emissionRate);
  }
  EXPECT_GT(rates.size(), 2u);
  for (float r : rates) {
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 99);
    // Equal to its own floor means a whole number: 37 passes, 37.5 does not.
    EXPECT_EQ(r, std::floor(r));
  }
  // It falls from above wherever the camera is.
  EXPECT_NEAR(At("Snow").transform().position().x, At("Main Camera").transform().position().x, 1e-4f);
  ExpectQuiet();
}

}  // namespace
}  // namespace fh::test
