// The next-scene wheel: its choice among the play scenes (avoiding this one and the recent ones,
// also with fewer scenes than that rule needs), the faces, the click sectors, the spin's end with
// the fanfare and the load, and closing it.
#include <fmt/format.h>

#include <algorithm>

#include "framework/scene/scene_manager.h"
#include "menu/carousel_controller.h"
#include "menu/menu_controller.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/clock.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "tests/menu/menu_fixture.h"

namespace fh::test {
namespace {

using Vantor::CarouselController;
using Vantor::MenuController;

const std::vector<std::string> kSeven = {"S0", "S1", "S2", "S3", "S4", "S5", "S6"};

class Carousel : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Clock::SetSource(clock);
  }
  void TearDown() override { Clock::SetSource(nullptr); }

  // The wheel for `scenes` (faces are the food pictures, camera x 10 × (index + 1)), shown in the
  // scene named `current`; runs its start.
  CarouselController& Show(const std::vector<std::string>& scenes, const std::string& current) {
    const char* pictures[] = {"apple", "berry", "acorn", "carrot", "mushroom", "pear", "flower"};
    std::string names, faces, fix;
    for (size_t i = 0; i < scenes.size(); ++i) {
      names += fmt::format("{}\"{}\"", i ? ", " : "", scenes[i]);
      faces += fmt::format("{}\"Sprites/{}\"", i ? ", " : "", pictures[i % 7]);
      fix += fmt::format("{}{}", i ? ", " : "", 10 * (i + 1));
    }
    Load(fmt::format(R"(
      {{"name": "UI", "components": [{{"type": "SceneUI", "UIElements": ["Back"], "CarouselUIElements": ["WheelUI"]}}]}},
      {{"name": "Back"}}, {{"name": "WheelUI", "active": false}},
      {{"name": "Hand", "components": [{{"type": "Animator", "runtimeAnimatorController": "Animations/Carousel/hand"}}]}},
      {{"name": "Burst", "components": [{{"type": "ParticleSystem", "emissionRate": 0, "playOnAwake": false}}]}},
      {{"name": "Wheel", "components": [
        {{"type": "AudioSource", "clip": "Sounds/tap", "playOnAwake": false}},
        {{"type": "CarouseleController", "Scenes": [{}], "Faces": [{}], "MainMenuCameraPositionFix": [{}],
          "_choosenFaces": ["Wheel/Axis/F0", "Wheel/Axis/F1", "Wheel/Axis/F2", "Wheel/Axis/F3", "Wheel/Axis/F4", "Wheel/Axis/F5"],
          "Axis": "Wheel/Axis", "Particles": "Burst", "Helper": "Hand"}}],
        "children": [{{"name": "Axis", "components": [{{"type": "AudioSource", "clip": "Sounds/fanfare", "playOnAwake": false}}],
          "children": [{{"name": "F0", "components": [{{"type": "SpriteRenderer"}}]}}, {{"name": "F1", "components": [{{"type": "SpriteRenderer"}}]}},
                       {{"name": "F2", "components": [{{"type": "SpriteRenderer"}}]}}, {{"name": "F3", "components": [{{"type": "SpriteRenderer"}}]}},
                       {{"name": "F4", "components": [{{"type": "SpriteRenderer"}}]}}, {{"name": "F5", "components": [{{"type": "SpriteRenderer"}}]}}]}}]}})",
                     names, faces, fix),
         current);
    h.Step();
    return *Find("Wheel")->GetComponent<CarouselController>();
  }
  std::string FaceSprite(int face) {
    const SpritePtr& s = Find("Wheel")
                             ->transform()
                             .Find("Axis/F" + std::to_string(face))
                             ->gameObject()
                             .GetComponent<SpriteRenderer>()
                             ->sprite;
    return s ? s->name : "none";
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 12, 24, 12));
};

TEST_F(Carousel, TheChoiceAvoidsThisSceneAndTheRecentOnesAndTheFacesFollow) {
  MenuController::LoadedScenes() = {0, 1, 2, 3, 4};
  CarouselController& wheel = Show(kSeven, "S5");
  EXPECT_EQ(wheel.sceneToLoadName(), "S6");
  EXPECT_EQ(MenuController::LoadedScenes(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // The candidates' debug line is for development builds only.
  EXPECT_FALSE(h.LogContains("6 "));
  // Face 2 shows the pick; the others the rest in increasing order, never the current scene.
  EXPECT_EQ(wheel.choosenScenes(), (std::vector<std::string>{"S0", "S1", "S6", "S2", "S3", "S4"}));
  EXPECT_EQ(FaceSprite(2), "flower");
  EXPECT_EQ(FaceSprite(0), "apple");
  EXPECT_EQ(FaceSprite(5), "mushroom");
  // The carousel's interface replaces the scene's.
  EXPECT_FALSE(Find("Back"));
  EXPECT_TRUE(Find("WheelUI"));

  // More than 5 recent entries: the next wheel starts from an empty list (plus its own scene).
  CarouselController& next = Show(kSeven, "S6");
  EXPECT_EQ(MenuController::LoadedScenes(), (std::vector<int>{6}));
  EXPECT_NE(next.sceneToLoadName(), "S6");
  // A scene that is not on the wheel counts as scene 0.
  MenuController::LoadedScenes().clear();
  Show(kSeven, "Elsewhere");
  EXPECT_EQ(MenuController::LoadedScenes(), (std::vector<int>{0}));
}

TEST_F(Carousel, ManySeededSpinsNeverPickThisOrARecentScene) {
  for (int seed : {0, 1, 7, 123, 500, 999}) {
    SCOPED_TRACE(seed);
    MenuController::LoadedScenes().clear();
    clock->Set(DateTime::FromCivil(2026, 12, 24, 12, 0, 0, seed));
    std::string current = "S0";
    std::vector<int> seen(7, 0);
    for (int spin = 0; spin < 30; ++spin) {
      const std::vector<int> recent =
          MenuController::LoadedScenes().size() > 5 ? std::vector<int>{} : MenuController::LoadedScenes();
      CarouselController& wheel = Show(kSeven, current);
      const int chosen = wheel.sceneToLoadIndex();
      ASSERT_GE(chosen, 0);
      EXPECT_NE(wheel.sceneToLoadName(), current);
      EXPECT_TRUE(std::find(recent.begin(), recent.end(), chosen) == recent.end()) << "spin " << spin;
      ++seen[size_t(chosen)];
      current = wheel.sceneToLoadName();
      clock->Advance(std::chrono::milliseconds(37 + seed));
    }
    for (int s = 0; s < 7; ++s) EXPECT_GT(seen[size_t(s)], 0) << "scene " << s << " never chosen";
  }
}

TEST_F(Carousel, FewerScenesThanTheRecentRuleNeedsStillGiveAPick) {
  // Two scenes alternate; the faces repeat the one other scene.
  std::string current = "Meadow";
  for (int spin = 0; spin < 8; ++spin) {
    CarouselController& wheel = Show({"Meadow", "Burrow"}, current);
    ASSERT_FALSE(wheel.sceneToLoadName().empty());
    EXPECT_NE(wheel.sceneToLoadName(), current);
    current = wheel.sceneToLoadName();
  }
  CarouselController& two = Show({"Meadow", "Burrow"}, "Meadow");
  EXPECT_EQ(two.choosenScenes(), std::vector<std::string>(6, "Burrow"));
  // A single play scene: it is picked again rather than nothing.
  CarouselController& one = Show({"Meadow"}, "Meadow");
  EXPECT_EQ(one.sceneToLoadName(), "Meadow");
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
}

TEST_F(Carousel, ClickSectorsOnBothSidesOfEveryEdge) {
  struct Case {
    float angle;
    int sector;
    bool clicks;  // coming from another sector
  } cases[] = {
      {0, 6, false},      {5, 6, false},       {29.9f, 6, false}, {30, 6, false},     {30.1f, 1, false},
      {54.99f, 1, false}, {55, 1, true},       {65, 1, true},     {65.01f, 1, false}, {89.9f, 1, false},
      {90, 2, false},     {114.99f, 2, false}, {115, 2, true},    {125, 2, true},     {125.01f, 2, false},
      {150, 2, false},    {174.99f, 3, false}, {175, 3, true},    {185, 3, true},     {185.01f, 3, false},
      {210, 4, false},    {234.99f, 4, false}, {235, 4, true},    {245, 4, true},     {245.01f, 4, false},
      {270, 4, false},    {294.99f, 5, false}, {295, 5, true},    {305, 5, true},     {305.01f, 5, false},
      {330, 6, false},    {354.99f, 6, false}, {355, 6, true},    {359.99f, 6, true}, {360, 6, false},
      {-5, 6, true},      {-60, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(CarouselController::SectorOf(c.angle), c.sector);
    const int other = c.sector == 1 ? 2 : 1;
    EXPECT_EQ(CarouselController::Clicks(c.angle, other), c.clicks);
    EXPECT_FALSE(CarouselController::Clicks(c.angle, c.sector));  // the same sector clicks once
  }
  // Turning the real axis: one click per sector passed near its centre.
  Show(kSeven, "S0");
  Transform& axis = Find("Wheel")->transform().Find("Axis")->gameObject().transform();
  AudioSourceComponent& click = *Find("Wheel")->GetComponent<AudioSourceComponent>();
  axis.setLocalEulerAngles({0, 0, 40});
  h.Step();
  EXPECT_FALSE(click.IsPlaying());
  axis.setLocalEulerAngles({0, 0, 58});
  h.Step();
  EXPECT_TRUE(click.IsPlaying());
}

TEST_F(Carousel, TheHintHandWavesEveryFourSecondsUntilTheFirstTouchSpinsTheWheel) {
  Show(kSeven, "S0");
  AnimatorComponent& hand = *Find("Hand")->GetComponent<AnimatorComponent>();
  auto tapping = [&] { return hand.GetCurrentAnimatorStateInfo(0).IsName("Tap"); };
  h.StepSeconds(3.9);
  EXPECT_FALSE(tapping());
  h.StepSeconds(0.2);
  EXPECT_TRUE(tapping());
  h.StepSeconds(2);  // the tap is over; the next hint comes 4 s after the last
  EXPECT_FALSE(tapping());
  h.StepSeconds(2.1);
  EXPECT_TRUE(tapping());
  TapAt({3, -3, 0});  // a touch anywhere
  h.StepSeconds(10);
  EXPECT_FALSE(tapping());
  EXPECT_FALSE(Find("Wheel")->GetComponent<CarouselController>()->IsInvoking("Hint"));
}

TEST_F(Carousel, TheSpinsEndCelebratesAndLoadsThroughTheLoaderUnlessTheWheelIsClosed) {
  MenuController::SavedPosition() = -300;
  MenuController::LoadedScenes() = {0, 1, 2, 3, 4};
  CarouselController& wheel = Show(kSeven, "S5");
  wheel.LoadLevel();
  EXPECT_FLOAT_EQ(MenuController::SavedPosition(), 70);  // the chosen scene's pin on the map
  EXPECT_FLOAT_EQ(Find("Burst")->GetComponent<ParticleSystem>()->emissionRate, 20);
  AudioSourceComponent& fanfare =
      *Find("Wheel")->transform().Find("Axis")->gameObject().GetComponent<AudioSourceComponent>();
  h.StepSeconds(0.4);
  EXPECT_FALSE(fanfare.IsPlaying());
  h.StepSeconds(0.2);
  EXPECT_TRUE(fanfare.IsPlaying());
  EXPECT_NE(Vantor::SceneManager::LastLevel(), "S6");
  h.StepSeconds(0.5);
  EXPECT_EQ(Vantor::SceneManager::LastLevel(), "S6");

  // Closed within the second after the spin's end: no load, and the menu's camera x comes back.
  MenuController::LoadedScenes() = {0, 1, 2, 3, 4};
  CarouselController& again = Show(kSeven, "S5");
  again.LoadLevel();
  h.StepSeconds(0.5);
  GameObject* closer = GameObject::Create("Closer");
  closer->AddComponent<Vantor::CarouselDisabler>()->Disable();
  EXPECT_FALSE(Find("WheelUI"));
  EXPECT_TRUE(Find("Back"));
  EXPECT_FLOAT_EQ(MenuController::SavedPosition(), 70);  // the camera x when this wheel started
  const size_t loads = Vantor::SceneManager::Stack().size();
  h.StepSeconds(2.5);
  EXPECT_EQ(Vantor::SceneManager::Stack().size(), loads);
  EXPECT_FALSE(Find("Wheel"));
}

}  // namespace
}  // namespace fh::test
