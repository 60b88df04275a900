// --seed: the app's random choices follow from the seed, so a run replays exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_system.h"
#include "tests/support/temp_dir.h"

namespace fh::test {
namespace {

struct Replay {
  std::vector<std::uint32_t> words;  // the engine generator's next word, every 60 frames
  int clockSeeded = 0;               // a generator that would take the clock's milliseconds
  bool operator==(const Replay&) const = default;
};

// A headless minute in the forest, whose creatures choose their moves at random.
Replay Play(std::optional<std::uint32_t> seed) {
  TempDir data;
  app::Options o;
  o.headless = true;
  o.frames = 600;
  o.width = 320;
  o.height = 240;
  o.noMicrophone = true;
  o.scene = "Forest";
  o.dataDir = data.path().string();
  o.seed = seed;
  Replay r;
  int frame = 0;
  const int code = app::Run(o, [&](Engine& engine) {
    engine.AddSystem(Phase::EndOfFrame, [&] {
      if (++frame % 60 != 0) return;
      r.words.push_back(Random::NextWord());
      r.clockSeeded = SeededRandom::FromClock().Next(1 << 30);
    });
  });
  EXPECT_EQ(code, 0);
  return r;
}

TEST(Seed, TheSameSeedReplaysTheRunAndAnotherOrNoneDoesNot) {
  const Replay first = Play(7);
  EXPECT_EQ(first.words.size(), 10u);
  EXPECT_EQ(Play(7), first);
  EXPECT_NE(Play(8), first);
  EXPECT_NE(Play(std::nullopt), Play(std::nullopt)) << "without a seed every run is its own";
}

TEST(Seed, TheOptionTakesAWholeNumberOfThirtyTwoBits) {
  std::string error;
  const char* ok[] = {"fernhollow", "--seed", "4294967295"};
  const auto o = app::ParseOptions(3, ok, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->EngineSeed(), 4294967295u);
  for (const char* bad : {"-1", "4294967296", "x", ""}) {
    const char* argv[] = {"fernhollow", "--seed", bad};
    EXPECT_FALSE(app::ParseOptions(3, argv, error)) << bad;
    EXPECT_NE(error.find("--seed"), std::string::npos) << error;
  }
  // A monkey replays from its own seed unless --seed says otherwise.
  const char* monkey[] = {"fernhollow", "--monkey", "12"};
  EXPECT_EQ(app::ParseOptions(3, monkey, error)->EngineSeed(), 12u);
  const char* both[] = {"fernhollow", "--monkey", "12", "--seed", "3"};
  EXPECT_EQ(app::ParseOptions(5, both, error)->EngineSeed(), 3u);
  EXPECT_NE(app::HelpText().find("--seed N"), std::string::npos);
}

}  // namespace
}  // namespace fh::test
