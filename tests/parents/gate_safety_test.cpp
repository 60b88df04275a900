// The parental gate against a child: chance answers, mashing, and the ways around it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/register_types.h"
#include "framework/scene/scene_manager.h"
#include "menu/register_types.h"
#include "parents/math_unlocker.h"
#include "parents/parents_button_controller.h"
#include "parents/register_types.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/register_types.h"
#include "tests/parents/gate_drivers.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Vantor::MathUnlocker;

const char* kScene = R"({"objects": [
  {"name": "Gate", "components": [{"type": "MathUnlocker", "Actor": "Gate/Window", "_lockMessage": "Gate/Window/Lock"}],
   "children": [{"name": "Window", "active": false, "children": [{"name": "Lock", "active": false}]}]},
  {"name": "Parents", "components": [{"type": "ParentsButtonController"}]}]})";

class GateSafety : public ::testing::Test {
 protected:
  explicit GateSafety(float dt = 1.0f / 60.0f) : h({.dt = dt}) {
    RegisterUiTypes();
    RegisterFrameworkTypes();
    RegisterMenuTypes();
    RegisterParentsTypes();
    h.engine().scenes().Register("ForParents", [] { GameObject::Create("In the parents' area"); });
    h.engine().scenes().Register("Menu", [] {});
    h.engine().scenes().Register("Marketplace", [] {});
    auto errors = h.LoadSceneText(kScene, "Menu");
    EXPECT_TRUE(errors.empty());
    parents = GameObject::Find("Parents")->GetComponent<Vantor::ParentsButtonController>();
    passes = MathUnlocker::OnComplete().Add([this] { ++passed; });
  }
  ~GateSafety() override { MathUnlocker::OnComplete().Remove(passes); }

  MathUnlocker& gate() { return *MathUnlocker::Instance(); }
  bool locked() {
    return GameObject::Find("Gate")->transform().Find("Window/Lock")->gameObject().activeSelf();
  }
  void Answer(bool right) {
    const int b = gate()._members[1];
    gate().Set(right ? b : (b == 1 ? 2 : 1));
    gate().Ok();
  }
  std::string Scene() { return h.engine().scenes().activeScene().name; }

  Harness h;
  Vantor::ParentsButtonController* parents = nullptr;
  int passed = 0;
  int passes = 0;
};

TEST_F(GateSafety, EveryAnswerIsEquallyLikely) {
  std::array<int, 9> counts{};
  Random::InitState(11);
  constexpr int kDraws = 80000;
  for (int i = 0; i < kDraws; ++i) {
    gate().Generate();
    ++counts[gate()._members[1]];
  }
  EXPECT_EQ(counts[0], 0);
  for (int b = 1; b <= 8; ++b) EXPECT_NEAR(counts[b], kDraws / 8, kDraws / 80) << b;  // within 10%
}

TEST_F(GateSafety, NoDigitOnTheCardIsTheAnswerAndNoTwoAnswersInARowAreTheSame) {
  Random::InitState(5);
  std::array<int, 5> operators{};
  int previous = gate()._members[1];
  for (int i = 0; i < 20000; ++i) {
    gate().Generate();
    const auto [a, b, c] = gate()._members;
    ASSERT_NE(b, a) << a << " ? " << c;
    ASSERT_NE(b, c) << a << " ? " << c;
    ASSERT_NE(b, previous);
    ASSERT_TRUE(c >= 0 && c <= 9) << "one digit on each side";
    previous = b;
    ++operators[gate()._operation];
  }
  for (int op = 1; op <= 4; ++op) EXPECT_GT(operators[op], 1000) << "operator " << op;
}

TEST_F(GateSafety, AParentPassesWithTwoRightAnswersAndAWrongOneStartsAgain) {
  parents->Open();
  Answer(true);
  EXPECT_EQ(passed, 0);
  Answer(true);
  EXPECT_EQ(passed, 1) << "two questions for a parent who answers right";
  h.Step();
  EXPECT_EQ(Scene(), "ForParents");

  // A slip in between: the count starts again once the short cool-down is over.
  h.LoadSceneText(kScene, "Menu");
  auto* button = GameObject::Find("Parents")->GetComponent<Vantor::ParentsButtonController>();
  button->Open();
  Answer(true);
  Answer(false);
  h.StepSeconds(MathUnlocker::kFirstCooldownSeconds + 0.5);
  Answer(true);
  EXPECT_EQ(passed, 1) << "the right answers must come in a row";
  Answer(true);
  EXPECT_EQ(passed, 2);

  // A right answer in one opening does not count towards the next.
  h.LoadSceneText(kScene, "Menu");
  button = GameObject::Find("Parents")->GetComponent<Vantor::ParentsButtonController>();
  button->Open();
  Answer(true);
  gate().Close();
  button->Open();
  Answer(true);
  EXPECT_EQ(passed, 2);
}

TEST_F(GateSafety, AWrongAnswerLocksTheGateHalfAMinuteThenTenMinutesAndReopeningChangesNothing) {
  parents->Open();
  for (double expected : {30.0, 600.0, 600.0}) {
    Answer(false);
    EXPECT_TRUE(locked());
    EXPECT_NEAR(MathUnlocker::CooldownLeft(), expected, 0.01);

    // Nothing is accepted meanwhile, and closing and reopening changes nothing.
    const int answer = gate()._members[1];
    gate().Set(answer);
    EXPECT_EQ(gate()._answer, -1);
    gate()._answer = answer;
    gate().Ok();
    gate().Ok();
    EXPECT_EQ(passed, 0);
    gate().Close();
    parents->Open();
    EXPECT_TRUE(locked());
    EXPECT_NEAR(MathUnlocker::CooldownLeft(), expected, 0.01);

    // Jump the virtual clock to just before the end, then past it.
    Time::realtimeSinceStartup += expected - 1;
    h.Step();
    EXPECT_TRUE(locked());
    h.StepSeconds(1.5);
    EXPECT_FALSE(locked());
    EXPECT_EQ(MathUnlocker::CooldownLeft(), 0);
  }
  // A pass ends the long cool-downs: the next one is short again.
  Answer(true);
  Answer(true);
  EXPECT_EQ(passed, 1);
  parents->Open();
  Answer(false);
  EXPECT_NEAR(MathUnlocker::CooldownLeft(), MathUnlocker::kFirstCooldownSeconds, 0.01);
}

// The questions of a run whose clock seeds are fixed (as --seed fixes them), after `drawsBefore`
// draws of the engine's generator (a run's animations draw a different number each time).
std::vector<std::array<int, 3>> SeededQuestions(int drawsBefore, std::string* log) {
  SeededRandom::SetClockSeedSource([] { return 77; });
  Harness h;
  RegisterUiTypes();
  RegisterFrameworkTypes();
  RegisterParentsTypes();
  EXPECT_TRUE(h.LoadSceneText(kScene, "Menu").empty());
  for (int i = 0; i < drawsBefore; ++i) Random::NextWord();
  std::vector<std::array<int, 3>> questions;
  for (int i = 0; i < 6; ++i) {
    MathUnlocker::Instance()->Generate();
    questions.push_back(MathUnlocker::Instance()->_members);
  }
  *log = h.LogText();
  return questions;
}

TEST(GateQuestions, ASeededRunAsksTheSameQuestionsWhateverWasDrawnBeforeAndNeverLogsThem) {
  std::string log;
  const auto first = SeededQuestions(0, &log);
  std::string later;
  EXPECT_EQ(SeededQuestions(1234, &later), first);
  // A child with a console must not read the sum off it.
  EXPECT_EQ(log.find("question"), std::string::npos) << log;
  EXPECT_EQ(log.find("? ="), std::string::npos) << log;
}

TEST(GateDrivers, CopyingFromTheCardOrPressingOneKeyNeverPasses) {
  // Two hours of each (the benchmark plays days of each and of random keys).
  for (GateDriver driver : {GateDriver::SameKey, GateDriver::CopyFirstDigit, GateDriver::CopyAnyShownDigit}) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      const GateRun run = DriveGate(driver, seed, 2 * 3600.0);
      EXPECT_LT(run.secondsToPass, 0) << GateDriverName(driver) << " passed, seed " << seed;
      EXPECT_EQ(run.copiedRight, 0) << GateDriverName(driver) << ", seed " << seed;
      EXPECT_GT(run.confirms, 10) << GateDriverName(driver) << " must have tried";
    }
  }
}

TEST_F(GateSafety, TheParentsAreaIsNeverReenteredWithoutTheGate) {
  parents->Open();
  Answer(true);
  Answer(true);
  h.Step();
  ASSERT_EQ(Scene(), "ForParents");

  // Home, then back: the stack holds the parents' area, but it is not shown again.
  Vantor::SceneManager::Load("Menu", false);
  h.Step();
  Vantor::SceneManager::Previous();
  h.Step();
  EXPECT_EQ(Scene(), "Menu");

  // Nor does a load by name that did not come through the gate.
  Vantor::SceneManager::Load("ForParents", false);
  h.Step();
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_TRUE(h.LogContains("opens only through the parental gate"));

  // A pass whose load never came is no way in later.
  Vantor::SceneManager::PermitGated("ForParents");
  h.StepSeconds(Vantor::SceneManager::kPermitSeconds + 0.5);
  Vantor::SceneManager::Load("ForParents", false);
  h.Step();
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(GateSafety, TheCatalogueOpensOnlyFromTheParentsArea) {
  ASSERT_TRUE(Vantor::SceneManager::IsGated("Marketplace")) << "gated by default";
  Vantor::SceneManager::Load("Menu", false);
  h.Step();
  parents = GameObject::Find("Parents")->GetComponent<Vantor::ParentsButtonController>();
  Vantor::SceneManager::Load("Marketplace", false);
  h.Step();
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_TRUE(h.LogContains("\"Marketplace\" opens only through the parental gate"));

  parents->Open();
  Answer(true);
  Answer(true);
  h.Step();
  ASSERT_EQ(Scene(), "ForParents");
  Vantor::SceneManager::Load("Marketplace", false);
  h.Step();
  EXPECT_EQ(Scene(), "Marketplace") << "the parents' area leads to the catalogue";
  // Back from the catalogue skips the parents' area too.
  Vantor::SceneManager::Previous();
  h.Step();
  EXPECT_EQ(Scene(), "Menu");
}

}  // namespace
}  // namespace fh::test
