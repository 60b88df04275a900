// How long the parental gate holds a child who presses at random, presses one key, or copies a
// digit from the card: many seeded runs of each driver (tests/parents/gate_drivers.h, four presses
// a second, closing and reopening the gate) on the virtual clock, each until the gate passes or
// two days go by. Reported per driver: the share of runs that passed within 10 minutes, the median
// time to a pass in hours (the limit when at least half never passed), the runs that passed at
// all, and the confirms whose copied digit was the answer.
//
//   build/bench/parents/gate_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "tests/parents/gate_drivers.h"

namespace {

using fh::test::GateDriver;

constexpr double kLimitSeconds = 48 * 3600.0;
constexpr int kRuns = 2000;

void BM_GateDriver(benchmark::State& state) {
  const auto driver = static_cast<GateDriver>(state.range(0));
  for (auto _ : state) {
    std::vector<double> times;
    long long within10Minutes = 0, passes = 0, copiedRight = 0;
    for (int seed = 1; seed <= kRuns; ++seed) {
      const fh::test::GateRun run =
          fh::test::DriveGate(driver, static_cast<std::uint64_t>(seed), kLimitSeconds);
      const bool passed = run.secondsToPass >= 0;
      times.push_back(passed ? run.secondsToPass : kLimitSeconds);
      passes += passed;
      within10Minutes += passed && run.secondsToPass <= 600;
      copiedRight += run.copiedRight;
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["pass_10min_pct"] = 100.0 * within10Minutes / kRuns;
    state.counters["median_hours"] = times[times.size() / 2] / 3600.0;
    state.counters["runs_passed"] = static_cast<double>(passes);
    state.counters["copied_right"] = static_cast<double>(copiedRight);
  }
  state.SetLabel(fh::test::GateDriverName(driver));
}
BENCHMARK(BM_GateDriver)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
BENCHMARK_MAIN();
