/*
 * Checks windows, buttons and views by their effects: a test loads a scene from JSON text, acts
 * through scripted touches, the back key or direct calls, and then looks at Calls() or at object
 * state. Bound lists call the Recorder on "Log", so Hit("own") reads back as "log:own". The tests
 * also watch the global touch-input switch, which windows and the blocker turn off and must hand
 * back. Calls() piles up within a test, so tests with several phases clear it in between.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "menu/abstract_view.h"
#include "menu/abstract_window.h"
#include "menu/animate_button.h"
#include "menu/button.h"
#include "menu/exit_window.h"
#include "menu/touch_input_blocker.h"
#include "platform/core/reflect.h"
#include "platform/device/permissions.h"
#include "platform/ui/button.h"
#include "tests/menu/menu_fixture.h"

namespace fh::test {

// AbstractView is only a base; the prompts that use it are subclasses like this one.
class TestView : public Vantor::AbstractView {
  FH_COMPONENT(TestView, Vantor::AbstractView)
};
FH_DEFINE_TYPE(TestView)
void TestView::Reflect(TypeBuilder<TestView>&) {}

namespace {

using Vantor::AbstractWindow;
using Vantor::ExitWindow;

// Builds a window whose Actor is an inactive child, so the component's own object stays active
// while the visible part is switched. For `Exit` the path becomes `Exit/Actor` and the lists
// record `log:Exit show` and `log:Exit hide`.
std::string WindowObject(const std::string& name, bool deactivateTouch,
                         const std::string& type = "AbstractWindow") {
  return fmt::format(R"({{"name": "{0}", "components": [{{"type": "{1}", "Actor": "{0}/Actor",
      "DeactivateTouchInput": {2}, "_onShow": [{3}], "_onHide": [{4}]}}],
      "children": [{{"name": "Actor", "active": false}}]}})",
                     name, type, deactivateTouch ? "true" : "false", Hit(name + " show"),
                     Hit(name + " hide"));
}

class Windows : public MenuTest {
 protected:
  AbstractWindow& Window(const char* name = "Window") { return *Find(name)->GetComponent<AbstractWindow>(); }
  bool ActorActive(const char* name = "Window") { return Window(name).Actor->activeSelf(); }
};

TEST_F(Windows, ShowAndCloseSuspendTouchInputAndRestoreItAFractionOfASecondLater) {
  Load(WindowObject("Window", true));
  AbstractWindow& w = Window();

  w.Show();
  w.Show();  // already shown: nothing fires twice
  EXPECT_TRUE(ActorActive());
  EXPECT_FALSE(input().enabled());
  w.Close();
  w.Close();
  EXPECT_FALSE(ActorActive());
  EXPECT_EQ(Calls(), (Lines{"log:Window show", "log:Window hide"}));

  EXPECT_FALSE(input().enabled());
  // 0.25 s after closing is still too early and 0.25 + 0.1 = 0.35 s is late enough, which pins the
  // delay between the two.
  h.StepSeconds(0.25);
  EXPECT_FALSE(input().enabled());
  h.StepSeconds(0.1);
  EXPECT_TRUE(input().enabled());
}

TEST_F(Windows, TouchInputThatWasOffStaysOffAndAWindowReopenedQuicklyKeepsItOff) {
  Load(WindowObject("Window", true));
  AbstractWindow& w = Window();

  // A window puts back the state it found: input is already off before Show, so even a full second
  // after Close it must not come on.
  input().setEnabled(false);
  w.Show();
  w.Close();
  h.StepSeconds(1);
  EXPECT_FALSE(input().enabled());

  input().setEnabled(true);
  w.Show();
  w.Close();
  h.StepSeconds(0.1);
  w.Show();  // the switch-on from the first close is still pending
  h.StepSeconds(1);
  EXPECT_FALSE(input().enabled()) << "touch input came back while the window was open";
  w.Close();
  h.StepSeconds(0.35);
  EXPECT_TRUE(input().enabled());
}

TEST_F(Windows, AWindowDestroyedWhileHoldingTouchInputGivesItBack) {
  Load(WindowObject("Open", true) + "," + WindowObject("Closing", true));
  Window("Open").Show();
  // Destroyed while shown, with no Close: the restore has to come from the window's own teardown,
  // which has run once the next step is over.
  Destroy(Find("Open"));
  h.Step();
  EXPECT_TRUE(input().enabled());

  Window("Closing").Show();
  Window("Closing").Close();
  h.LoadSceneText(R"({"objects": []})", "Other");  // the delayed switch-on dies with the scene
  // No step lies between the load and this check, so input must be back by the time LoadSceneText
  // returns.
  EXPECT_TRUE(input().enabled());
}

TEST_F(Windows, WithoutTheFlagTouchInputIsLeftAlone) {
  Load(WindowObject("Window", false));
  Window().Show();
  EXPECT_TRUE(input().enabled());
  EXPECT_TRUE(ActorActive());
}

TEST_F(Windows, BackKeyOpensTheExitWindowOnceOutsideTheIgnoredScenesAndExitQuits) {
  const std::string exitWindow = WindowObject("Exit", false, "ExitWindow");
  for (const char* ignored : {"Loader", "Splash"}) {
    Load(exitWindow, ignored);
    PressBack();
    EXPECT_FALSE(ExitWindow::IsShow()) << ignored;
    // An exit window outlives scene loads, so each round removes its own before the next Load adds
    // another; otherwise two copies would exist.
    Destroy(Find("Exit"));
    h.Step();
  }

  Load(exitWindow, "MainMenu");
  int shows = 0, closes = 0;
  ExitWindow::OnShow().Add([&] {
    ++shows;
    EXPECT_FALSE(ExitWindow::IsShow());  // raised before the window becomes visible
  });
  ExitWindow::OnClose().Add([&] { ++closes; });
  PressBack();
  EXPECT_TRUE(ExitWindow::IsShow());
  PressBack();
  EXPECT_EQ(shows, 1);

  ExitWindow::Hide();
  ExitWindow::Hide();
  EXPECT_FALSE(ExitWindow::IsShow());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Calls(), (Lines{"log:Exit show", "log:Exit hide"}));

  EXPECT_FALSE(Application::quitRequested());
  CallOperation(*ExitWindow::Instance(), "Exit");
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(Windows, TheExitWindowSurvivesSceneLoadsAndOnlyTheLatestCopyAnswersTheBackKey) {
  const std::string exitWindow = WindowObject("Exit", false, "ExitWindow");
  Load(exitWindow, "MainMenu");
  ExitWindow* first = ExitWindow::Instance();
  Load(exitWindow, "MainMenu");  // the menu entered again: a second copy
  ExitWindow* second = ExitWindow::Instance();
  ASSERT_NE(first, second);
  // Testing through Ref tells a live object from a destroyed one, which a raw pointer cannot; only
  // after this may `first` be dereferenced below.
  ASSERT_TRUE(Ref<ExitWindow>(first));  // the first survived the load

  PressBack();
  EXPECT_TRUE(second->shown());
  EXPECT_FALSE(first->shown());
}

TEST_F(Windows, ButtonPressesOnTapsOrEveryHeldFrameForItsFirstTwoFingersOnly) {
  const auto button = [](bool useTouchDown) {
    return fmt::format(R"({{"name": "Button", "components": [{{"type": "BoxCollider", "size": [2, 2, 1]}},
        {{"type": "Button", "UseTouchDown": {}, "_longPressedTime": 100, "_longUnpressedTime": 100,
          "_pressed": [{}], "_unPressed": [{}]}}]}})",
                       useTouchDown, Hit("press"), Hit("release"));
  };
  const auto count = [](const char* what) { return std::count(Calls().begin(), Calls().end(), what); };
  Load(button(false));
  // The camera shows 10 units over 768 pixels, 76.8 a unit, so this 2 by 2 button covers about x
  // 435 to 589 and y 307 to 461; touches at 10 or 20 pixels miss it.
  const Vec2 on = ScreenOf({0, 0, 0});
  TapAt({0, 0, 0});
  TapAt({4, 0, 0});                                         // beside it
  EXPECT_EQ(Calls(), (Lines{"log:release", "log:press"}));  // a tap is known once the finger lifts

  Calls().clear();
  Load(button(true));
  Play(fmt::format("frame 0 down 0 {} {}\nframe 10 up 0", on.x, on.y));
  EXPECT_EQ(count("log:press"), 10);  // frames 0..9 held
  EXPECT_EQ(count("log:release"), 1);

  // A third finger on the button never presses it; the second does.
  Calls().clear();
  input().setMultiTouch(true);
  // Finger 0 stays down elsewhere until frame 10, so finger 1 keeps its place as the second.
  // Finger 2 rests on the button in frames 1 to 4 and must add nothing. Finger 1 lifts at 6, lands
  // on the button at 7 and is gone at 9: frames 7 and 8 give the two presses, frame 9 the one
  // release.
  Play(
      fmt::format("frame 0 down 0 10 10\nframe 0 down 1 20 20\nframe 1 down 2 {0} {1}\nframe 5 up 2\n"
                  "frame 6 up 1\nframe 7 down 1 {0} {1}\nframe 9 up 1\nframe 10 up 0",
                  on.x, on.y));
  EXPECT_EQ(count("log:press"), 2);
  EXPECT_EQ(count("log:release"), 1);
}

TEST_F(Windows, ButtonTimersRunAlwaysAndRestartOnPressAndRelease) {
  Load(fmt::format(R"({{"name": "Button", "components": [{{"type": "BoxCollider", "size": [2, 2, 1]}},
      {{"type": "Button", "UseTouchDown": true, "_longPressedTime": 0.105, "_longUnpressedTime": 0.245,
        "_longPressed": [{}], "_longUnpressed": [{}]}}]}})",
                   Hit("long pressed"), Hit("long unpressed")));
  const auto count = [](const char* what) { return std::count(Calls().begin(), Calls().end(), what); };

  // After a firing the period starts again from zero, so times round up to whole fixed steps:
  // 0.105 s takes 6 steps and fires at 6, 12, 18 and 24; 0.245 s takes 13 and fires at 13 and 26.
  // Carrying the remainder over would give a fifth long press, at step 27.
  h.StepSeconds(0.55);  // untouched, both run: 27 fixed steps of 0.02 s
  EXPECT_EQ(count("log:long unpressed"), 2);
  EXPECT_EQ(count("log:long pressed"), 4);

  // Held for a second: every touch-down press restarts the long-unpressed period.
  Calls().clear();
  const Vec2 on = ScreenOf({0, 0, 0});
  Play(fmt::format("frame 0 down 0 {} {}\nframe 60 up 0", on.x, on.y));
  EXPECT_EQ(count("log:long unpressed"), 0);
  // Touch-down presses leave this period alone: a second holds about 50 fixed steps, and at 6 a
  // firing that makes 8.
  EXPECT_GE(count("log:long pressed"), 8);

  // Releases restart the long-pressed period: tapping every 3 frames keeps it from firing.
  Calls().clear();
  std::string taps;
  for (int f = 0; f < 60; f += 3) taps += fmt::format("frame {} tap {} {}\n", f, on.x, on.y);
  Play(taps);
  EXPECT_EQ(count("log:long pressed"), 0);
}

TEST_F(Windows, AnimateButtonSquashesOnTouchAndCancelRestoresTheExactScale) {
  Load(R"({"name": "Button", "scale": [1.5, 1.25, 1],
      "components": [{"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "AnimateButton"}]})");
  Transform& t = Find("Button")->transform();
  const Vec2 on = ScreenOf({0, 0, 0});
  Play(fmt::format("frame 0 down 0 {} {}\nframe 1 up 0", on.x, on.y));
  Vec3 smallest = t.localScale();
  for (int i = 0; i < 30; ++i) {  // half a second: 0.3 s down, 0.2 s back
    h.Step();
    if (t.localScale().x < smallest.x) smallest = t.localScale();
  }
  // The squash takes 0.1 off x and y rather than scaling by a factor: 1.5 gives 1.4 and 1.25 gives
  // 1.15, where a factor of 1.4 / 1.5 would give about 1.17. z stays as it was.
  EXPECT_NEAR(smallest.x, 1.4f, 1e-3f);
  EXPECT_NEAR(smallest.y, 1.15f, 1e-3f);
  EXPECT_EQ(smallest.z, 1);
  EXPECT_EQ(t.localScale(), Vec3(1.5f, 1.25f, 1));

  Play(fmt::format("frame 0 down 0 {} {}\nframe 1 up 0", on.x, on.y));
  h.StepSeconds(0.1);
  ASSERT_NE(t.localScale(), Vec3(1.5f, 1.25f, 1));
  Find("Button")->GetComponent<Vantor::AnimateButton>()->Cancel();
  EXPECT_EQ(t.localScale(), Vec3(1.5f, 1.25f, 1));
  h.StepSeconds(0.5);
  EXPECT_EQ(t.localScale(), Vec3(1.5f, 1.25f, 1)) << "the cancelled squash must not move it again";
}

TEST_F(Windows, PressHandlerNeedsTheMicrophoneAndAnInteractableButton) {
  Load(fmt::format(R"({{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
      {{"name": "Record", "components": [{{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}},
        {{"type": "Image"}}, {{"type": "UI.Button"}},
        {{"type": "PressHandler", "PointerDown": [{}], "PointerUp": [{}]}}]}}]}})",
                   Hit("down"), Hit("up")));
  // fh::Button is the UI toolkit's button, `UI.Button` in the scene; the plain `Button` of the
  // tests above is the menu's own.
  auto* button = FindObjectOfType<fh::Button>();
  // With the button not interactable neither list runs and no permission is asked for. A denied
  // microphone holds back only the press: the release still arrives.
  struct Case {
    bool granted, interactable;
    Lines expected;
    size_t requests;
  } cases[] = {
      {true, true, {"log:down", "log:up"}, 0},
      {false, true, {"log:up"}, 1},  // asks for the microphone instead; the press is not passed on
      {true, false, {}, 0},
  };
  for (const Case& c : cases) {
    Calls().clear();
    Permissions::Current().SetDenied(Permission::kMicrophone, !c.granted);
    const size_t before = Permissions::Current().requests().size();
    button->interactable = c.interactable;
    Play("frame 0 tap 500 400");
    EXPECT_EQ(Calls(), c.expected) << c.granted << c.interactable;
    EXPECT_EQ(Permissions::Current().requests().size() - before, c.requests);
  }
}

TEST_F(Windows, AViewHidesOnATapOfItsCloseButtonByTheFirstFingerOnly) {
  // The fixture does not register TestView, so its type has to be made known before the scene text
  // names it.
  TestView::StaticType();
  Load(fmt::format(R"({{"name": "View", "active": false,
      "components": [{{"type": "TestView", "_closeButton": "Close", "OnShow": [{}], "OnHide": [{}]}}]}},
    {{"name": "Close", "components": [{{"type": "BoxCollider", "size": [2, 2, 1]}}]}})",
                   Hit("view show"), Hit("view hide")));
  auto* v = FindObjectOfType<TestView>(true);
  ASSERT_NE(v, nullptr);
  v->Show();
  v->Show();
  EXPECT_TRUE(v->gameObject().activeSelf());

  input().setMultiTouch(true);
  const Vec2 close = ScreenOf({0, 0, 0});
  // Finger 0 rests in a corner, so the finger tapping the close button is number 1 and must be
  // ignored.
  Play(fmt::format("frame 0 down 0 10 10\nframe 1 down 1 {} {}\nframe 2 up 1\nframe 3 up 0", close.x,
                   close.y));
  EXPECT_TRUE(v->gameObject().activeSelf()) << "a second finger closed the view";

  TapAt({0, 0, 0});
  EXPECT_FALSE(v->gameObject().activeSelf());
  v->Hide();
  EXPECT_EQ(Calls(), (Lines{"log:view show", "log:view hide"}));
}

TEST_F(Windows, TapButtonClicksOnItsColliderAndWithoutOneIgnoresTaps) {
  // Remote and Bare have no collider of their own. Remote answers for Target's at x = 3; Bare is
  // bound to none, so `bare` must not appear after any of the taps.
  Load(fmt::format(R"({{"name": "Own", "position": [-3, 0, 0],
      "components": [{{"type": "BoxCollider"}}, {{"type": "TapButton", "OnClick": [{}]}}]}},
    {{"name": "Remote", "components": [{{"type": "TapButton", "_targetCollider": "Target", "OnClick": [{}]}}]}},
    {{"name": "Target", "position": [3, 0, 0], "components": [{{"type": "BoxCollider"}}]}},
    {{"name": "Bare", "components": [{{"type": "TapButton", "OnClick": [{}]}}]}})",
                   Hit("own"), Hit("remote"), Hit("bare")));
  // Development builds name what a tap picked; a tap on nothing says nothing.
  Log::SetDevelopment(true);
  TapAt({-3, 0, 0});
  TapAt({3, 0, 0});
  TapAt({0, 3, 0});
  EXPECT_EQ(Calls(), (Lines{"log:own", "log:remote"}));
  EXPECT_TRUE(h.LogContains("Target"));
  EXPECT_FALSE(h.LogContains("null"));
  // Other builds keep taps out of the log.
  Log::SetDevelopment(false);
  h.ClearLog();
  TapAt({3, 0, 0});
  EXPECT_FALSE(h.LogContains("Target"));
}

TEST_F(Windows, TouchInputBlockerHoldsTouchInputOffWhileEnabled) {
  Load(R"({"name": "Blocker", "components": [{"type": "TouchInputBlocker"}]})");
  // Input goes off as soon as the scene is loaded and comes back as soon as the component is
  // disabled; no step is needed for either.
  EXPECT_FALSE(input().enabled());
  Find("Blocker")->GetComponent<Vantor::TouchInputBlocker>()->setEnabled(false);
  EXPECT_TRUE(input().enabled());
}

}  // namespace
}  // namespace fh::test
