// The shipped troll's kitchen played with scripted touches: the drag toys, the troll's animation
// events and the fish.
#include <gtest/gtest.h>

#include "character/character.h"
#include "platform/physics/box_collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_component.h"
#include "scenes/teapot_drag.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

class Kitchen : public ShippedScene {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Open("Kitchen");
  }
  static Vec3 Pos(const char* path) { return At(path).transform().position(); }
  static bool Shown(const char* path) {
    auto* r = At(path).GetComponent<RenderComponent>();
    return r && r->enabled() && At(path).activeInHierarchy();
  }
  // A drag of finger 0 from an object to a world point over `frames`, not yet released when the
  // script's last step has been fed (the release comes one frame later).
  void DragTo(const char* object, Vec3 to, int frames, Vec3 grip = Vec3{0}) {
    Play("frame 0 drag 0 " + at(Pos(object) + grip) + " " + at(to) + " " + std::to_string(frames));
  }
};

TEST_F(Kitchen, TheTeapotPoursOnlyAboveItsHeightDriftsHomeAndFillsTheCupOnce) {
  TeapotDrag& pot = *At("Teapot").GetComponent<TeapotDrag>();
  const Vec3 home = Pos("Teapot");
  const float shadowX = At("TeapotShadow").transform().localScale().x;
  // Lifted to just under the pouring height: it rises, tilts not, pours not.
  DragTo("Teapot", home + Vec3{0, pot.midY - home.y - 0.1f, 0}, 20);
  h.Step(30);
  EXPECT_GT(Pos("Teapot").y, home.y + 0.2f);
  EXPECT_FALSE(pot.TeaOn);
  EXPECT_FALSE(At("Teapot").GetComponent<AudioSourceComponent>()->enabled());
  FinishScript();

  // Lifted above it: it pours with its sound, no higher than maxY, while its shadow shrinks.
  DragTo("Teapot", Vec3{home.x, 3.5f, home.z}, 20);
  h.Step(21);
  EXPECT_TRUE(pot.TeaOn);
  EXPECT_TRUE(At("Teapot/Stream").GetComponent<AnimatorComponent>()->GetBool("tea"));
  EXPECT_TRUE(Sounding("Teapot"));
  EXPECT_LE(Pos("Teapot").y, pot.maxY + 1e-4f);
  EXPECT_GT(std::abs(At("Teapot").transform().eulerAngles().z), 1.0f);
  EXPECT_LT(At("TeapotShadow").transform().localScale().x, shadowX);
  EXPECT_FALSE(At("Cup/Tea").activeSelf());
  // Let go: pouring stops in the next frame and the cup is filled once; then the pot drifts home.
  FinishScript();
  EXPECT_FALSE(pot.TeaOn);
  EXPECT_TRUE(At("Cup/Tea").activeSelf());
  EXPECT_FALSE(At("Teapot").GetComponent<AudioSourceComponent>()->enabled());
  h.StepSeconds(3);
  EXPECT_EQ(Pos("Teapot"), home);
  EXPECT_FALSE(pot.DragOff);
  EXPECT_FLOAT_EQ(At("TeapotShadow").transform().localScale().x, shadowX);
  ExpectQuiet();
}

// Lifted high and held still, the teapot stays up and pours on; it sinks back only when let go.
TEST_F(Kitchen, AHeldTeapotStaysUpAndPoursUntilLetGo) {
  TeapotDrag& pot = *At("Teapot").GetComponent<TeapotDrag>();
  const Vec3 home = Pos("Teapot");
  const Vec3 high{home.x, pot.maxY, home.z};
  Play("frame 0 down 0 " + at(home) + "\nframe 5 move 0 " + at(home + (high - home) * 0.5f) +
       "\nframe 10 move 0 " + at(high) + "\nframe 130 up 0");
  h.Step(20);
  const float lifted = Pos("Teapot").y;
  ASSERT_GT(lifted, pot.midY);
  h.Step(90);  // 1.5 s held still
  EXPECT_NEAR(Pos("Teapot").y, lifted, 1e-3f) << "it sank while held";
  EXPECT_TRUE(pot.TeaOn);
  EXPECT_TRUE(At("Teapot/Stream").GetComponent<AnimatorComponent>()->GetBool("tea"));
  // The tea runs into the cup, not beside it.
  const Bounds stream = At("Teapot/Stream").GetComponent<RenderComponent>()->bounds();
  const Bounds cup = At("Cup").GetComponent<BoxCollider>()->bounds();
  EXPECT_GT(stream.center.x, cup.min().x);
  EXPECT_LT(stream.center.x, cup.max().x);
  EXPECT_LT(stream.min().y, cup.max().y + 0.3f) << "the stream ends in the air";
  EXPECT_GT(stream.min().y, cup.min().y);
  FinishScript();
  h.StepSeconds(3);
  EXPECT_EQ(Pos("Teapot"), home);
}

TEST_F(Kitchen, TheFullCupGoesToTheTrollWhoDrinksWhileTheTeapotWaitsForItsReturn) {
  GameObject& cup = At("Cup");
  GameObject& tea = At("Cup/Tea");
  tea.SetActive(true);
  DragTo("Cup", Pos("Troll/Body/Mouth"), 30, {0, 0.4f, 0});
  h.Step(20);
  // His eyes follow the cup.
  EXPECT_EQ(Character::Instance()->WatchTarget.get(), &cup.transform());
  EXPECT_TRUE(Shown("Troll/Body/EyeL/Pupil"));
  FinishScript();
  h.StepSeconds(1.3);
  EXPECT_TRUE(In("Troll", "Drink"));
  EXPECT_FALSE(cup.activeSelf());
  EXPECT_FALSE(tea.activeSelf());

  // While the cup is away the teapot does not move.
  const Vec3 home = Pos("Teapot");
  DragTo("Teapot", Vec3{home.x, 3, home.z}, 10);
  FinishScript();
  EXPECT_EQ(Pos("Teapot"), home);
  h.StepSeconds(3);
  EXPECT_TRUE(cup.activeSelf());
  ExpectQuiet();
}

TEST_F(Kitchen, TheSpiderIsPulledTowardTheFingerOnItsThreadUntilLetGo) {
  const Vec3 rest = Pos("Spider");
  const Vec3 finger = rest + Vec3{2.5f, -1.5f, 0};
  DragTo("Spider", finger, 10);
  h.Step(11);
  h.Step(30);  // the finger holds still: the last pull goes on
  EXPECT_GT(Pos("Spider").x, rest.x + 0.5f);
  const LineRenderer& thread = *At("Spider").GetComponent<LineRenderer>();
  ASSERT_EQ(thread.positionCount(), 2);
  EXPECT_EQ(thread.GetPosition(0), Pos("Spider"));
  EXPECT_EQ(thread.GetPosition(1), Pos("SpiderAnchor"));
  FinishScript();
  h.StepSeconds(6);  // let go, it swings back under its anchor
  EXPECT_NEAR(Pos("Spider").x, rest.x, 0.3f);
  ExpectQuiet();
}

TEST_F(Kitchen, TheSnailSlidesAlongItsShelfBetweenItsStartAndTheLeftBound) {
  const Vec3 start = Pos("ShelfR/Snail");
  struct Case {
    float toX;
    float expectX;
  } cases[] = {{start.x + 2, start.x}, {start.x - 1, start.x - 1}, {-6, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toX);
    DragTo("ShelfR/Snail", Vec3{c.toX, start.y + 0.5f, start.z}, 15, {-0.3f, 0.5f, 0});
    FinishScript();
    EXPECT_NEAR(Pos("ShelfR/Snail").x, c.expectX, 0.02f);
    EXPECT_FLOAT_EQ(Pos("ShelfR/Snail").y, start.y);
  }
  ExpectQuiet();
}

TEST_F(Kitchen, TheTrollsStompShakesTheShelvesHidesTheSnailAndDropsThePlate) {
  At("Troll").GetComponent<AnimatorComponent>()->Play("Stomp", 0, 0);
  h.StepSeconds(0.35);
  EXPECT_TRUE(In("ShelfL/Jar", "Wobble"));
  EXPECT_TRUE(In("ShelfR/Jam", "Wobble"));
  EXPECT_TRUE(In("ShelfR/Snail", "Pick"));
  h.StepSeconds(0.7);
  EXPECT_TRUE(In("ShelfL/Plate", "Fall"));
  h.StepSeconds(0.6);
  EXPECT_TRUE(In("ShelfR/Snail", "Drop"));
  ExpectQuiet();
}

TEST_F(Kitchen, ATappedMushroomIsPickedEatenFromTheTrollsHandAndGrowsBack) {
  struct Case {
    const char* place;
    const char* inHand;
    const char* otherInHand;
  } cases[] = {{"MushroomHearth", "Troll/Body/HandR/Mushroom1InHand", "Troll/Body/HandR/Mushroom2InHand"},
               {"MushroomFloor", "Troll/Body/HandR/Mushroom2InHand", "Troll/Body/HandR/Mushroom1InHand"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    Tap((std::string(c.place) + "/Sprite").c_str());
    EXPECT_TRUE(In(c.place, "Picked"));
    h.StepSeconds(0.5);
    EXPECT_TRUE(In("Troll", "Munch"));
    EXPECT_TRUE(Shown(c.inHand));
    EXPECT_FALSE(Shown(c.otherInHand));
    h.StepSeconds(0.2);
    EXPECT_TRUE(In(c.inHand, "Bite"));
    h.StepSeconds(1.2);
    EXPECT_TRUE(In("Troll", "Happy"));
    EXPECT_TRUE(h.StepUntil([&] { return In(c.place, "Grown"); }, 300));
    h.StepSeconds(1);
  }
  ExpectQuiet();
}

TEST_F(Kitchen, ATapOnTheTeapotOrTheCupClinks) {
  for (const char* thing : {"Teapot", "Cup"}) {
    SCOPED_TRACE(thing);
    At("SfxClink").GetComponent<AudioSourceComponent>()->Stop();
    Tap(thing, {0, 0.3f, 0});
    EXPECT_TRUE(Sounding("SfxClink"));
  }
  ExpectQuiet();
}

TEST_F(Kitchen, AFishSquealsAndItsSplashReachesTheTroll) {
  struct Case {
    const char* fish;
    const char* splash;
  } cases[] = {{"Tub/FishA", "troll_splash1"}, {"Tub/FishB", "troll_splash2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fish);
    Tap(c.fish, {0, 0.5f, 0});
    EXPECT_TRUE(In(c.fish, "fish1_scream", 1));
    EXPECT_TRUE(Sounding(c.fish));
    h.StepSeconds(0.6);
    EXPECT_TRUE(In("Troll", c.splash, 2));
    EXPECT_TRUE(At("Troll/Body/Splash").activeSelf());
    h.StepSeconds(1.2);
  }
  ExpectQuiet();
}

}  // namespace
}  // namespace fh::test
