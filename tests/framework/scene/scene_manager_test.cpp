#include "framework/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "framework/register_types.h"
#include "framework/scene/fade_out.h"
#include "framework/scene/scene_manager_control.h"
#include "framework/scene/scene_manager_load.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/register_types.h"
#include "tests/support/harness.h"

namespace Vantor {
namespace {

using Names = std::vector<std::string>;

// Small scenes in a resource folder of the test's own, searched before the shipped resources
// (which hold the build configuration naming "MainMenu" as the main scene).
class Navigation : public ::testing::Test {
 protected:
  // Roots are searched in the order they are added, so they are cleared first and the test's
  // folder goes in ahead of the shipped one.
  void SetUp() override {
    fh::RegisterFrameworkTypes();
    fh::RegisterUiTypes();
    fh::Resources::ClearRoots();
    fh::Resources::AddRoot(h.dataDir() / "res");
    fh::Resources::AddRoot(fh::test::SourceResources());
    Scene("Splash", R"([{"name": "Splash", "components": [{"type": "Splash"}]}])");
    Scene("MainMenu", R"([{"name": "Nav", "components": [{"type": "SceneManagerControl"}]}])");
    Scene("FadeMenu",
          R"([{"name": "Nav", "components": [{"type": "SceneManagerControl", "FadeLoad": true}]}])");
    Scene("Loader", R"([{"name": "Work", "components": [{"type": "SceneManagerLoad"}]}])");
    Scene(
        "HeldLoader",
        R"([{"name": "Work", "components": [{"type": "SceneManagerLoad", "_allowSceneActivation": false}]}])");
    Scene("SlowLoader",
          R"([{"name": "Work", "components": [{"type": "SceneManagerLoad", "_unloadResources": true}]}])");
    Scene("A", R"([{"name": "InA"}])");
    Scene("Faded", R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "FadeOut", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 0, 0]},
                                           {"type": "FadeOut"}]}]},
        {"name": "Nav", "components": [{"type": "SceneManagerControl", "FadeLoad": true}]}])");
    // Index 0 has to stay Splash, because backing out of an empty stack lands there. FadeMenu,
    // HeldLoader, SlowLoader and Faded are not listed and still load by name.
    h.engine().scenes().SetBuildList({"Splash", "MainMenu", "Loader", "A"});
  }
  // Takes the JSON array of objects as text and wraps it into a scene document. The temporary
  // stream closes at the end of its statement, so the file is complete before a load can read it.
  void Scene(const std::string& name, const std::string& objects) {
    auto f = h.dataDir() / "res" / "Scenes" / (name + ".scene.json");
    std::filesystem::create_directories(f.parent_path());
    std::ofstream(f) << R"({"objects": )" << objects << "}";
  }
  std::string Active() { return h.engine().scenes().activeScene().name; }
  // Looked up again on each call, since a scene switch destroys the previous Nav. The active scene
  // must contain one, as the result of Find is used without a null check.
  SceneManagerControl* Nav() { return fh::GameObject::Find("Nav")->GetComponent<SceneManagerControl>(); }
  fh::test::Harness h;
};

TEST_F(Navigation, SplashOpensTheMainSceneDirectlyAfterItsDelay) {
  ASSERT_TRUE(h.LoadScene("Splash"));
  // 2.9 s and then 3.1 s in total bracket the splash delay from both sides.
  h.StepSeconds(2.9);
  EXPECT_EQ(Active(), "Splash");
  h.StepSeconds(0.2);
  EXPECT_EQ(Active(), "MainMenu");
  // The splash scene leaves no entry of its own, so going back can't return to it.
  EXPECT_EQ(SceneManager::Stack(), Names{"MainMenu"});
  EXPECT_EQ(SceneManager::LastLevel(), "MainMenu");
}

TEST_F(Navigation, LoadsThroughTheLoaderAndBackBuildTheStack) {
  SceneManager::Load("MainMenu", false);
  h.Step(1);
  Nav()->Load("A");
  h.Step(1);
  EXPECT_EQ(Active(), "Loader");
  // One frame enters the loader and two more bring up the target, which is why the loader route
  // below steps three frames at once.
  h.Step(2);
  EXPECT_EQ(Active(), "A");
  SceneManager::Load("MainMenu", true);
  h.Step(3);
  EXPECT_EQ(Active(), "MainMenu");
  // The stack records the requested scenes; the loader passed on the way is not pushed.
  EXPECT_EQ(SceneManager::Stack(), (Names{"MainMenu", "A", "MainMenu"}));
  // Previous re-shows A directly, leaving it on top.
  SceneManager::Previous();
  h.Step(1);
  EXPECT_EQ(Active(), "A");
  EXPECT_EQ(SceneManager::Stack(), (Names{"MainMenu", "A"}));
  // LastLevel does not mirror the top of the stack: A is on top and showing, yet it still reads
  // MainMenu.
  EXPECT_EQ(SceneManager::LastLevel(), "MainMenu");
  SceneManager::Previous();
  h.Step(1);
  SceneManager::Previous();  // empties the stack: back to build index 0
  h.Step(1);
  EXPECT_EQ(Active(), "Splash");
  EXPECT_TRUE(SceneManager::Stack().empty());
}

TEST_F(Navigation, AMissingOrBrokenSceneLeavesTheLoaderForTheSceneBefore) {
  // Wrapped by Scene() this gives malformed JSON, so the file exists but can't be parsed, while
  // "Nowhere" has no file at all.
  Scene("Broken", "[ {");
  for (const char* name : {"Nowhere", "Broken"}) {
    SceneManager::Load("MainMenu", false);
    h.Step(1);
    // Cleared in each pass, so that the count of one error below belongs to this name alone.
    h.ClearLog();
    Nav()->Load(name);
    h.Step(1);
    // The loader opens even for a scene that can't be loaded; the failure shows up once the loader
    // tries the target.
    EXPECT_EQ(Active(), "Loader");
    h.Step(3);
    EXPECT_EQ(Active(), "MainMenu") << name;
    // The failed name must be gone from the stack, or a later Previous would lead back to it.
    EXPECT_EQ(SceneManager::Stack().back(), "MainMenu") << name;
    EXPECT_EQ(h.Count(fh::LogKind::Error), 1) << h.LogText();
    EXPECT_TRUE(h.LogContains(name)) << h.LogText();
  }
}

TEST_F(Navigation, MainStandsForTheMainSceneOnlyInTheControl) {
  SceneManager::Load("MainMenu", false);
  h.Step(1);
  Nav()->LoadWithoutLoader("Main");
  h.Step(1);
  EXPECT_EQ(SceneManager::Stack().back(), "MainMenu");
  SceneManager::Load("Main", false);  // a scene literally named "Main": none here
  h.Step(1);
  // On the direct route the name is pushed although the load fails, unlike the loader route, which
  // takes a failed name off again.
  EXPECT_EQ(SceneManager::Stack().back(), "Main");
  EXPECT_TRUE(h.LogContains("Scene 'Main' couldn't be loaded"));
}

TEST_F(Navigation, ReloadPushesTheCurrentSceneAgain) {
  SceneManager::Load("MainMenu", false);
  h.Step(1);
  Nav()->ReloadWithoutLoader();
  h.Step(1);
  // A reload is an ordinary push, so one Previous afterwards removes the duplicate and shows the
  // same scene.
  EXPECT_EQ(SceneManager::Stack(), (Names{"MainMenu", "MainMenu"}));
  Nav()->Previous();
  h.Step(1);
  EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(Navigation, FadeStepRequestsTheSceneOneSecondAfterThePress) {
  SceneManager::Load("FadeMenu", false);
  h.Step(1);
  std::vector<bool> fades;
  SceneManagerControl::OnFadeEvent().Add([&](bool on) { fades.push_back(on); });
  Nav()->LoadWithoutLoader("A");
  // The event fires inside the call, before a frame has been stepped.
  EXPECT_EQ(fades, std::vector<bool>{true});
  // 0.95 s is just short of the one-second wait and 1.05 s just past it.
  h.StepSeconds(0.95);
  EXPECT_EQ(Active(), "FadeMenu");
  h.StepSeconds(0.1);
  EXPECT_EQ(Active(), "A");
}

TEST_F(Navigation, WithheldActivationSwitchesOnTheFirstPollAtNinetyPercent) {
  // Loading A this way makes it LastLevel. Entering HeldLoader through the engine's own scene list
  // afterwards leaves that value alone.
  SceneManager::Load("A", false);
  h.Step(1);
  // The loader scene is entered by name here; it loads LastLevel ("A").
  h.engine().scenes().LoadScene("HeldLoader");
  h.Step(1);
  EXPECT_EQ(Active(), "HeldLoader");
  h.Step(1);  // the load begins, reaches 0.9 at the end of the frame
  EXPECT_EQ(Active(), "HeldLoader");
  h.Step(2);  // the poll grants activation, the switch follows at the end of that frame
  EXPECT_EQ(Active(), "A");
}

TEST_F(Navigation, UnloadingResourcesKeepsTheLoaderAtLeastTwoAndAHalfSeconds) {
  SceneManager::Load("A", false);
  h.Step(1);
  h.engine().scenes().LoadScene("SlowLoader");
  h.Step(1);
  // Taken after the frame that activates SlowLoader, so the wait is measured from the loader's
  // first moment.
  const double entered = fh::Time::time;
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "A"; }, 1000));
  EXPECT_GE(fh::Time::time - entered, 2.5);
  // The upper bound leaves 0.2 s for the frames around the wait, so a loader that hangs on longer
  // fails too.
  EXPECT_LT(fh::Time::time - entered, 2.7);
}

TEST_F(Navigation, TheFadeOverlayIsOpaqueAtTheSwitchAndClearsOverTheLoader) {
  SceneManager::Load("Faded", false);
  h.Step(2);
  // This pointer is used across several scene switches, which works because the overlay is
  // detached and outlives its scene.
  FadeOut* overlay = FadeOut::Instance();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->transform().parent(), nullptr);  // detached to survive on its own
  auto alpha = [&] { return overlay->GetComponent<fh::Graphic>()->color.a; };
  Nav()->Load("A");
  // The overlay is already opaque at 0.55 s, well before the scene request at one second, so the
  // switch can't be seen.
  h.StepSeconds(0.55);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  h.StepSeconds(0.45);  // the switch to the loader happens now, fully dark
  // Steps a few frames more, as the switch may fall just after the one-second mark.
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "Loader"; }, 5));
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "A"; }, 10));
  h.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_EQ(FadeOut::Instance(), overlay);  // the same live overlay all along
  // A copy in a later scene removes itself.
  SceneManager::Load("Faded", false);
  h.Step(3);
  EXPECT_EQ(FadeOut::Instance(), overlay);
  // The duplicate must be destroyed, not merely ignored by Instance().
  EXPECT_EQ(fh::FindObjectsOfType<FadeOut>().size(), 1u);
}

// A change through the loader that no button faded for (a back button, the map's folk, the wheel,
// a shortcut) is covered too: the overlay darkens first, and a second request meanwhile is dropped.
// The loader (as shipped, with its minimum show) then shows its ring while the overlay clears.
TEST_F(Navigation, EveryChangeThroughTheLoaderIsCoveredAndTheRingShows) {
  Scene("Loader", R"([{"name": "Ring"},
      {"name": "Work", "components": [{"type": "SceneManagerLoad", "_minimumShowTime": 0.8}]}])");
  SceneManager::Load("Faded", false);
  h.Step(2);
  FadeOut* overlay = FadeOut::Instance();
  ASSERT_TRUE(overlay);
  auto alpha = [&] { return overlay->GetComponent<fh::Graphic>()->color.a; };
  SceneManager::Load("A", true);
  SceneManager::Load("MainMenu", true);  // a second tap while the screen darkens
  h.StepSeconds(0.25);
  EXPECT_EQ(Active(), "Faded");
  EXPECT_GT(alpha(), 0.2f);
  EXPECT_LT(alpha(), 0.8f);
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "Loader"; }, 40));
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_EQ(SceneManager::Stack().back(), "A");
  h.StepSeconds(0.6);
  EXPECT_EQ(Active(), "Loader");  // the ring turns in the clear
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_TRUE(fh::GameObject::Find("Ring"));
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "A"; }, 30));
  EXPECT_EQ(SceneManager::Stack(), (Names{"Faded", "A"}));
  // Without a loader nothing waits for the overlay.
  SceneManager::Load("MainMenu", false);
  h.Step();
  EXPECT_EQ(Active(), "MainMenu");
}

// Return() goes back to the scene this one was opened from: into the gated area it was opened
// from without a new pass, home when there is nothing below. A gated scene stays closed otherwise.
TEST_F(Navigation, ReturnGoesBackToTheSceneBelowEvenIntoTheGatedAreaItCameFrom) {
  Scene("ForParents", R"([{"name": "InParents"}])");
  SceneManager::Load("MainMenu", false);
  SceneManager::PermitGated("ForParents");  // the gate was passed
  SceneManager::Load("ForParents", false);
  SceneManager::Load("A", true);
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "A"; }, 10));
  EXPECT_EQ(SceneManager::Stack(), (Names{"MainMenu", "ForParents", "A"}));
  SceneManager::Return();
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "ForParents"; }, 10)) << Active();
  EXPECT_EQ(SceneManager::Stack(), (Names{"MainMenu", "ForParents"}));
  SceneManager::Return();
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "MainMenu"; }, 10)) << Active();
  EXPECT_EQ(SceneManager::Stack(), (Names{"MainMenu"}));
  SceneManager::Return();  // nothing below: the main scene again
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "Loader"; }, 10));
  ASSERT_TRUE(h.StepUntil([&] { return Active() == "MainMenu"; }, 10));
  // Without a pass the gated scene does not open, and Return gave no lasting way in.
  SceneManager::Load("ForParents", false);
  h.Step();
  EXPECT_EQ(Active(), "MainMenu");
}

}  // namespace
}  // namespace Vantor
