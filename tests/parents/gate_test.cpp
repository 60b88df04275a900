/*
 * Plays a parental gate through the test Harness: it shows a sum with its second operand hidden,
 * takes a digit through Set, checks it on Ok, and holds a request in the static Sender until
 * enough right answers in a row release it. The fixture seeds Random, loads the gate's scene text
 * and collects what the gate reports through C++ listeners, scene lists that write to Calls(), and
 * an event tracker. The tests read the gate's own fields to find the right digit, so they must
 * look again after each answer, because the question changes. Later tests use the shipped
 * template, other requesters and scene loads.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "app/register_all_types.h"
#include "framework/register_types.h"
#include "framework/scene/scene_manager_control.h"
#include "framework/tracking/event_tracker.h"
#include "localization/localization.h"
#include "menu/exit_window.h"
#include "menu/register_types.h"
#include "parents/math_unlocker.h"
#include "parents/math_unlocker_control.h"
#include "parents/parents_button_controller.h"
#include "parents/register_types.h"
#include "platform/anim/animation_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/text.h"
#include "platform/ui/register_types.h"
#include "platform/ui/ui_system.h"
#include "tests/framework/support/recorder.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Lines = std::vector<std::string>;
using Vantor::GateSender;
using Vantor::MathUnlocker;

// Builds one entry for a scene event list. Doubled braces come out as single ones and the lone
// pair takes `what`, which goes in unescaped and so must hold no quotes. With the Recorder
// labelled "log", Hit("gate error") later shows up in Calls() as "log:gate error".
std::string Hit(const std::string& what) {
  return fmt::format(R"({{"target": "Log", "component": "Recorder", "op": "Hit", "arg": "{}"}})", what);
}

// The gate as a scene holds it: the window with its three labels, closed, touch input held off
// while it is open; its own lists report to "Log".
const std::string kGate = R"({"name": "Gate", "components": [{"type": "MathUnlocker", "Actor": "Gate/Window",
    "DeactivateTouchInput": true, "StartText": "Gate/Window/Start", "PuzzleText": "Gate/Window/Puzzle",
    "AnswerText": "Gate/Window/Answer", "_onComplete": [)" +
                          Hit("gate complete") + R"(],
    "_onError": [)" + Hit("gate error") +
                          R"(]}],
  "children": [{"name": "Window", "active": false, "children": [
    {"name": "Start", "components": [{"type": "Text"}]},
    {"name": "Puzzle", "components": [{"type": "Text"}]},
    {"name": "Answer", "components": [{"type": "Text"}]}]}]})";

// Records what reaches the event tracker.
struct TrackerLog : Vantor::IEventTracker {
  // One list for all four calls keeps their relative order; the "start " and "end " prefixes tell
  // timed events from plain ones.
  Lines lines;
  void Log(const std::string& e) override { lines.push_back(e); }
  void Log(const std::string& e, const std::vector<std::string>&, bool) override { lines.push_back(e); }
  void LogTimed(const std::string& e) override { lines.push_back("start " + e); }
  void EndTimed(const std::string& e) override { lines.push_back("end " + e); }
};

class Gate : public ::testing::Test {
 protected:
  // Types have to be registered before Load, since the scene text names components by type.
  // Calls() outlives a single test and is emptied here, and the fixed seed makes the questions the
  // same on every run.
  void SetUp() override {
    RegisterUiTypes();
    RegisterFrameworkTypes();
    RegisterMenuTypes();
    RegisterParentsTypes();
    Recorder::StaticType();
    Calls().clear();
    Random::InitState(7);
    Vantor::EventTracker::Add(tracker);
  }

  // `more` is a comma-separated run of further scene objects; when it is empty the joining comma
  // is left out, as JSON allows none before the closing bracket. A failed ASSERT here returns from
  // Load alone, so the calling test carries on after the failure is recorded.
  void Load(const std::string& more, const std::string& name = "Menu") {
    auto errors = h.LoadSceneText(
        R"({"objects": [{"name": "Log", "components": [{"type": "Recorder", "label": "log"}]},)" + kGate +
            (more.empty() ? "" : "," + more) + "]}",
        name);
    ASSERT_TRUE(errors.empty()) << errors.front();
  }

  // Dereferences the live instance, so a test that has destroyed the gate must go through
  // Instance() instead.
  MathUnlocker& gate() { return *MathUnlocker::Instance(); }
  std::string Label(const char* name) {
    return gate().Actor->transform().Find(name)->gameObject().GetComponent<Text>()->text;
  }
  // The answer is the hidden middle operand, not the result. For 3 + 4 = 7 the labels read "3 +"
  // and "= 7", and the digit to enter is 4.
  int Answer() { return gate()._members[1]; }
  // Depends on the current question: 1 unless 1 is right, then 2. It stays the same until a new
  // question is drawn.
  int WrongDigit() { return Answer() == 1 ? 2 : 1; }
  void AnswerOnce() {
    gate().Set(Answer());
    gate().Ok();
  }
  /// Jumps the clock past the cool-down that a wrong answer started.
  void SkipCooldown() {
    // Moves the real-time clock by exactly what is left instead of simulating the wait frame by
    // frame; the step afterwards gives the gate a frame at the new time.
    Time::realtimeSinceStartup += MathUnlocker::CooldownLeft();
    h.Step();
  }
  /// As many correct answers in a row as pass the gate.
  void AnswerCorrectly() {
    // AnswerOnce reads the answer afresh on each pass, which matters because a right answer that
    // does not yet pass the gate brings a new question.
    for (int i = 0; i < MathUnlocker::CorrectAnswersNeeded(); ++i) AnswerOnce();
  }
  /// A scene made by code, so that loads can be seen.
  void AddScene(const std::string& name) {
    // The factory runs when the scene is loaded, after this function has returned, so it captures
    // the name by value.
    h.engine().scenes().Register(name, [name] { GameObject::Create("In " + name); });
  }
  std::string ActiveScene() { return h.engine().scenes().activeScene().name; }

  Harness h;
  std::shared_ptr<TrackerLog> tracker = std::make_shared<TrackerLog>();
};

// Indexed by the gate's operator number: 1 plus, 2 minus, 3 times, 4 divided by, with 0 as a
// blank. There is no range check, so `op` must lie between 0 and 4.
const char* Sign(int op) {
  static const char* const signs[] = {" ", "+", "\u2212", "\u00D7", "\u00F7"};
  return signs[op];
}

TEST_F(Gate, ACorrectAnswerBroadcastsThenRunsTheCallbackOnceThenCloses) {
  Load("");
  Lines order;
  MathUnlocker::OnComplete().Add([&] {
    // Requesters look at the Sender during the broadcast: it still holds the pending callback.
    order.push_back(MathUnlocker::Sender().IsCallback() ? "broadcast, callback pending" : "broadcast");
  });
  int runs = 0;
  MathUnlocker::ShowGlobal([&] {
    ++runs;
    order.push_back("callback");
  });
  ASSERT_TRUE(MathUnlocker::IsShow());
  // The scene text sets DeactivateTouchInput, so opening the gate must switch input off within the
  // same call.
  EXPECT_FALSE(Input::Current().enabled());
  EXPECT_EQ(Label("Start"), fmt::format("{} {}", gate()._members[0], Sign(gate()._operation)));
  EXPECT_EQ(Label("Answer"), fmt::format("= {}", gate()._members[2]));
  EXPECT_EQ(Label("Puzzle"), "");

  // Correct answers before the last one bring a new question; nothing has passed yet.
  ASSERT_EQ(MathUnlocker::CorrectAnswersNeeded(), 2);
  AnswerOnce();
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(MathUnlocker::IsShow());

  // Several digits before confirming: only the last counts.
  gate().Set(WrongDigit());
  // The entered digit appears in the gap between the other two labels before it is confirmed. Set
  // does not change the question, so WrongDigit() gives the same value in both places.
  EXPECT_EQ(Label("Puzzle"), std::to_string(WrongDigit()));
  gate().Set(Answer());
  gate().Ok();

  // The broadcast has to come before the callback and before Sender is emptied; requesters that
  // compare themselves with Sender would otherwise find nothing to match.
  EXPECT_EQ(order, (Lines{"broadcast, callback pending", "callback"}));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Calls(), (Lines{"log:gate complete"}));
  EXPECT_FALSE(MathUnlocker::IsShow());
  EXPECT_TRUE(MathUnlocker::Sender().empty());
  // Two right answers were given but one success is logged, between the start and end of the timed
  // view: it stands for passing the gate, not for each answer.
  EXPECT_EQ(tracker->lines,
            (Lines{"start View Math Unlocker", "Math Answer Success", "end View Math Unlocker"}));
  // Input is expected back within 0.35 seconds of the close, so game time has to run before the
  // check.
  h.StepSeconds(0.35);
  EXPECT_TRUE(Input::Current().enabled());

  gate().Ok();  // a stray confirm on the closed gate
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Calls(), (Lines{"log:gate complete"}));
}

TEST_F(Gate, AWrongAnswerShowsANewQuestionAndNeverRunsThePendingAction) {
  Load("");
  int runs = 0, errors = 0, completions = 0;
  MathUnlocker::OnError().Add([&] { ++errors; });
  MathUnlocker::OnComplete().Add([&] { ++completions; });
  MathUnlocker::ShowGlobal([&] { ++runs; });

  std::set<std::tuple<int, int, int>> questions;
  int wrong = 0;
  for (int round = 0; round < 40; ++round) {
    questions.emplace(gate()._operation, gate()._members[0], gate()._members[1]);
    // Two wrong answers, then one right one (never followed by the second right one that would
    // pass). Each wrong answer locks the gate; the clock jumps past the cool-down.
    if (round % 3 == 2) {
      AnswerOnce();
      continue;
    }
    // Nothing entered, every other digit, and numbers off the keypad: all wrong.
    const int candidates[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const int tryValue = candidates[round % 12];
    // Skipping leaves the question as it is, and the next round tries another value, which must
    // then be wrong. So at least one wrong answer lies between two right ones and the run of two
    // is not reached inside the loop.
    if (tryValue == Answer()) continue;
    // -1 is the gate's own value for "nothing entered", so that case confirms without calling Set.
    if (tryValue != -1) gate().Set(tryValue);
    gate().Ok();
    ++wrong;
    EXPECT_TRUE(MathUnlocker::IsShow());
    EXPECT_EQ(Label("Puzzle"), "");
    EXPECT_EQ(gate()._answer, -1);
    SkipCooldown();
  }
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(completions, 0);
  // The C++ listeners and the scene's own error list are counted separately, and both must fire
  // once for each wrong answer.
  EXPECT_EQ(errors, wrong);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "log:gate error"), wrong);
  EXPECT_GT(questions.size(), 10u) << "wrong answers should bring new questions";
  EXPECT_TRUE(MathUnlocker::Sender().IsCallback()) << "the request stays pending";

  AnswerCorrectly();
  EXPECT_EQ(runs, 1);
}

TEST_F(Gate, ClosingDropsThePendingRequest) {
  Load("");
  int runs = 0, completions = 0;
  MathUnlocker::OnComplete().Add([&] { ++completions; });
  MathUnlocker::ShowGlobal([&] { ++runs; });
  gate().Set(Answer());  // the right digit entered, but the child closes the gate
  gate().Close();
  EXPECT_TRUE(MathUnlocker::Sender().empty());
  // The right digit was entered before the close, so this confirm would count as a right answer if
  // closing did not end the question.
  gate().Ok();
  h.StepSeconds(1);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(Calls().empty());
  // The timed view still gets its end event when the gate is closed unanswered, with no success
  // between the two.
  EXPECT_EQ(tracker->lines, (Lines{"start View Math Unlocker", "end View Math Unlocker"}));

  // Opened again, the old callback is gone: a correct answer runs nothing of it.
  MathUnlocker::ShowGlobal(nullptr);
  // Passing the gate with an empty callback shows that the earlier one was dropped by Close, not
  // kept for the next success.
  AnswerCorrectly();
  EXPECT_EQ(runs, 0);
}

TEST_F(Gate, QuestionsCoverExactlyTheOneDigitRanges) {
  Load("");
  // Every (operator, first operand, answer) the rules allow: one digit on each side, and the
  // answer is neither of them.
  std::set<std::tuple<int, int, int>> allowed;
  for (int op = 1; op <= 4; ++op) {
    for (int a = 1; a <= 8; ++a) {
      for (int b = 1; b <= 8; ++b) {
        // A division with a remainder becomes -1, which the test below refuses because it is under
        // 0: 8 and 4 give 2, while 7 and 2 give -1.
        const int c = op == 1 ? a + b : op == 2 ? a - b : op == 3 ? a * b : (a % b == 0 ? a / b : -1);
        // Sums and products are bounded from above, differences and quotients from below. The
        // operand checks remove cases that look in range: 5 - 5 has b equal to a, and 4 - 2 = 2
        // has b equal to c.
        if (((op == 1 || op == 3) ? c <= 9 : c >= 0) && b != a && b != c) allowed.emplace(op, a, b);
      }
    }
  }
  std::set<std::tuple<int, int, int>> seen;
  // The start values lie outside any result that can occur, so the first question of each operator
  // replaces them. Operators count from 1, which leaves slot 0 idle.
  int minC[5] = {99, 99, 99, 99, 99}, maxC[5] = {-99, -99, -99, -99, -99};
  for (int seed : {1, 2, 3}) {
    Random::InitState(seed);
    for (int i = 0; i < 10000; ++i) {
      gate().Generate();
      const int op = gate()._operation, a = gate()._members[0], b = gate()._members[1],
                c = gate()._members[2];
      ASSERT_TRUE(allowed.contains({op, a, b})) << op << " " << a << " " << b;
      // Recomputes the result from the operands, so the number shown and the gate's arithmetic
      // cannot drift apart.
      ASSERT_EQ(c, gate().DoOperation(a, b));
      if (op == 4) {
        ASSERT_EQ(b * c, a) << "division is exact";
      }
      seen.emplace(op, a, b);
      minC[op] = std::min(minC[op], c);
      maxC[op] = std::max(maxC[op], c);
    }
  }
  // Equality checks both directions: nothing forbidden was drawn, and across the 30000 draws
  // nothing allowed was left out.
  EXPECT_EQ(seen, allowed);
  // These bounds follow from the rules above. Addition starts at 1 + 2 = 3, because 1 + 1 repeats
  // an operand; subtraction runs from 3 - 2 = 1 to 8 - 1 = 7; multiplication from 2 × 1 = 2 to 2 ×
  // 4 = 8; division from 8 ÷ 4 = 2 to 8 ÷ 1 = 8.
  struct Range {
    int op, lo, hi;
  } ranges[] = {{1, 3, 9}, {2, 1, 7}, {3, 2, 8}, {4, 2, 8}};
  for (const Range& r : ranges) {
    EXPECT_EQ(minC[r.op], r.lo) << Sign(r.op);
    EXPECT_EQ(maxC[r.op], r.hi) << Sign(r.op);
  }
}

TEST_F(Gate, OperationsAndTheirSigns) {
  Load("");
  // Includes inputs that Generate does not draw: 7 divided by 2 leaves a remainder and must give
  // -123, and the unknown operator 9 must fall back to addition, 3 + 4 = 7.
  struct Case {
    int op, a, b, result;
    const char* sign;
  } cases[] = {
      {1, 3, 4, 7, "+"},      {2, 3, 4, -1, "\u2212"},   {3, 3, 4, 12, "\u00D7"},
      {4, 8, 4, 2, "\u00F7"}, {4, 7, 2, -123, "\u00F7"}, {9, 3, 4, 7, " "},
  };
  for (const Case& c : cases) {
    // DoOperation takes its operator from this field and not as an argument, so it is set before
    // each call.
    gate()._operation = c.op;
    EXPECT_EQ(gate().DoOperation(c.a, c.b), c.result) << c.op;
  }
  // The labels use the sign of the operator drawn.
  for (int seed = 0; seed < 40; ++seed) {
    Random::InitState(seed);
    gate().Generate();
    EXPECT_EQ(Label("Start"), fmt::format("{} {}", gate()._members[0], Sign(gate()._operation)));
  }
}

TEST_F(Gate, EveryOperatorDrawsAsItsSignNotAsABox) {
  Load("");
  // The labels' own text renderer, as the window draws them.
  TextRenderer& text = UiSystem::Current().textRenderer();
  std::set<int> seen;
  for (int seed = 0; seed < 60; ++seed) {
    Random::InitState(seed);
    gate().Generate();
    seen.insert(gate()._operation);
    for (const char* label : {"Start", "Answer"}) {
      const TextLayout layout = text.Layout({.text = Label(label), .pointSize = 48});
      EXPECT_EQ(layout.missing, U"") << Label(label);
    }
  }
  // Guards the loop itself: without all four operators among the 60 seeds, a sign could go
  // unchecked while the test passed.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(Gate, TheShippedGateShakesAndSaysSoftlyThatAnAnswerWasWrong) {
  // The template is loaded in place of the small hand-written gate, and it uses component types
  // beyond those that SetUp registers.
  RegisterAllTypes();
  auto errors =
      h.LoadSceneText(R"({"objects": [{"name": "ParentalGate", "template": "Templates/ParentalGate"}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  MathUnlocker::ShowGlobal(nullptr);
  h.Step();
  GameObject* frame = GameObject::Find("ParentalGate/Window/Frame");
  ASSERT_NE(frame, nullptr);
  // The shake is measured as a distance from this resting position, wherever the layout has put
  // the frame.
  const float rest = frame->transform().localPosition().x;
  auto* shake = frame->GetComponent<Animation>();
  auto* voice = gate().GetComponent<AudioSourceComponent>();
  ASSERT_TRUE(shake && voice);
  EXPECT_FALSE(shake->isPlaying());
  EXPECT_FALSE(voice->IsPlaying());

  gate().Set(WrongDigit());
  gate().Ok();
  // No frame has run since Ok, so the shake and the voice must both start inside that call.
  EXPECT_TRUE(shake->IsPlaying("GateShake"));
  EXPECT_TRUE(voice->IsPlaying());
  float widest = 0;
  // Keeps the largest sideways distance over 30 frames, since a single frame could catch the frame
  // passing through its resting point. The same 30 frames are the limit within which the shake
  // must end and return to rest.
  for (int i = 0; i < 30; ++i) {
    h.Step();
    widest = std::max(widest, std::abs(frame->transform().localPosition().x - rest));
  }
  EXPECT_GT(widest, 8) << "a shake one can see";
  EXPECT_FALSE(shake->isPlaying()) << "and a short one";
  EXPECT_NEAR(frame->transform().localPosition().x, rest, 1e-3f);
  EXPECT_TRUE(MathUnlocker::IsShow());
}

TEST_F(Gate, TheShippedGateTicksForARightAnswerAndCountsDownWhileLocked) {
  RegisterAllTypes();
  auto errors =
      h.LoadSceneText(R"({"objects": [{"name": "ParentalGate", "template": "Templates/ParentalGate"}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  MathUnlocker::ShowGlobal(nullptr);
  h.Step();
  Transform& root = GameObject::Find("ParentalGate")->transform();
  GameObject* tick = &root.Find("Window/Frame/Tick")->gameObject();
  GameObject* lock = &root.Find("Window/Lock")->gameObject();
  ASSERT_TRUE(tick && lock);
  auto* voice = gate().GetComponent<AudioSourceComponent>();
  EXPECT_FALSE(tick->activeSelf());

  AnswerOnce();
  EXPECT_TRUE(tick->activeInHierarchy()) << "a right answer shows a tick";
  EXPECT_TRUE(voice->IsPlaying()) << "and sounds";
  EXPECT_FALSE(GameObject::Find("ParentalGate/Window/Frame")->GetComponent<Animation>()->isPlaying());
  // The extra 0.1 seconds puts the check clearly past the moment the tick is hidden.
  h.StepSeconds(MathUnlocker::kRightMarkSeconds + 0.1);
  EXPECT_FALSE(tick->activeSelf()) << "for a moment";

  gate().Set(WrongDigit());
  gate().Ok();
  EXPECT_FALSE(tick->activeSelf());
  ASSERT_TRUE(lock->activeInHierarchy());
  // Looks the label up and reads it again at each call, so it reports the text as it stands then.
  auto timeLeft = [&] { return root.Find("Window/Lock/Time")->gameObject().GetComponent<Text>()->text; };
  EXPECT_EQ(timeLeft(), "Try again in 0:30");
  // 10.5 of the 30 seconds pass and 19.5 remain, which must read 0:20; a clock that cut off
  // fractions would read 0:19. The further 20 seconds bring the total to 30.5, past the end of the
  // lock.
  h.StepSeconds(10.5);
  EXPECT_EQ(timeLeft(), "Try again in 0:20");
  h.StepSeconds(20);
  EXPECT_FALSE(lock->activeSelf());

  // The next cool-down is the long one; in another language the words change, not the clock.
  gate().Set(WrongDigit());
  gate().Ok();
  Localization::SetCurrent("German");
  // The countdown text is expected in the new language after one frame, without closing the gate
  // or restarting the lock.
  h.Step();
  EXPECT_EQ(timeLeft(), "Noch einmal in 10:00");
}

TEST_F(Gate, ShowGlobalOnAnOpenGateKeepsTheQuestionAndReplacesTheRequest) {
  Load("");
  int first = 0, second = 0;
  MathUnlocker::ShowGlobal([&] { ++first; });
  // The tuple holds copies of the numbers, so it still describes the first question if the second
  // request were to draw another.
  const auto question = std::make_tuple(gate()._operation, gate()._members[0], gate()._members[1]);
  MathUnlocker::ShowGlobal([&] { ++second; });
  EXPECT_EQ(question, std::make_tuple(gate()._operation, gate()._members[0], gate()._members[1]));
  AnswerCorrectly();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The second ShowGlobal must not start the timed view again, as the gate was already open.
  EXPECT_EQ(std::count(tracker->lines.begin(), tracker->lines.end(), "start View Math Unlocker"), 1);
}

TEST_F(Gate, WithoutALiveGateARequestIsOnlyStoredAndNeverRuns) {
  Load("");
  Destroy(&gate().gameObject());
  // The destroyed object is expected to be gone after a frame, so the test steps before it looks
  // at Instance().
  h.Step();
  ASSERT_EQ(MathUnlocker::Instance(), nullptr);
  int runs = 0;
  MathUnlocker::ShowGlobal([&] { ++runs; });
  EXPECT_FALSE(MathUnlocker::IsShow());
  // Sender is static and accepts the request with no gate alive; running it takes a gate that is
  // answered.
  EXPECT_TRUE(MathUnlocker::Sender().IsCallback());
  h.StepSeconds(1);
  EXPECT_EQ(runs, 0);
}

TEST_F(Gate, OneGateLivesAcrossScenesAndLaterCopiesRemoveThemselves) {
  Load("");
  MathUnlocker* first = &gate();
  Load("", "Play");  // the new scene has a gate of its own
  // Gives the second gate a frame to notice the living one and remove itself. The pointer
  // comparison then shows that the survivor is the first gate and not its replacement.
  h.Step();
  EXPECT_EQ(&gate(), first);
  EXPECT_EQ(FindObjectsOfType<MathUnlocker>(true).size(), 1u);
}

TEST_F(Gate, RequestersInARowEachGetOnlyTheirOwnCompletion) {
  AddScene("ForParents");
  Load(R"({"name": "Parents", "components": [{"type": "ParentsButtonController"}]},
          {"name": "Control", "components": [{"type": "MathUnlockerControl", "_activate": [)" +
       Hit("activated") + "]}]}");
  auto* parents = GameObject::Find("Parents")->GetComponent<Vantor::ParentsButtonController>();
  auto* control = GameObject::Find("Control")->GetComponent<Vantor::MathUnlockerControl>();

  // The parents' button asks first; a second request replaces its token before the answer.
  parents->Open();
  // The button is identified in Sender as an object, while the control below leaves a callback.
  // That difference lets each requester tell whether a completion is its own.
  EXPECT_TRUE(MathUnlocker::Sender().Is(parents));
  control->Activate();
  AnswerCorrectly();
  h.Step();
  // The request's own action comes before the gate's completion list.
  EXPECT_EQ(Calls(), (Lines{"log:activated", "log:gate complete"}));
  EXPECT_EQ(ActiveScene(), "Menu") << "the parents' button was not the pending requester";

  // While another request is pending, the parents' button does not take the gate.
  control->Activate();
  parents->Open();
  EXPECT_TRUE(MathUnlocker::Sender().IsCallback());
  AnswerCorrectly();
  Calls().clear();

  // Its own request: pressing again while it is pending opens nothing; the answer does.
  parents->Open();
  parents->Open();
  h.Step();
  EXPECT_EQ(ActiveScene(), "Menu");
  gate().Set(WrongDigit());
  gate().Ok();
  h.Step();
  EXPECT_EQ(ActiveScene(), "Menu");
  SkipCooldown();
  AnswerCorrectly();
  EXPECT_EQ(Calls(), (Lines{"log:gate error", "log:gate complete"}));
  // A scene load shows as the active scene after a frame, which is why each ActiveScene() check
  // follows a step.
  h.Step();
  EXPECT_EQ(ActiveScene(), "ForParents");
}

TEST_F(Gate, ParentsButtonWithoutAGateNeverOpensTheParentsArea) {
  AddScene("ForParents");
  Load(R"({"name": "Parents", "components": [{"type": "ParentsButtonController"}]})");
  Destroy(&gate().gameObject());
  h.Step();
  auto* parents = GameObject::Find("Parents")->GetComponent<Vantor::ParentsButtonController>();
  parents->Open();
  // With no gate to answer, the first press leaves a request that nothing can complete, and the
  // second must not treat it as permission.
  parents->Open();
  h.Step(3);
  EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(Gate, ASceneLoadBehindTheGateHappensOnlyAfterACorrectAnswer) {
  AddScene("Shop");
  Load(R"({"name": "Nav", "components": [{"type": "SceneManagerControl"}]})");
  auto* nav = GameObject::Find("Nav")->GetComponent<Vantor::SceneManagerControl>();

  // Calls the operation by its name, as scene data does, so the name and its string argument are
  // tested too.
  CallOperation(*nav, "LockerLoadWithoutLoader", std::string("Shop"));
  EXPECT_TRUE(MathUnlocker::IsShow());
  h.Step(5);
  gate().Set(WrongDigit());
  gate().Ok();
  h.Step(5);
  gate().Close();
  h.StepSeconds(2);
  EXPECT_EQ(ActiveScene(), "Menu") << "loaded without a correct answer";

  // The lock from the wrong digit can outlast the closed window, so its remaining time is skipped
  // before asking again.
  SkipCooldown();
  CallOperation(*nav, "LockerLoadWithoutLoader", std::string("Shop"));
  AnswerCorrectly();
  h.Step();
  EXPECT_EQ(ActiveScene(), "Shop");
}

TEST_F(Gate, ModalWatcherRunsItsListsForTheFirstModalUpAndTheLastDown) {
  Load(R"({"name": "Exit", "components": [{"type": "ExitWindow", "Actor": "Exit/Actor"}],
           "children": [{"name": "Actor", "active": false}]},
          {"name": "Watcher", "components": [{"type": "InvokeEventWhenExitWindowOrMathLocker",
           "OnShow": [)" +
       Hit("modal up") + "], \"OnClose\": [" + Hit("modal down") + "]}]}");
  auto exitWindow = [] { return Vantor::ExitWindow::Instance(); };
  // The steps build on one another and must stay in this order. Open windows go 1, 2, 1, 0, then
  // 1, 0, and the lists run only when the count leaves or reaches zero.
  struct Step {
    std::function<void()> act;
    Lines expected;
  } steps[] = {
      {[&] { exitWindow()->Show(); }, {"log:modal up"}},
      {[&] { MathUnlocker::ShowGlobal(nullptr); }, {}},  // on top of the exit window
      {[&] { gate().Close(); }, {}},                     // the exit window is still up
      {[&] { exitWindow()->Close(); }, {"log:modal down"}},
      {[&] { MathUnlocker::ShowGlobal(nullptr); }, {"log:modal up"}},
      {[&] { gate().Close(); }, {"log:modal down"}},
  };
  for (Step& s : steps) {
    // Emptied before each action so that a step is compared with its own calls; no frame runs in
    // between, so the lists must fire inside the call.
    Calls().clear();
    s.act();
    EXPECT_EQ(Calls(), s.expected);
  }
}

}  // namespace
}  // namespace fh::test
