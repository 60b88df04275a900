// Launcher shortcuts, reminder texts, the frame-rate guards and their label.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "app/register_all_types.h"
#include "device/notification_control.h"
#include "device/performance_guards.h"
#include "device/quick_action_handler.h"
#include "framework/lifecycle/background_sound_pause.h"
#include "localization/localization.h"
#include "platform/core/json_text.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/device/launcher_shortcuts.h"
#include "platform/render/gui.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "tests/framework/support/recorder.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

// -- Shortcuts ------------------------------------------------------------------------------------

class Shortcuts : public ::testing::Test {
 protected:
  // The pending shortcut is static and so outlives a fixture. It is cleared here and in TearDown
  // so that no test starts with one left by another.
  void SetUp() override {
    RegisterAllTypes();
    h.engine().scenes().SetBuildList({"Splash", "MainMenu", "Loader", "Pond"});
    // The callback counts loads of Pond, so a test can tell one opening from two even when the
    // active scene's name stays the same.
    h.engine().scenes().Register("Pond", [this] { ++pondLoads; });
    LauncherShortcuts::Clear();
  }
  void TearDown() override { LauncherShortcuts::Clear(); }
  // The list holds Nowhere, which the build list lacks, so that name passes the handler's own list
  // and has to be refused by the build check. A shortcut meant for the handler's start must be set
  // before this call.
  void StartWithHandler() {
    auto errors = h.LoadSceneText(
        R"({"objects": [{"name": "Shortcuts", "components": [{"type": "quickActionHandler", "_scenes": ["Pond", "Nowhere"]}]}]})");
    // A failed ASSERT returns from this helper only; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  std::string Scene() { return h.engine().scenes().activeScene().name; }

  Harness h;
  int pondLoads = 0;
};

TEST_F(Shortcuts, AShortcutOpensItsSceneThroughTheLoaderOnceAndACopyOfTheHandlerGoes) {
  LauncherShortcuts::Set({.type = "Pond"});
  StartWithHandler();
  EXPECT_FALSE(LauncherShortcuts::Current());  // taken and forgotten
  ASSERT_TRUE(h.StepUntil([&] { return Scene() == "Pond"; }, 600)) << h.LogText();
  EXPECT_TRUE(h.LogContains("Type: Pond\n  isAwakeFromBackground: False"));
  EXPECT_EQ(pondLoads, 1);

  // Focus comes back without a new shortcut: nothing more opens. A handler that another scene
  // brings along removes itself, so one handler lives.
  for (Component* c : FindObjectsOfType(QuickActionHandler::StaticType())) c->OnApplicationFocus(true);
  h.LoadSceneText(
      R"({"objects": [{"name": "Shortcuts", "components": [{"type": "quickActionHandler", "_scenes": ["Pond"]}]}]})",
      "Again");
  // The 120 steps give a wrongly opened scene time to load; checking at once could pass before a
  // late load had been counted.
  h.Step(120);
  EXPECT_EQ(FindObjectsOfType(QuickActionHandler::StaticType()).size(), 1u);
  EXPECT_EQ(pondLoads, 1);

  // Brought back through a shortcut later: it opens that one.
  LauncherShortcuts::Set({.type = "Pond", .isAwakeFromBackground = true});
  for (Component* c : FindObjectsOfType(QuickActionHandler::StaticType())) c->OnApplicationFocus(true);
  EXPECT_TRUE(h.StepUntil([&] { return pondLoads == 2; }, 600));
}

TEST_F(Shortcuts, NoneNamesOutsideTheBuildAndScenesOffTheListOpenNothing) {
  // Nowhere is listed by the handler but not built, while Loader, Splash and MainMenu are built
  // but not listed. The name pond differs from Pond only in case, so it shows that matching is
  // exact.
  for (const char* type : {"none", "Nowhere", "../Pond", "Loader", "Splash", "MainMenu", "pond"}) {
    SCOPED_TRACE(type);
    LauncherShortcuts::Set({.type = type});
    StartWithHandler();
    h.Step(120);
    EXPECT_EQ(pondLoads, 0);
    EXPECT_NE(Scene(), "Loader");
    // A refused shortcut is consumed too, so it cannot come up again at the next focus.
    EXPECT_FALSE(LauncherShortcuts::Current());
    // The handler of this round must be gone before the next one loads, since a newcomer removes
    // itself while another lives and the next name would then not be tried at start.
    for (Component* c : FindObjectsOfType(QuickActionHandler::StaticType()))
      DestroyImmediate(&c->gameObject());
  }
  EXPECT_TRUE(h.LogContains("the shortcut names no scene of the build: \"Nowhere\""));
  EXPECT_TRUE(h.LogContains("the shortcut names no play scene: \"Loader\""));
}

// The shipped handler opens exactly the scenes a child reaches by play: the map's pins and the wheel.
TEST(ShippedShortcuts, AreThePlayScenesOfTheMapAndTheWheel) {
  // Collects the objects of one type at any depth of a scene file. A file that is missing or does
  // not parse records a failure and gives an empty list; EXPECT is used because ASSERT cannot
  // return from a lambda that yields a value.
  auto components = [](const char* scene, const char* type) {
    std::vector<nlohmann::json> found;
    const auto file = Resources::Locate(std::string("Scenes/") + scene, {".scene.json"});
    EXPECT_TRUE(file) << scene;
    if (!file) return found;
    std::ifstream in(*file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto doc = JsonText::Parse(text, error);
    EXPECT_TRUE(doc) << scene << ": " << error;
    // A std::function, because the lambda has to call itself through a name it can capture.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      // The is_object test comes first: value() throws on JSON that is not an object.
      if (j.is_object() && j.value("type", "") == type) found.push_back(j);
      if (j.is_object() || j.is_array()) {
        for (const auto& child : j) walk(child);
      }
    };
    if (doc) walk(*doc);
    return found;
  };
  Harness h;  // the resource folders
  std::set<std::string> play;
  for (const auto& pin : components("MainMenu", "MenuPin")) play.insert(pin.at("Scene").get<std::string>());
  for (const auto& wheel : components("Meadow", "CarouseleController")) {
    for (const auto& name : wheel.at("Scenes")) play.insert(name.get<std::string>());
  }
  const auto handlers = components("Splash", "quickActionHandler");
  ASSERT_EQ(handlers.size(), 1u);
  const auto listed = handlers[0].at("_scenes").get<std::vector<std::string>>();
  // Compared as sets, so neither the order of the list nor a scene named twice matters.
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), play);
  EXPECT_EQ(play.count("Marketplace") + play.count("ForParents") + play.count("Loader"), 0u);
}

// -- Reminder texts -------------------------------------------------------------------------------

TEST(Reminders, OneRandomTextOfEachGroupIsPreparedAndNoneForAGroupWithoutKeys) {
  Harness h;
  RegisterAllTypes();
  Localization::SetCurrent("English");
  auto errors =
      h.LoadSceneText(R"({"objects": [{"name": "Reminders", "components": [{"type": "NotificationControl",
      "_notifications": [{"GroupId": "reminder", "TimePeriod": 1440, "DevTimePeriod": 2}, {"GroupId": "nothing_here"}]}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  h.Step();
  auto& control = *GameObject::Find("Reminders")->GetComponent<NotificationControl>();
  std::set<std::string> seen;
  // If the three texts are equally likely, 30 draws miss a given one with a chance of (2/3)^30,
  // about 5 in a million, so the count of three below is steady.
  for (int i = 0; i < 30; ++i) {
    control.OnApplicationFocus(false);
    // The size stays 1 through all the rounds: each loss of focus replaces what was prepared
    // before and does not add to it.
    ASSERT_EQ(control.Prepared().size(), 1u);
    const PreparedNotification& n = control.Prepared().front();
    EXPECT_TRUE(n.key.starts_with("reminder_")) << n.key;
    EXPECT_EQ(n.text, Localization::Get(n.key));
    // The delay is the group's TimePeriod, 1440, and not its DevTimePeriod of 2.
    EXPECT_EQ(n.delay, 1440);
    seen.insert(n.key);
  }
  EXPECT_EQ(seen.size(), 3u);        // all three texts come up
  control.OnApplicationFocus(true);  // coming back prepares nothing new
  EXPECT_EQ(control.Prepared().size(), 1u);
}

// The shipped first scene keeps the reminders for the run: after the splash has given way to the
// main scene, each of the three events prepares them.
TEST(Reminders, TheShippedSplashKeepsThemAndTheyArePreparedOnPauseFocusLossAndQuit) {
  const std::pair<const char*, std::function<void(Engine&)>> events[] = {
      {"pause", [](Engine& e) { e.SendApplicationPause(true); }},
      {"focus loss", [](Engine& e) { e.SendApplicationFocus(false); }},
      {"quit", [](Engine& e) { e.SendApplicationQuit(); }},
  };
  for (const auto& [name, send] : events) {
    // A new harness for each event, so that what one event prepared cannot satisfy the check for
    // the next.
    Harness h;
    RegisterAllTypes();
    Localization::SetCurrent("English");
    h.engine().scenes().SetBuildList({"Splash", "MainMenu"});
    ASSERT_TRUE(h.LoadScene("Splash"));
    h.StepSeconds(4);
    ASSERT_EQ(h.engine().scenes().activeScene().name, "MainMenu");
    auto* control = FindObjectOfType<NotificationControl>();
    ASSERT_NE(control, nullptr) << "the reminders did not outlive the splash";
    ASSERT_NE(FindObjectOfType<Vantor::BackgroundSoundPause>(), nullptr) << "nor did the sound pause";
    // Nothing may be prepared yet; otherwise the count after send would not show that this event
    // did it.
    EXPECT_TRUE(control->Prepared().empty());
    send(h.engine());
    ASSERT_EQ(control->Prepared().size(), 1u) << name;
    EXPECT_TRUE(control->Prepared().front().key.starts_with("reminder_")) << name;
  }
}

// -- Frame-rate guards ----------------------------------------------------------------------------

class FrameRate : public ::testing::Test {
 protected:
  // Builds the harness with a fixed step of dt seconds, which sets the frame rate the guard
  // measures. The recorded calls are shared between tests and are emptied before the scene loads.
  void Start(float dt, bool withFramerate) {
    h = std::make_unique<Harness>(HarnessDef{.dt = dt});
    RegisterAllTypes();
    Recorder::StaticType();
    Calls().clear();
    // The component array is left open here. The next statement closes it, either directly or
    // after adding the framerate component behind the guard.
    std::string scene = R"({"objects": [{"name": "Guard", "components": [
        {"type": "Recorder", "label": "low"},
        {"type": "AndroidFpsChecker", "probeTime": 2, "targetFps": 25,
         "OnLowFps": [{"target": "Guard", "component": "Recorder", "op": "Ping"}]})";
    scene += withFramerate ? R"(, {"type": "framerate"}]}]})" : "]}]}";
    auto errors = h->LoadSceneText(scene);
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  std::unique_ptr<Harness> h;
};

TEST_F(FrameRate, ASlowClockRaisesTheEventEveryFrameOnlyAfterTheProbingTime) {
  Start(1.0f / 10, false);  // 10 frames per second
  EXPECT_EQ(Time::targetFrameRate, 30);
  EXPECT_EQ(Time::vSyncCount, 0);
  // 1.9 s at 0.1 s a frame is 19 frames, just short of the probeTime of 2 s.
  h->StepSeconds(1.9);
  EXPECT_TRUE(Calls().empty());
  // Ten more frames, 20 to 29, end at 2.0 to 2.9 s, and each raises the event once.
  h->StepSeconds(1);
  EXPECT_EQ(Calls().size(), 10u);  // each of the last ten frames
  // The smoothed frame time climbs from 0, so the first samples are fast ones: the mean of every
  // sample since creation is still well above the true 10 frames per second.
  auto& guard = *GameObject::Find("Guard")->GetComponent<AndroidFpsChecker>();
  EXPECT_GT(guard.avgFps, 12);
  // The mean has to lie below targetFps, 25, even with the fast first samples in it.
  EXPECT_LT(guard.avgFps, 25);
  EXPECT_NEAR(guard.deltaTime, 0.1f, 0.01f);
  EXPECT_EQ(AndroidFpsChecker::Label(0.1f, 10), "100.0 ms (10 fps)");
  // The milliseconds come from the first argument and the rate from the second, rounded: 1/60 s
  // gives 16.7 ms and 60.2 gives 60.
  EXPECT_EQ(AndroidFpsChecker::Label(1 / 60.0f, 60.2f), "16.7 ms (60 fps)");
}

TEST_F(FrameRate, AFastClockStaysQuietAndTheLaterRequestForSixtyWins) {
  Start(1.0f / 60, true);
  // Four seconds go well past the 2 s of probing, so the silence comes from the frame rate and not
  // from a probe still running.
  h->StepSeconds(4);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Time::targetFrameRate, 60);
}

}  // namespace

// A label asked for in OnGUI lands on the frame that is shown, over the scene.
class LabelProbe : public Component {
  FH_COMPONENT(LabelProbe, Component)
 public:
  void OnGUI() override {
    Gui::Label({10, 10, 300, 60}, "0000", {.fontSize = 48, .textColor = Color::White()});
  }
};
FH_DEFINE_TYPE(LabelProbe)
void LabelProbe::Reflect(TypeBuilder<LabelProbe>&) {}

namespace {

TEST(GuiLabels, AreDrawnAfterTheSceneBeforeTheFrameIsShown) {
  Harness h;
  RegisterAllTypes();
  LabelProbe::StaticType();
  // The 320 x 240 frame is large enough to hold the whole label rectangle, which ends at x 310 and
  // y 70.
  Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 320, .height = 240}));
  // The background is black and the scene has no sprites, so bright pixels can come only from the
  // label.
  auto errors = h.LoadSceneText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Probe", "components": [{"type": "LabelProbe"}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  h.Step();
  TexturePtr frame = Renderer::Current().backend()->ReadPixels();
  ASSERT_TRUE(frame);
  int bright = 0;
  for (int y = 10; y < 70; ++y) {
    // Walks the label's own rectangle, 300 x 60 pixels stored row by row, and adds 1 for each
    // pixel whose red is above 200.
    for (int x = 10; x < 310; ++x) bright += frame->Pixels()[size_t(y * frame->Width() + x)].r > 200;
  }
  // A low bar, 100 of 18000 pixels, so the test does not depend on the exact shapes of the glyphs.
  EXPECT_GT(bright, 100);
  EXPECT_TRUE(Gui::Labels().empty());  // asked for anew each frame
}

}  // namespace
}  // namespace fh::test
