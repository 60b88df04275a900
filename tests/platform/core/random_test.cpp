/*
 * Checks the range, repeatability and edge mapping of the random number generators. Random is a
 * process-wide generator that tests seed with InitState or replace by a source of fixed words,
 * while SeededRandom objects carry their own sequence, seeded by number, by the clock or by a
 * hook. The fixture withdraws sources and clock after each test, because they would otherwise
 * reach the next one.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/clock.h"

namespace fh {
namespace {

// A source that plays back fixed words, for the edges of the mapping.
RandomSource Words(std::vector<std::uint32_t> words) {
  // Shared state lets copies of the returned source advance one common position; after the last
  // word it starts over.
  auto state = std::make_shared<std::pair<std::vector<std::uint32_t>, std::size_t>>(std::move(words), 0);
  return [state] { return state->first[state->second++ % state->first.size()]; };
}

struct RandomTest : ::testing::Test {
  void TearDown() override {
    Random::SetSource({});
    SeededRandom::SetClockSeedSource({});
    Clock::SetSource(nullptr);
  }
};

TEST_F(RandomTest, IntegerRangesIncludeTheLowEndAndExcludeTheHighEnd) {
  struct Case {
    int min, maxExclusive;
  };
  for (const Case c : {Case{0, 1}, Case{0, 2}, Case{3, 7}, Case{-5, 5}, Case{-3, -1}}) {
    // Fixed seeds make the 2000 draws repeatable, so a value missing from the set is a fault of
    // the mapping and not bad luck.
    Random::InitState(1234);
    SeededRandom seeded(99);
    std::set<int> seen, seenSeeded;
    for (int i = 0; i < 2000; ++i) {
      seen.insert(Random::Range(c.min, c.maxExclusive));
      seenSeeded.insert(seeded.Next(c.min, c.maxExclusive));
    }
    std::set<int> all;
    for (int v = c.min; v < c.maxExclusive; ++v) all.insert(v);
    EXPECT_EQ(seen, all) << c.min << ".." << c.maxExclusive;
    EXPECT_EQ(seenSeeded, all) << c.min << ".." << c.maxExclusive;
  }
  // The widest range, and empty ranges, which give the low end.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 2), 4);
  // Next with one argument has 0 as its low end, so Next(0) is an empty range too.
  EXPECT_EQ(SeededRandom(1).Next(0), 0);
}

TEST_F(RandomTest, EdgeWordsMapOntoTheEndsOfEachRange) {
  Random::SetSource(Words({0, 0xffffffffu}));
  EXPECT_EQ(Random::value(), 0.0f);
  // The highest word gives exactly 1, so float ranges include their high end, unlike integer
  // ranges.
  EXPECT_EQ(Random::value(), 1.0f);
  EXPECT_EQ(Random::Range(0.5f, 2.0f), 0.5f);
  EXPECT_EQ(Random::Range(0.5f, 2.0f), 2.0f);
  EXPECT_EQ(Random::Range(10, 18), 10);  // a span of 8 divides 2^32: no word is rejected
  // The top word gives the last of 8 values, 10 + 7 = 17.
  EXPECT_EQ(Random::Range(10, 18), 17);

  // Words in the uneven tail are drawn again instead of favouring low values: for a span of 3,
  // 2^32 % 3 == 1 word (0) is rejected.
  Random::SetSource(Words({0, 5}));
  // 0 is drawn and rejected, then 5 % 3 = 2.
  EXPECT_EQ(Random::Range(0, 3), 2);
}

TEST_F(RandomTest, FloatDrawsStayInsideTheirRanges) {
  Random::InitState(7);
  SeededRandom seeded(7);
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::value();
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
    const float r = Random::Range(-0.3f, 0.7f);
    EXPECT_TRUE(r >= -0.3f && r <= 0.7f);
    const double d = seeded.NextDouble();
    // Doubles exclude 1, while the floats above may reach it.
    EXPECT_TRUE(d >= 0.0 && d < 1.0);
  }
}

TEST_F(RandomTest, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 1000));
    return v;
  };
  Random::InitState(42);
  const auto a = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), a);
  Random::InitState(43);
  EXPECT_NE(draw(), a);

  SeededRandom x(5), y(5), z(6);
  std::vector<int> xs, ys, zs;
  for (int i = 0; i < 20; ++i) {
    xs.push_back(x.Next(1000));
    ys.push_back(y.Next(1000));
    zs.push_back(z.Next(1000));
  }
  EXPECT_EQ(xs, ys);
  EXPECT_NE(xs, zs);
}

TEST_F(RandomTest, ClockSeededGeneratorsFollowTheClockOrTheTestHook) {
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2024, 3, 5, 14, 7, 9, 250));
  Clock::SetSource(clock);
  auto firstDraws = [] {
    SeededRandom r = SeededRandom::FromClock();
    std::vector<int> v;
    for (int i = 0; i < 10; ++i) v.push_back(r.Next(1000));
    return v;
  };
  const auto a = firstDraws();
  EXPECT_EQ(firstDraws(), a);  // same millisecond, same values
  clock->Advance(std::chrono::milliseconds(1));
  const auto b = firstDraws();
  EXPECT_NE(b, a);

  // The manual clock is still installed, so matching seed 77 shows that the hook takes precedence.
  SeededRandom::SetClockSeedSource([] { return 77; });
  SeededRandom fixed(77);
  SeededRandom hooked = SeededRandom::FromClock();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(hooked.Next(1000), fixed.Next(1000));
}

}  // namespace
}  // namespace fh
