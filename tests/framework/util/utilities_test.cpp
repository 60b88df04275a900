/*
 * Exercises small framework helpers: singletons, cooldowns, shuffling, axis setters, colour
 * changes and Base64. Several of them depend on process-wide state, namely the clock source, the
 * clock-seed source and the engine's random generator, so the tests pin that state to get
 * repeatable results and TearDown puts the first two back. Game time moves only when the harness
 * steps it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>

#include "framework/register_types.h"
#include "framework/util/base64.h"
#include "framework/util/color_helper.h"
#include "framework/util/cooldown.h"
#include "framework/util/shuffle_util.h"
#include "framework/util/singleton.h"
#include "framework/util/transform_util.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "tests/support/harness.h"

namespace fh::test {

// A minimal component to hang the singleton template on. It has no fields, so scene text needs
// just its type name.
class Solo : public Vantor::Singleton<Solo> {
  FH_COMPONENT(Solo, Component)
};
FH_DEFINE_TYPE(Solo)
void Solo::Reflect(TypeBuilder<Solo>&) {}

namespace {

using Lines = std::vector<std::string>;

class Utilities : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFrameworkTypes();
    // Solo belongs to the tests and not to the framework's own list, so its type is touched here
    // before scene text names it.
    Solo::StaticType();
  }
  // Both sources are process-wide. The seed source set below captures a local by reference, so
  // leaving it installed would let a later test call into a dead stack frame.
  void TearDown() override {
    Clock::SetSource(nullptr);
    SeededRandom::SetClockSeedSource({});
  }
  // Returns the singleton lines since the last call, each with its log kind in front. It clears
  // the whole log, so lines of other origin are lost as well.
  Lines SingletonLines() {
    Lines out;
    for (const auto& l : h.log()) {
      if (l.text.rfind("[Singleton]", 0) == 0) out.push_back(std::string(ToString(l.kind)) + ": " + l.text);
    }
    h.ClearLog();
    return out;
  }
  Harness h;
};

// -- Singleton ---------------------------------------------------------------------------------------

TEST_F(Utilities, SingletonSearchesWhileNothingIsHeldAndLogsWhatItFound) {
  EXPECT_EQ(Solo::Instance(), nullptr);
  // A miss is not remembered: the second call searches again and logs again, hence two equal
  // lines.
  EXPECT_EQ(Solo::Instance(), nullptr);
  EXPECT_EQ(SingletonLines(), (Lines{"Info: [Singleton] Could not find singletone Solo",
                                     "Info: [Singleton] Could not find singletone Solo"}));

  h.LoadSceneText(R"({"objects": [{"name": "Menu", "components": [{"type": "Solo"}]}]})", "One");
  Solo* one = Solo::Instance();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Solo::Instance(), one);  // held: no search, no line
  EXPECT_EQ(SingletonLines(), (Lines{"Info: [Singleton] Using instance already created: Menu"}));

  // A new scene: the held instance died with the old one.
  h.LoadSceneText(R"({"objects": [{"name": "X", "components": [{"type": "Solo"}]},
                                   {"name": "Y", "components": [{"type": "Solo"}]}]})",
                  "Two");
  // With two candidates the first in scene order is returned all the same, and the log line is an
  // error in place of the usual notice.
  Solo* first = Solo::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "X");
  EXPECT_EQ(SingletonLines(),
            (Lines{"Error: [Singleton] Something went really wrong  - there should never be more "
                   "than 1 singleton! Reopening the scene might fix it."}));
}

TEST_F(Utilities, GetOrCreateInstanceMakesANamedSurvivorOnce) {
  Solo* made = Solo::GetOrCreateInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "Solo");
  EXPECT_EQ(Solo::GetOrCreateInstance(), made);
  // Loading an empty scene would destroy an ordinary object, so finding the same pointer
  // afterwards proves that it survives.
  h.LoadSceneText(R"({"objects": []})", "Next");
  EXPECT_EQ(Solo::Instance(), made);
  // Neither the creation nor the later lookups write a line.
  EXPECT_TRUE(SingletonLines().empty());
}

// -- Cooldown -----------------------------------------------------------------------------------------

class CooldownTest : public ::testing::Test {
 protected:
  // A quarter second is exact in binary and the times below are multiples of it, so reaching 5 or
  // 10 involves no rounding.
  Harness h{HarnessDef{.dt = 0.25f}};
};

TEST_F(CooldownTest, FiresAtMostOncePerPeriodOfGameTime) {
  // The first argument is the period in seconds, the second the share already charged. With 0 the
  // first success comes after a full period, at 5, and the next at 10.
  Vantor::Cooldown cd(5, 0);
  // (seconds since construction, expected Cast result)
  const std::pair<double, bool> steps[] = {{0, false},    {4.75, false}, {5, true},  {5.25, false},
                                           {9.75, false}, {10, true},    {10, false}};
  double at = 0;
  for (const auto& [t, expected] : steps) {
    // Steps just the difference to the previous entry; the second entry at 10 steps nothing and
    // shows that a success uses up the charge at once.
    h.StepSeconds(t - at);
    at = t;
    EXPECT_EQ(cd.Cast(), expected) << "at " << t;
  }
  // Reset makes the cooldown ready immediately; it does not start a new wait.
  cd.Reset();
  EXPECT_TRUE(cd.Cast());
  EXPECT_FALSE(cd.Cast());

  Vantor::Cooldown ready(5, 1);
  EXPECT_TRUE(ready.Cast());
  Vantor::Cooldown clamped(5, 7);  // clamped to 1
  EXPECT_TRUE(clamped.Cast());
  // Half of 4 s is charged already, so 2 s remain: 1.75 s is too early, 2 s is enough.
  Vantor::Cooldown half(4, 0.5f);
  h.StepSeconds(1.75);
  EXPECT_FALSE(half.Cast());
  h.StepSeconds(0.25);
  EXPECT_TRUE(half.Cast());
}

// -- ShuffleUtil --------------------------------------------------------------------------------------

TEST_F(Utilities, ShuffledCopiesArePermutationsAndLeaveTheSourceAlone) {
  const std::vector<int> source = {1, 2, 3, 4, 5, 6};
  // Despite its name, Sort returns a shuffled copy.
  const std::vector<int> mixed = Vantor::ShuffleUtil::Sort(source);
  EXPECT_EQ(source, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(std::is_permutation(mixed.begin(), mixed.end(), source.begin(), source.end()));

  const std::vector<std::string> three = {"a", "b", "c"};
  // Asking for 10 out of 3 gives the 3 there are, without repeats or padding.
  const auto all = Vantor::ShuffleUtil::Range(three, 10);
  EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), three.begin(), three.end()));
  EXPECT_EQ(Vantor::ShuffleUtil::RandomRange(source, 2).size(), 2u);
  EXPECT_TRUE(Vantor::ShuffleUtil::Range(source, 0).empty());

  // The arguments are the first value and the count, so (10, 5) covers 10 to 14. It is sorted
  // because the order is random.
  std::vector<int> listed = Vantor::ShuffleUtil::List(10, 5);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<int>{10, 11, 12, 13, 14}));
  EXPECT_TRUE(Vantor::ShuffleUtil::List(3, 0).empty());
}

TEST_F(Utilities, GetWithinOneMillisecondPicksTheSameElement) {
  // A clock that moves only by Advance keeps the three picks below within the same millisecond,
  // 417.
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2024, 3, 5, 10, 0, 0, 417));
  Clock::SetSource(clock);
  const std::vector<int> list = {10, 20, 30, 40, 50, 60, 70};
  const int a = Vantor::ShuffleUtil::Get(list);
  EXPECT_EQ(Vantor::ShuffleUtil::RandomGet(list), a);
  EXPECT_EQ(Vantor::ShuffleUtil::Get(list), a);
  // The seed is the millisecond part: a whole second later, the same millisecond, the same pick.
  clock->Advance(std::chrono::seconds(1));
  EXPECT_EQ(Vantor::ShuffleUtil::Get(list), a);
}

TEST_F(Utilities, EmptyListPickIsReportedAndGivesTheDefault) {
  // The default of int is 0, so a caller can't tell an empty list from a picked 0 except by the
  // logged assert.
  EXPECT_EQ(Vantor::ShuffleUtil::Get(std::vector<int>{}), 0);
  EXPECT_EQ(h.Count(LogKind::Assert), 1);
}

// Chi-square over `counts` against a uniform expectation; with k - 1 degrees of freedom the bound
// is far above the 99.9th percentile, so a fair generator never trips it, a skewed one does.
double ChiSquare(const std::vector<int>& counts) {
  const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
  // For 20000 draws over 5 slots this is 4000. An empty list or a total of zero would divide by
  // zero.
  const double expected = total / double(counts.size());
  double chi = 0;
  // A slot with 4100 hits against 4000 expected adds 100 * 100 / 4000 = 2.5 to the sum.
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

TEST_F(Utilities, PicksAreUniformOverManySeededDraws) {
  constexpr int kDraws = 20000;
  const std::vector<int> list = {0, 1, 2, 3, 4};

  // Sort: each element lands in each position equally often (seeds from the clock-seed source).
  int seed = 0;
  // Gives each request the next number as seed. Without it, many calls in the same millisecond
  // could share a seed and repeat one order.
  SeededRandom::SetClockSeedSource([&] { return seed++; });
  std::vector<int> firstPlace(5), lastPlace(5);
  for (int i = 0; i < kDraws; ++i) {
    const auto order = Vantor::ShuffleUtil::Sort(list);
    // The elements 0 to 4 double as slot numbers, here and in the counts below.
    ++firstPlace[size_t(order.front())];
    ++lastPlace[size_t(order.back())];
  }
  EXPECT_LT(ChiSquare(firstPlace), 25.0) << ::testing::PrintToString(firstPlace);
  EXPECT_LT(ChiSquare(lastPlace), 25.0) << ::testing::PrintToString(lastPlace);

  // RandomGet over an array.
  std::vector<int> arrayCounts(5);
  const std::array<int, 5> array = {0, 1, 2, 3, 4};
  for (int i = 0; i < kDraws; ++i) ++arrayCounts[size_t(Vantor::ShuffleUtil::RandomGet(array))];
  EXPECT_LT(ChiSquare(arrayCounts), 25.0) << ::testing::PrintToString(arrayCounts);

  // Get: every millisecond of a second once.
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2024, 1, 1));
  Clock::SetSource(clock);
  std::vector<int> getCounts(5);
  for (int ms = 0; ms < 1000; ++ms) {
    ++getCounts[size_t(Vantor::ShuffleUtil::Get(list))];
    clock->Advance(std::chrono::milliseconds(1));
  }
  EXPECT_LT(ChiSquare(getCounts), 25.0) << ::testing::PrintToString(getCounts);

  // List: the engine generator.
  Random::InitState(1234);
  std::vector<int> listFirst(5);
  for (int i = 0; i < kDraws; ++i) ++listFirst[size_t(Vantor::ShuffleUtil::List(0, 5).front())];
  EXPECT_LT(ChiSquare(listFirst), 25.0) << ::testing::PrintToString(listFirst);
}

// -- Single-axis setters and colours ----------------------------------------------------------------

TEST_F(Utilities, AxisSettersChangeOneCoordinateOnly) {
  GameObject* parent = GameObject::Create("P");
  parent->transform().setPosition({10, 0, 0});
  GameObject* go = GameObject::Create("C");
  // False keeps the local values instead of the world position, so the child moves along with its
  // parent at x = 10.
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition({1, 2, 3});
  // SetX works in world space: to reach 5 under a parent at 10, the local x becomes 5 - 10 = -5,
  // as the next local check shows.
  Vantor::TransformUtil::SetX(go->transform(), 5);
  EXPECT_EQ(go->transform().position(), Vec3(5, 2, 3));
  Vantor::TransformUtil::SetLocalY(go->transform(), 7);
  EXPECT_EQ(go->transform().localPosition(), Vec3(-5, 7, 3));
  Vantor::TransformUtil::SetZ(go->transform(), -1);
  EXPECT_EQ(go->transform().position(), Vec3(5, 7, -1));
  auto* box = go->AddComponent<BoxCollider>();
  box->size = {1, 2, 3};
  // box[0] is simply *box, since the setter takes the collider by reference.
  Vantor::TransformUtil::SetSizeY(box[0], 9);
  EXPECT_EQ(box->size, Vec3(1, 9, 3));
}

TEST_F(Utilities, ColourComponentsAreReplacedInHueSaturationBrightnessKeepingAlpha) {
  const Color red{1, 0, 0, 0.5f};
  Color c = red;
  // The colour being changed is the last argument, in place. A hue of 1/3 is 120 degrees, which
  // turns red into green.
  Vantor::ColorHelper::Hue(Color{}, 1.0f / 3.0f, c);
  EXPECT_NEAR(c.r, 0, 1e-4);
  EXPECT_NEAR(c.g, 1, 1e-4);
  EXPECT_NEAR(c.b, 0, 1e-4);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  c = red;
  Vantor::ColorHelper::Saturation(Color{}, 0, c);
  // Brightness stays at 1 while saturation drops to 0, so green and blue rise to the level of red.
  EXPECT_NEAR(c.g, 1, 1e-4);  // white
  c = red;
  Vantor::ColorHelper::Brightness(Color{}, 0.5f, c);
  EXPECT_NEAR(c.r, 0.5f, 1e-4);
  // Red lies at 0 degrees and blue at 240, so the short way runs backwards by 120 and its middle
  // is 300, magenta. A plain RGB blend would give 0.5 for both channels.
  const Color mid = Vantor::ColorHelper::Slerp(Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, 0.5f);
  EXPECT_NEAR(mid.r, 1, 1e-4);  // red to blue the short way passes magenta
  EXPECT_NEAR(mid.b, 1, 1e-4);
}

}  // namespace
}  // namespace fh::test

namespace {

TEST(Base64, RoundTripsAndRefusesEveryOtherText) {
  const std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0x10, 0x80};
  // Three bytes fill the first four letters. The byte left over, 0x80, splits into 100000 and 00
  // padded with four zero bits, which gives "gA" and two padding signs.
  EXPECT_EQ(Vantor::Base64::Encode(bytes), "AP8QgA==");
  // The result compares equal to the bytes here and tests as false for a refused text.
  EXPECT_EQ(Vantor::Base64::Decode("AP8QgA=="), bytes);
  // Stray bits under the padding, a short text, padding in the middle, a blank, a foreign letter.
  for (const char* bad : {"AP8QgB==", "BJZErk==", "QR==", "QQ=", "QQ==QQ==", "QQ= =", "QQ-="})
    EXPECT_FALSE(Vantor::Base64::Decode(bad)) << bad;
}

}  // namespace
