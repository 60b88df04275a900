// The parental gate against a child: chance answers, mashing, and the ways around it.
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "framework/register_types.h"
#include "framework/scene/scene_manager.h"
#include "menu/register_types.h"
#include "parents/math_unlocker.h"
#include "parents/parents_button_controller.h"
#include "parents/register_types.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/register_types.h"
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

TEST_F(GateSafety, AParentPassesWithTwoRightAnswersAndAWrongOneStartsAgain) {
  parents->Open();
  Answer(true);
  EXPECT_EQ(passed, 0);
  Answer(false);
  Answer(true);
  EXPECT_EQ(passed, 0) << "the right answers must come in a row";
  Answer(true);
  EXPECT_EQ(passed, 1);
  h.Step();
  EXPECT_EQ(Scene(), "ForParents");

  // A right answer in one opening does not count towards the next.
  parents = nullptr;
  h.LoadSceneText(kScene, "Menu");
  auto* button = GameObject::Find("Parents")->GetComponent<Vantor::ParentsButtonController>();
  button->Open();
  Answer(true);
  gate().Close();
  button->Open();
  Answer(true);
  EXPECT_EQ(passed, 1);
}

TEST_F(GateSafety, ThreeWrongAnswersLockTheGateForACoolDownThatDoublesAndOutlivesReopening) {
  parents->Open();
  for (double expected : {30.0, 60.0, 120.0}) {
    Answer(false);
    Answer(false);
    EXPECT_FALSE(locked());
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

    h.StepSeconds(expected + 0.1);
    EXPECT_FALSE(locked());
    EXPECT_EQ(MathUnlocker::CooldownLeft(), 0);
  }
  // A pass ends the doubling: the next cool-down is short again.
  Answer(true);
  Answer(true);
  EXPECT_EQ(passed, 1);
}

TEST_F(GateSafety, TheCoolDownStopsDoublingAtTenMinutes) {
  parents->Open();
  double last = 0;
  for (int round = 0; round < 7; ++round) {
    for (int i = 0; i < 3; ++i) Answer(false);
    last = MathUnlocker::CooldownLeft();
    // Jump the virtual clock past the cool-down.
    Time::realtimeSinceStartup += last + 1;
    h.Step();
  }
  EXPECT_NEAR(last, MathUnlocker::kMaxCooldownSeconds, 0.01);
}

// A child mashing the keypad four times a second: random digits, confirm, close, and the parents'
// button again whenever the gate is shut. Returns the seconds until the gate let the child through
// (or `limit`, when it never did).
double MashUntilPass(int seed, double limit) {
  class Run : public GateSafety {
   public:
    Run() : GateSafety(0.25f) {}
    void TestBody() override {}
    double Mash(int seed, double limit) {
      Random::InitState(seed * 7919);
      std::uint64_t keys = 0x9E3779B97F4A7C15ull * seed;  // the masher's own choices
      while (passed == 0 && Time::realtimeSinceStartup < limit) {
        keys = keys * 6364136223846793005ull + 1442695040888963407ull;
        const int key = static_cast<int>((keys >> 33) % 12);  // 0-9 digits, 10 confirm, 11 close
        if (!MathUnlocker::IsShow()) {
          parents->Open();
        } else if (key < 10) {
          gate().Set(key);
        } else if (key == 10) {
          gate().Ok();
        } else {
          gate().Close();
        }
        h.Step();
      }
      return std::min(limit, Time::realtimeSinceStartup);
    }
  } run;
  return run.Mash(seed, limit);
}

TEST(GateMasher, NeedsOnAverageMoreThanAnHourToPass) {
  constexpr double kLimit = 8 * 3600.0;  // a masher still out after this counts as passing then
  std::vector<double> times;
  for (int seed = 1; seed <= 8; ++seed) times.push_back(MashUntilPass(seed, kLimit));
  const double mean = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
  EXPECT_GE(mean, 3600.0) << "mean seconds to pass: " << mean;
  RecordProperty("mean_seconds_to_pass", static_cast<int>(mean));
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

}  // namespace
}  // namespace fh::test
