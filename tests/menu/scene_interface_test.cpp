#include <fmt/format.h>
#include <gtest/gtest.h>

#include "framework/scene/scene_manager.h"
#include "menu/back_button.h"
#include "menu/drop_down_panel.h"
#include "menu/scene_ui.h"
#include "platform/anim/animation_component.h"
#include "platform/anim/animator_component.h"
#include "platform/core/event_list.h"
#include "platform/render/sprite_renderer.h"
#include "tests/menu/menu_fixture.h"

namespace fh::test {
namespace {

using Vantor::BackButton;
using Vantor::SceneUI;

// The example play-scene interface (resources/Examples/SceneUI).
class SceneInterface : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    LoadFile("Examples/SceneUI/PlayScene.scene.json", "Meadow");
    h.engine().scenes().AddSceneLoaded([this](const SceneInfo& s) { loads.push_back(s.name); });
  }
  BackButton& back() { return *Find("Back")->GetComponent<BackButton>(); }
  Animation& fades() { return *Find("Back")->GetComponent<Animation>(); }
  bool Drop() { return Find("DropDown")->GetComponent<AnimatorComponent>()->GetBool("Drop"); }
  Lines loads;
};

TEST_F(SceneInterface, TheBackButtonSitsInTheTopLeftCornerAndReturnsToTheMainScene) {
  h.Step();
  // The build's main scene, not the scene data's "Meadow".
  EXPECT_EQ(back()._sceneName, "MainMenu");
  EXPECT_EQ(back()._sceneName, Vantor::SceneManager::MainSceneName());

  const Camera& cam = *Camera::main();
  const float depth = cam.nearClipPlane + 1;
  const Vec3 corner = cam.ScreenToWorldPoint({0, float(Application::screenHeight()), depth});
  const float w = Find("Back")->GetComponent<SpriteRenderer>()->bounds().size().x;
  ASSERT_GT(w, 0);
  const Vec3 p = Find("Back")->transform().localPosition();
  EXPECT_NEAR(p.x, corner.x + w / 2, 1e-3f);
  EXPECT_NEAR(p.y, corner.y - w / 2, 1e-3f);
  EXPECT_NEAR(p.z, depth, 1e-3f);
  EXPECT_TRUE(back()._isPlaced);

  // A touch that starts on the button leaves at once, before the finger lifts.
  const Vec2 on = ScreenOf(Find("Back")->transform().position());
  input().Play(ParseInputScript(fmt::format("frame 0 down 0 {} {}\nframe 30 up 0", on.x, on.y)).script,
               Time::frameCount);
  h.Step(2);
  EXPECT_EQ(loads.front(), "Loader");
  EXPECT_EQ(Vantor::SceneManager::LastLevel(), "MainMenu");
}

TEST_F(SceneInterface, TheFadeBackInFollowsOnlyATouchThatStartedOnTheButton) {
  h.Step();
  Log::SetDevelopment(true);
  TapAt({3, -3, 0});  // elsewhere
  EXPECT_FALSE(fades().isPlaying());
  EXPECT_FALSE(h.LogContains("null"));  // a touch on nothing is not logged
  Log::SetDevelopment(false);
  back()._isButtonPicked = true;  // as after an earlier touch on the button in this visit
  TapAt({3, -3, 0});
  EXPECT_TRUE(fades().IsPlaying("BackButtonFadeIn"));
  EXPECT_TRUE(loads.empty());
}

TEST_F(SceneInterface, SceneUISwitchesBetweenTheNormalBoothAndCarouselPieces) {
  SceneUI& ui = *SceneUI::Instance();
  GameObject* normal = Find("Normal");
  const auto booth = Ref<GameObject>(ui.CamUIElements[0]);
  const auto carousel = Ref<GameObject>(ui.CarouselUIElements[0]);
  struct Step {
    std::function<void()> act;
    bool normal, booth, carousel;
  } steps[] = {
      {[&] { ui.SetUIEnabled(false); }, false, true, false},
      {[&] { ui.SetUIEnabled(true); }, true, false, false},
      {[&] { ui.SetCarUIEnabled(true); }, false, false, true},
      // The normal interface comes back; the carousel's stays up with it.
      {[&] { ui.SetUIEnabled(true); }, true, false, true},
      {[&] { ui.SetCarUIEnabled(false); }, true, false, false},
  };
  for (Step& s : steps) {
    s.act();
    EXPECT_EQ(normal->activeSelf(), s.normal);
    EXPECT_EQ(booth->activeSelf(), s.booth);
    EXPECT_EQ(carousel->activeSelf(), s.carousel);
  }
  EXPECT_TRUE(CallOperation(ui, "CarUIEnabled", true));  // bound from scene data too
  EXPECT_TRUE(carousel->activeSelf());
}

TEST_F(SceneInterface, TheDropDownPanelRetractsAfterThreeSecondsAndEachClickRestartsFive) {
  h.Step();
  EXPECT_TRUE(Drop());
  h.StepSeconds(2.9);
  EXPECT_TRUE(Drop());
  h.StepSeconds(0.2);
  EXPECT_FALSE(Drop());

  auto* panel = Find("DropDown")->GetComponent<Vantor::DropDownPanel>();
  panel->Click();  // down again
  EXPECT_TRUE(Drop());
  h.StepSeconds(4);
  panel->Click();  // up
  panel->Click();  // down: the retraction is 5 s from now
  h.StepSeconds(4.9);
  EXPECT_TRUE(Drop());
  h.StepSeconds(0.2);
  EXPECT_FALSE(Drop());

  // Used once per visit: switched off, it goes.
  panel->setEnabled(false);
  h.Step();
  EXPECT_EQ(Find("DropDown"), nullptr);
}

}  // namespace
}  // namespace fh::test
