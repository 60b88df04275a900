// The folk records under load: 1,000 folks, each read (health and mood, with their drain) and fed
// once per frame, as a scene full of bars and feeders would. Target: under 20 µs per frame.
// Two clocks: the system's (each drain reads the wall clock) and a still manual one, which shows
// the records' own cost without the clock reading.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/register_all_types.h"
#include "folks/folks_life_support_system.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fh {
namespace {

constexpr int kFolks = 1000;

void FolksReadAndFed(benchmark::State& state, bool systemClock) {
  Log::SetConsole(false);
  auto manual = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 12, 24, 12));
  Clock::SetSource(systemClock ? nullptr : manual);
  Engine engine;
  RegisterAllTypes();
  GameObject* go = GameObject::Create("Folks");
  FolksLifeSupportSystem* folks = go->AddComponent<FolksLifeSupportSystem>();
  for (int i = 0; i < kFolks; ++i) {
    folks->Folks.push_back(Char{.name = "Folk" + std::to_string(i),
                                .Health = 1,
                                .Mood = 1,
                                .HealthDropCoefficient = 1,
                                .MoodDropCoefficient = 0.5f});
  }
  std::vector<Char*> records;
  for (Char& c : folks->Folks) records.push_back(&c);
  float sum = 0;
  for (auto _ : state) {
    for (Char* c : records) {
      sum += folks->GetHealth(c) + folks->GetMood(c);
      folks->AddHealth(c, 0.001f);
    }
    manual->Advance(std::chrono::milliseconds(16));
    benchmark::DoNotOptimize(sum);
  }
  state.counters["folks"] = kFolks;
  Clock::SetSource(nullptr);
}

void BM_FolksReadAndFedSystemClock(benchmark::State& state) { FolksReadAndFed(state, true); }
void BM_FolksReadAndFedManualClock(benchmark::State& state) { FolksReadAndFed(state, false); }
BENCHMARK(BM_FolksReadAndFedSystemClock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FolksReadAndFedManualClock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fh

BENCHMARK_MAIN();
