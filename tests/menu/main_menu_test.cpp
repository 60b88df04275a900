#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/scene/scene_manager.h"
#include "menu/menu_camera.h"
#include "menu/menu_character.h"
#include "menu/menu_controller.h"
#include "platform/anim/animator_component.h"
#include "platform/anim/tweens.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/render/particle_system.h"
#include "tests/menu/menu_fixture.h"

namespace fh::test {

// Stands in for the play scenes' bird kicker, which the menu finds by its registered name.
class TestBirdKicker : public Component {
  FH_COMPONENT_NAMED(TestBirdKicker, Component, "birdkicker")
 public:
  int kicks = 0;
  void KickBird() { ++kicks; }
};
FH_DEFINE_TYPE(TestBirdKicker)
void TestBirdKicker::Reflect(TypeBuilder<TestBirdKicker>& t) { t.op("KickBird", &TestBirdKicker::KickBird); }

namespace {

using Vantor::MenuCamera;
using Vantor::MenuController;
using State = MenuController::State;

constexpr const char* kMenuFile = "Examples/Menu/Menu.scene.json";
constexpr float kEps = 1e-3f;

// The example menu scene (resources/Examples/Menu): main screen at x = 240, map from -300 to -40.
class MainMenu : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    for (const char* scene : {"Glade", "Pond"}) {
      h.engine().scenes().Register(scene, [scene] { GameObject::Create(std::string("In ") + scene); });
    }
  }
  void OpenMenu() {
    LoadFile(kMenuFile, "MainMenu");
    h.Step();  // Start
  }
  MenuController& menu() { return *MenuController::Instance(); }
  MenuCamera& cam() { return *Find("Main Camera")->GetComponent<MenuCamera>(); }
  Scrollbar& scrollbar() { return *cam().Scrollbar; }
  std::string ActiveScene() { return h.engine().scenes().activeScene().name; }
  /// Names of the scenes loaded from now on, in order.
  Lines& WatchLoads() {
    h.engine().scenes().AddSceneLoaded([this](const SceneInfo& s) { loads.push_back(s.name); });
    return loads;
  }
  Lines loads;
  bool InState(const char* state) {
    return Find("Menu")->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  void PressPlay() { TapAt({240, -1, 0}); }
  /// Leaves the menu for a play scene and comes back.
  void LeaveAndComeBack() {
    Vantor::SceneManager::Load("Glade", false);
    h.Step();
    ASSERT_EQ(ActiveScene(), "Glade");
    OpenMenu();
  }
};

TEST_F(MainMenu, TheFirstTripPansOverTheSceneDataTimeOnceAndRemembersItIsDone) {
  OpenMenu();
  EXPECT_EQ(MenuController::MenuState(), State::Menu);
  EXPECT_FALSE(Prefs::HasKey("first_start"));

  PressPlay();
  EXPECT_EQ(MenuController::MenuState(), State::Scene);
  h.StepSeconds(2.5);  // half way through the five-second pan
  const float halfWay = cam().x();
  EXPECT_LT(halfWay, 240);
  EXPECT_GT(halfWay, -170);
  EXPECT_FALSE(menu().CanChange());
  PressPlay();  // a second press while the camera moves starts nothing
  menu().ToMainMenu();
  EXPECT_EQ(MenuController::MenuState(), State::Scene);

  h.StepSeconds(2.6);
  EXPECT_NEAR(cam().x(), -170, kEps);
  EXPECT_TRUE(cam().Operable);
  EXPECT_TRUE(InState("Menu_scene"));
  EXPECT_EQ(Prefs::GetString("first_start"), "false");
  EXPECT_EQ(ActiveScene(), "MainMenu") << "only a light version opens a scene after the first trip";
}

TEST_F(MainMenu, TheHandleShowsWhereTheViewIsThroughoutThePanToTheMap) {
  OpenMenu();
  PressPlay();
  // Map bounds -300 to -40: the handle stays at the right end until the view enters the map, then
  // comes along with it; the scrollbar never pulls the panning camera.
  std::vector<float> xs;
  for (int frame = 0; frame < 5 * 60 + 10; ++frame) {
    h.Step();
    const float x = cam().x();
    xs.push_back(x);
    ASSERT_NEAR(scrollbar().value, std::clamp((x + 300) / 260, 0.0f, 1.0f), 0.002f) << "x " << x;
  }
  EXPECT_NEAR(xs.back(), -170, kEps);
  EXPECT_TRUE(std::is_sorted(xs.rbegin(), xs.rend())) << "a pan straight to the map";
}

TEST_F(MainMenu, HomeFromTheMapPansFromWhereTheViewIsWithoutAJump) {
  OpenMenu();
  PressPlay();
  h.StepSeconds(5.5);
  const float onMap = cam().x();
  menu().ToMainMenu();
  // Every frame of the way home lies between the map place and home, moving only towards home.
  float last = onMap;
  for (int frame = 0; frame < 3 * 60; ++frame) {
    h.Step();
    const float x = cam().x();
    ASSERT_GE(x, last - kEps) << "frame " << frame;
    ASSERT_LE(x, 240 + kEps) << "frame " << frame;
    last = x;
  }
  EXPECT_NEAR(last, 240, kEps);
}

TEST_F(MainMenu, OnTheFirstTripTheBirdIsKickedAndThePanWaitsTwoSeconds) {
  LoadFile(kMenuFile, "MainMenu");
  auto* bird = Find("Menu")->AddComponent<TestBirdKicker>();
  h.Step();
  PressPlay();
  EXPECT_EQ(bird->kicks, 1);
  EXPECT_EQ(MenuController::BirdState(), State::Wait);
  PressPlay();  // ignored while the first trip waits
  h.StepSeconds(1.8);
  EXPECT_EQ(cam().x(), 240);
  h.StepSeconds(0.4);
  EXPECT_LT(cam().x(), 240);
  EXPECT_EQ(MenuController::BirdState(), State::Menu);
  EXPECT_EQ(bird->kicks, 1);
  h.StepSeconds(5);
  EXPECT_NEAR(cam().x(), -170, kEps);

  // Later trips: no kick, no wait.
  menu().ToMainMenu();
  h.StepSeconds(1.1);
  PressPlay();
  EXPECT_EQ(bird->kicks, 1);
  h.StepSeconds(0.2);
  EXPECT_LT(cam().x(), 240);
}

TEST_F(MainMenu, LaterTripsGoToTheFixedPlaceInTwoSecondsWhateverTheSceneDataSays) {
  Prefs::SetString("first_start", "false");
  OpenMenu();
  menu().SetScenePos(-250);
  menu().SetTransitionTime(9);
  PressPlay();
  h.StepSeconds(1.9);
  EXPECT_GT(cam().x(), -170 + kEps);
  h.StepSeconds(0.2);
  EXPECT_NEAR(cam().x(), -170, kEps);
}

TEST_F(MainMenu, ALightVersionOpensItsFirstSceneThroughTheLoaderAfterTheVeryFirstTrip) {
  LoadFile(kMenuFile, "MainMenu");
  menu().ThisIsLightVersion = true;
  menu().FirstTimeOpenScene = "Pond";
  h.Step();
  EXPECT_TRUE(MenuController::LightVersion());
  WatchLoads();
  PressPlay();
  h.StepSeconds(6);  // the loader turns its ring for 0.8 s
  EXPECT_EQ(loads, (Lines{"Loader", "Pond"}));
  EXPECT_EQ(Prefs::GetString("first_start"), "false");
}

TEST_F(MainMenu, TheMenuReopensWhereTheChildLeftIt) {
  OpenMenu();
  PressPlay();
  h.StepSeconds(5.1);
  cam().SetX(-123.5f);
  LeaveAndComeBack();
  EXPECT_NEAR(cam().x(), -123.5f, kEps);
  EXPECT_TRUE(cam().Operable);
  EXPECT_TRUE(InState("Menu_scene"));

  h.StepSeconds(0.1);
  menu().ToMainMenu();
  EXPECT_FALSE(cam().Operable);
  EXPECT_EQ(scrollbar().value, 0);
  h.StepSeconds(1.05);
  EXPECT_NEAR(cam().x(), 240, kEps);
  LeaveAndComeBack();
  EXPECT_EQ(MenuController::MenuState(), State::Menu);
  EXPECT_FALSE(cam().enabled()) << "the map camera is off on the main screen";
  EXPECT_TRUE(InState("Menu_main_screen"));
}

class MapCamera : public MainMenu {
 protected:
  void SetUp() override {
    MainMenu::SetUp();
    MenuController::MenuState() = State::Scene;  // as after a trip to the map
    MenuController::SavedPosition() = -170;
    OpenMenu();
    ASSERT_TRUE(cam().Operable);
  }
  /// Pixels per world unit on the default screen (768 pixels for 10 units).
  static constexpr float kPixelsPerUnit = 76.8f;
  /// A finger moving `dx` pixels in `frames` steps and lifting with its last step (a fling).
  void Fling(float dx, int frames) {
    std::string script = "frame 0 down 0 512 300\n";
    for (int i = 1; i <= frames; ++i) {
      script += fmt::format("frame {} move 0 {} 300\n", i, 512 + dx * i / frames);
    }
    script += fmt::format("frame {} up 0 {} 300\n", frames, 512 + dx);
    auto parsed = ParseInputScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    input().Play(parsed.script, Time::frameCount);
    h.Step(frames + 1);
  }
};

TEST_F(MapCamera, TheMapFollowsTheFingerAndGlidesOnAfterAFling) {
  // A slow drag to the left by 2 units' worth of pixels moves the camera right by about that.
  Play(fmt::format("frame 0 down 0 600 300\nframe 1 move 0 560 300\nframe 20 move 0 {} 300\nframe 40 up 0",
                   600 - 2 * kPixelsPerUnit));
  const float afterDrag = cam().x();
  EXPECT_NEAR(afterDrag, -168, 0.05f);
  h.StepSeconds(1);
  EXPECT_NEAR(cam().x(), afterDrag, 0.01f) << "a finger that stopped before lifting leaves no speed";

  // A fling: the speed of the last movement carries on and dies away (1 % after one second).
  Fling(-4 * kPixelsPerUnit, 4);
  const float released = cam().x();
  const float speed = cam()._speed;
  // One unit per frame at 60 frames a second, already damped by that frame's step.
  EXPECT_NEAR(speed, 60 * std::pow(0.0001f, 0.5f / 60), 0.5f);
  h.StepSeconds(1);
  EXPECT_NEAR(cam()._speed, speed * 0.01f, 0.05f);
  h.StepSeconds(3);
  EXPECT_GT(cam().x(), released + 5) << "it glides on in the fling's direction";
  EXPECT_NEAR(cam()._speed, 0, 0.01f);
  EXPECT_NEAR(scrollbar().value, (cam().x() + 300) / 260, 0.002f);
}

TEST_F(MapCamera, AFlingPastTheBoundStopsAtTheOverloadAndSpringsBack) {
  cam().SetX(-45);
  cam()._speed = 3000;  // a fling far too hard for one frame: 50 units
  h.Step();
  EXPECT_NEAR(cam().x(), -40 + 34, kEps) << "held at Max + Overload";
  h.Step();
  // Past the bound the speed is replaced by the spring: 4 × the overshoot, then damped.
  EXPECT_NEAR(cam()._speed, -4 * 34 * std::pow(0.0001f, 0.5f / 60), 0.5f);
  EXPECT_LT(cam().x(), -6);
  h.StepSeconds(5);
  EXPECT_NEAR(cam().x(), -40, 0.05f) << "sprung back into the range";
  EXPECT_NEAR(scrollbar().value, 1, 0.001f);
}

TEST_F(MapCamera, TheScrollbarMovesTheCameraAndLockedOrOffTheMapStaysPut) {
  scrollbar().SetValue(0.5f);
  EXPECT_NEAR(cam().x(), -170, kEps);
  scrollbar().SetValue(0.25f);
  EXPECT_NEAR(cam().x(), -235, kEps);

  cam().Operable = false;
  const float before = cam().x();
  Fling(-10 * kPixelsPerUnit, 4);
  h.StepSeconds(0.5);
  EXPECT_EQ(cam().x(), before);

  cam().Operable = true;
  cam().setEnabled(false);
  scrollbar().SetValue(0.9f);
  EXPECT_EQ(cam().x(), before);
}

// Bounds set for a wider view (the landscape map) let a phone held upright go as much further
// either way as its view is narrower, so the pins at both ends are still reached.
TEST_F(MapCamera, AViewNarrowerThanTheBoundsWereSetForGoesThatMuchFurtherEitherWay) {
  const Camera* view = Find("Main Camera")->GetComponent<Camera>();
  cam().ViewWidth = 2 * view->orthographicSize * view->aspect() + 6;
  scrollbar().SetValue(0);
  EXPECT_NEAR(cam().x(), -303, kEps);
  scrollbar().SetValue(1);
  EXPECT_NEAR(cam().x(), -37, kEps);
  cam().SetX(-38);
  h.StepSeconds(2);
  EXPECT_NEAR(cam().x(), -38, 0.05f) << "inside the wider bounds it does not spring back";
  cam().ViewWidth = 1;  // set for a narrower view: the bounds stay as they are
  h.StepSeconds(3);
  EXPECT_NEAR(cam().x(), -40, 0.05f);
}

TEST_F(MainMenu, APinOnlyAnimatesOnATapAndItsAnimationOpensTheScene) {
  MenuController::MenuState() = State::Scene;
  MenuController::SavedPosition() = -170;
  OpenMenu();
  WatchLoads();
  TapAt({-170, 1, 0});
  EXPECT_TRUE(Find("Pin")->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName("Click"));
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_TRUE(loads.empty());
  h.StepSeconds(0.55);
  EXPECT_EQ(loads, (Lines{"Loader"}));
  h.StepSeconds(0.85);  // the loader turns its ring for 0.8 s
  EXPECT_EQ(loads, (Lines{"Loader", "Glade"}));
}

TEST_F(MainMenu, ACharacterTapOpensItsSceneThroughTheLoaderAtOnce) {
  MenuController::MenuState() = State::Scene;
  MenuController::SavedPosition() = -170;
  OpenMenu();
  WatchLoads();
  TapAt({-172, -2.5f, 0});
  EXPECT_EQ(loads, (Lines{"Loader"}));
  h.StepSeconds(0.85);  // the loader turns its ring for 0.8 s
  EXPECT_EQ(loads, (Lines{"Loader", "Pond"}));
}

TEST(MenuCharacter, PicksTriggersByEqualStepsAndFadesSoundTowardTheEdges) {
  const std::vector<std::string> three{"Wave", "Jump", "Spin"};
  struct Pick {
    float r;
    const char* expected;
  } picks[] = {{0, "Wave"}, {1.0f / 3.0f, "Wave"}, {0.34f, "Jump"}, {0.67f, "Spin"}, {1, "Spin"}};
  for (const Pick& p : picks) EXPECT_EQ(Vantor::MenuCharacter::PickTrigger(three, p.r), p.expected) << p.r;
  EXPECT_EQ(Vantor::MenuCharacter::PickTrigger({}, 0.5f), "");

  struct Volume {
    float v, expected;
  } volumes[] = {{0, 1}, {0.3f, 1}, {0.5f, 0.56f}, {0.755f, 0}, {1, 0}};
  for (const Volume& c : volumes) EXPECT_NEAR(Vantor::MenuCharacter::VolumeAt(c.v), c.expected, 0.01f) << c.v;
}

}  // namespace
}  // namespace fh::test

namespace fh::test {
namespace {

class MenuScenery : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // A holder whose animator only records its two triggers (they lead nowhere).
    const auto file = h.dataDir() / "res" / "Scenery" / "holder.controller.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file)
        << R"({"parameters": [{"name": "On", "type": "trigger"}, {"name": "Off", "type": "trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})";
    Resources::AddRoot(h.dataDir() / "res");
  }
};

TEST_F(MenuScenery, TheFlareStreamsWhileHeldAndStopsTwoAndAHalfSecondsAfterTheLastRelease) {
  Load(R"({"name": "Flare", "components": [{"type": "BoxCollider", "size": [2, 2, 1]},
      {"type": "ParticleSystem", "emissionEnabled": false, "playOnAwake": false}, {"type": "MenuFlare"}]})");
  auto* ps = Find("Flare")->GetComponent<ParticleSystem>();
  const Vec2 on = ScreenOf({0, 0, 0});
  Play(fmt::format("frame 0 down 0 {} {}\nframe 5 up 0", on.x, on.y));
  EXPECT_TRUE(ps->emissionEnabled);
  EXPECT_TRUE(ps->isEmitting());
  h.StepSeconds(1);
  // Held again before the switch-off: it is cancelled, and the next release schedules a new one.
  Play(fmt::format("frame 0 down 0 {} {}\nframe 120 up 0", on.x, on.y));
  EXPECT_TRUE(ps->emissionEnabled) << "the first release's switch-off was not cancelled";
  h.StepSeconds(2.3);
  EXPECT_TRUE(ps->emissionEnabled);
  h.StepSeconds(0.3);
  EXPECT_FALSE(ps->emissionEnabled);
}

TEST_F(MenuScenery, OnCameraTriggersOnWhenNearAndOffOnlyPastTheMargin) {
  Load(
      R"({"name": "Holder", "components": [{"type": "Animator", "runtimeAnimatorController": "Scenery/holder"}]},
          {"name": "Nest", "position": [50, 0, 0], "components": [{"type": "MenuOnCamera", "camera": "Main Camera",
           "HolderObject": "Holder"}]})");
  Animator& anim = *Find("Holder")->GetComponent<AnimatorComponent>()->runtime();
  Transform& camera = Find("Main Camera")->transform();
  struct Step {
    float cameraX;
    bool on, off;
  } steps[] = {
      {0, false, false},   // 50 away
      {15, true, false},   // 35: near
      {13, false, false},  // 37: not yet beyond Max + 2
      {12, false, true},   // 38: beyond it
      {14, false, false},  // 36: inside the margin, still off
      {16, true, false},
  };
  for (const Step& s : steps) {
    anim.ResetTrigger("On");
    anim.ResetTrigger("Off");
    camera.setPosition({s.cameraX, 0, -10});
    h.Step();
    EXPECT_EQ(anim.IsTriggerSet("On"), s.on) << s.cameraX;
    EXPECT_EQ(anim.IsTriggerSet("Off"), s.off) << s.cameraX;
  }
}

}  // namespace
}  // namespace fh::test

namespace fh::test {
namespace {

// The light edition's extras: shown by androidDisabler only when the menu says so, never hidden.
class LightEdition : public MenuTest {};

TEST_F(LightEdition, TheTargetIsShownOnlyInTheLightEdition) {
  for (bool light : {false, true}) {
    Vantor::MenuController::LightVersion() = light;
    Load(R"({"name": "Holder", "children": [{"name": "Extra", "active": false}]}, {"name": "Shown"},
            {"name": "Switch", "components": [{"type": "androidDisabler", "target": "Holder/Extra"}]},
            {"name": "Keep", "components": [{"type": "androidDisabler", "target": "Shown"}]})");
    h.Step();
    EXPECT_EQ(Find("Holder")->transform().Find("Extra")->gameObject().activeSelf(), light) << light;
    EXPECT_TRUE(Find("Shown")->activeSelf()) << light;
  }
  Vantor::MenuController::LightVersion() = false;
}

}  // namespace
}  // namespace fh::test
