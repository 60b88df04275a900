// A child who cannot read is shown what to do in every scene it plays: after a few idle seconds a
// hand points at the thing to touch (or carries the thing to drag to where it goes), in a window of
// any shape; the next touch hides it, and a touch on the hand reaches what is under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "folks/prize_chest_controller.h"
#include "photo/snapshot_script.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "scenes/idle_hint.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

struct Size {
  const char* name;
  int width, height;
};
// The window shapes of tablets, laptops, wide monitors and phones.
constexpr Size kSizes[] = {{"4x3", 1024, 768},  {"16x10", 1280, 800}, {"16x9", 1280, 720},
                           {"21x9", 1680, 720}, {"32x9", 2560, 720},  {"portrait", 600, 800},
                           {"2x3", 800, 1200},  {"9x16", 720, 1280},  {"phone", 540, 1170}};

struct HintCase {
  const char* name;
  const char* scene;
  /// What the child does first to reach the hint (an input script, "booth" to open the photo
  /// booth, or "wait" for its turn after another hand), if anything; then the scene settles for a
  /// few seconds (the map's pan, the teapot's way home) and the hand may show at once.
  const char* before;
  const char* hint;
  /// What the hand may point at (it picks the first there), and for a drag where it carries it.
  std::vector<const char*> targets;
  const char* to = nullptr;
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

const HintCase kCases[] = {
    {"MainScreen", "MainMenu", nullptr, "PlayHint", {"Play"}},
    {"Map", "MainMenu", "frame 30 tap Play", "PlayHint", {"ReefPin", "PondPin", "SnowfieldPin"}},
    {"Meadow",
     "Meadow",
     nullptr,
     "FeedHint",
     {"Apple", "Mushroom", "Carrot", "Berry"},
     "Folk/Body/MouthTarget"},
    {"PhotoBooth", "Meadow", "booth", "PhotoGame/Elements/Hint", {"PhotoGame/Elements/Shutter"}},
    {"Burrow",
     "Burrow",
     nullptr,
     "FeedHint",
     {"Pear", "Mushroom", "Acorn", "Honey"},
     "Folk/Body/MouthTarget"},
    {"Forest", "Forest", nullptr, "TapHint", {"Hedgehog"}},
    {"Kitchen", "Kitchen", nullptr, "TeaHint", {"Teapot"}, "Teapot"},
    {"KitchenFullCup",
     "Kitchen",
     "frame 0 drag 0 Teapot Background/Window 40",
     "CupHint",
     {"Cup/Tea"},
     "Troll/Body/Mouth"},
    {"Reef", "Reef", nullptr, "TapHint", {"Octopus"}},
    {"Snowfield", "Snowfield", nullptr, "TapHint", {"Snowman"}},
    {"DressupMic", "Dressup", nullptr, "MicHint", {"Screen/MicButton"}},
    {"DressupHat", "Dressup", "wait", "HatHint", {"Hat1"}, "Character/Body/Head"},
};

class IdleHintsInEveryScene : public ShippedScene,
                              public ::testing::WithParamInterface<std::tuple<HintCase, Size>> {
 protected:
  void OpenAt(const char* scene, const Size& size) {
    Open(scene);
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = size.width, .height = size.height}));
    h.Step(2);
  }
  // The camera that shows the hand (the booth's own, or the main one).
  static Camera& CameraOf(const IdleHint& hint) { return hint.View ? *hint.View : *Camera::main(); }
  // Where the drawn hand's fingertip is (Sprites/wheel_hand points up, its tip left of centre).
  static Vec2 Fingertip(GameObject& hand) {
    const Vec3 s = hand.transform().lossyScale();
    return Vec2(hand.transform().position()) + Vec2(-0.07f * s.x, 0.65f * s.y);
  }
  // How far `tip` is from the touch area of the object at `path` (0 inside): a widget's rectangle,
  // a collider's box, or else its position.
  static float Gap(const char* path, Vec2 tip, const Camera& camera) {
    GameObject& go = At(path);
    Vec2 lo, hi;
    if (go.GetComponent<RectTransform>()) {
      const auto placed = PlaceOnScreen(go);
      if (!placed) return 1e9f;
      const auto corners = placed->Corners();
      const float z = -camera.transform().position().z;
      lo = Vec2(1e9f), hi = Vec2(-1e9f);
      for (Vec2 c : corners) {
        const Vec2 w(camera.ScreenToWorldPoint({c.x, c.y, z}));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
    } else if (const BoxCollider* box = go.GetComponent<BoxCollider>()) {
      lo = Vec2(box->bounds().min());
      hi = Vec2(box->bounds().max());
    } else {
      lo = hi = Vec2(go.transform().position());
    }
    return glm::length(glm::max(Vec2(0), glm::max(lo - tip, tip - hi)));
  }
};

TEST_P(IdleHintsInEveryScene, AHandShowsWhatToDoAfterAFewIdleSecondsAndATouchHidesIt) {
  const auto& [c, size] = GetParam();
  OpenAt(c.scene, size);
  GameObject& hand = At(c.hint);
  auto* hint = hand.GetComponent<IdleHint>();
  ASSERT_TRUE(hint);
  auto* sprite = hand.GetComponent<SpriteRenderer>();
  if (c.before) {
    if (std::string(c.before) == "booth") {
      At("PhotoGame").GetComponent<Vantor::SnapshotScript>()->Init();
    } else if (std::string(c.before) != "wait") {
      Play(c.before);
      FinishScript();
    }
    h.StepSeconds(6);
    for (int i = 0; i < 60 * 5 && !hint->showing(); ++i) h.Step();
  } else {
    h.StepSeconds(hint->Delay - 1);
    EXPECT_FALSE(hint->showing()) << "too early";
    EXPECT_FALSE(sprite->enabled());
    h.StepSeconds(1.2);
  }
  ASSERT_TRUE(hint->showing()) << "no hand after " << hint->Delay << " idle seconds";
  EXPECT_TRUE(sprite->enabled());
  GameObject* target = hint->pointingAt();
  ASSERT_TRUE(target);
  EXPECT_EQ(hint->drags(), c.to != nullptr);

  // Over a loop the fingertip stays on the thing (a tap), or goes from it to the destination.
  const auto named =
      std::find_if(c.targets.begin(), c.targets.end(), [&](const char* t) { return &At(t) == target; });
  ASSERT_NE(named, c.targets.end()) << "it points at " << target->name();
  const char* targetPath = *named;
  const Camera& camera = CameraOf(*hint);
  const float unit = std::abs(hand.transform().lossyScale().y);  // world units per hand size
  float nearest = 1e9f, nearestTo = 1e9f, outside = 0;
  for (int i = 0; i < 150 && hint->showing(); ++i) {
    h.Step();
    const Vec2 tip = Fingertip(hand);
    nearest = std::min(nearest, Gap(targetPath, tip, camera));
    // Onto the destination's touch area, or as far as the lift goes (a teapot raised to pour).
    if (c.to) nearestTo = std::min(nearestTo, Gap(c.to, tip - hint->ToOffset, camera));
    const Vec3 v = camera.WorldToViewportPoint(hand.transform().position());
    outside = std::max({outside, -v.x, v.x - 1, -v.y, v.y - 1});
  }
  ASSERT_TRUE(hint->showing());
  EXPECT_LT(nearest, 0.25f * unit) << "the fingertip is not on " << targetPath;
  if (c.to) {
    EXPECT_LT(nearestTo, 0.25f * unit) << "the hand does not carry it to " << c.to;
  }
  EXPECT_LT(outside, 0.02f) << "the hand leaves the window";

  // The hand takes no touch: what is under it is picked.
  const Vec3 onHand = camera.WorldToScreenPoint(hand.transform().position());
  const Ref<GameObject> picked = Input::Current().PickAt({onHand.x, onHand.y});
  EXPECT_FALSE(picked && picked.get() == &hand) << "the hand takes the touch";
  EXPECT_FALSE(hand.GetComponent<BoxCollider>());

  // Any touch hides it.
  Play("frame 0 down 0 5 5\nframe 1 up 0");
  FinishScript();
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(sprite->enabled());
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, IdleHintsInEveryScene,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kSizes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

class IdleHintTurns : public ShippedScene {};

// Pressing the microphone button (a screen widget) hides its hand, and a finger held down
// (speaking into the microphone) is not idle: no hand while it is held.
TEST_F(IdleHintTurns, APressOnAWidgetHidesTheHandAndAHeldFingerIsNotIdle) {
  Open("Dressup");
  auto* mic = At("MicHint").GetComponent<IdleHint>();
  auto* hat = At("HatHint").GetComponent<IdleHint>();
  h.StepSeconds(mic->Delay + 0.2);
  ASSERT_TRUE(mic->showing());
  Play("frame 0 press Screen/MicButton 420");
  h.Step(3);
  for (int i = 0; i < 60 * 7 - 10; ++i) {
    h.Step();
    ASSERT_FALSE(mic->showing() || hat->showing()) << "a hand while the finger is held, frame " << i;
  }
}

// The dress-up room's two hands take turns, one at a time; after one was followed, it comes back
// later (the longer wait), at the next hat.
TEST_F(IdleHintTurns, HintsOfAScenTakeTurnsAndComeBackAfterTheLongerWait) {
  Open("Dressup");
  auto* mic = At("MicHint").GetComponent<IdleHint>();
  auto* hat = At("HatHint").GetComponent<IdleHint>();
  bool sawMic = false, sawHat = false;
  for (int i = 0; i < 60 * 20; ++i) {
    h.Step();
    ASSERT_FALSE(mic->showing() && hat->showing()) << "two hands at once";
    sawMic |= mic->showing();
    sawHat |= hat->showing();
  }
  EXPECT_TRUE(sawMic);
  EXPECT_TRUE(sawHat);

  while (!hat->showing()) h.Step();
  GameObject* first = hat->pointingAt();
  Play("frame 0 drag 0 " + at(first->GetComponent<BoxCollider>()->bounds().center) + " " +
       at(At("Character/Body/Head").transform().position()) + " 30");
  FinishScript();
  h.StepSeconds(5);  // longer than the first wait, shorter than the later ones
  EXPECT_FALSE(mic->showing() || hat->showing());
  while (!hat->showing()) h.Step();
  EXPECT_NE(hat->pointingAt(), first) << "the next showing points at another hat";
}

// The hand carries the food the folk wishes for (its thought bubble's picture), and never stays
// on a food that went away: it moves to another one, or hides when none is left.
TEST_F(IdleHintTurns, TheHandCarriesTheWishedFoodAndLeavesAFoodThatIsGone) {
  for (const char* scene : {"Meadow", "Burrow"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    auto* feed = At("FeedHint").GetComponent<IdleHint>();
    h.StepSeconds(feed->Delay + 0.2);
    ASSERT_TRUE(feed->showing());
    GameObject* food = feed->pointingAt();
    ASSERT_TRUE(food);
    const SpritePtr wish = At("Bubble/Wish").GetComponent<SpriteRenderer>()->sprite;
    ASSERT_TRUE(wish) << "no wish in the bubble";
    EXPECT_EQ(food->GetComponentInChildren<SpriteRenderer>()->sprite->name, wish->name);

    food->SetActive(false);
    h.Step();
    ASSERT_TRUE(feed->showing());
    EXPECT_NE(feed->pointingAt(), food);
    for (const Ref<GameObject>& other : feed->Targets) other->SetActive(false);
    h.Step();
    EXPECT_FALSE(feed->showing());
    EXPECT_FALSE(At("FeedHint").GetComponent<SpriteRenderer>()->enabled());
  }
}

// A full folk earns the chest: from then on the hand points at the chest, not at the food.
TEST_F(IdleHintTurns, TheFoodHandGivesWayToTheChest) {
  Open("Meadow");
  auto* feed = At("FeedHint").GetComponent<IdleHint>();
  auto* chest = At("ChestHint").GetComponent<IdleHint>();
  h.StepSeconds(feed->Delay + 0.2);
  ASSERT_TRUE(feed->showing());
  EXPECT_FALSE(chest->showing());
  At("Chest").GetComponent<PrizeChestController>()->Activate();
  h.StepSeconds(chest->Delay + 1.5);  // the chest comes into view, then its wait
  EXPECT_FALSE(feed->showing());
  ASSERT_TRUE(chest->showing());
  EXPECT_EQ(chest->pointingAt(), &At("Chest"));
}

}  // namespace
}  // namespace fh::test
