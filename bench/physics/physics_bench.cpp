// Costs of the per-frame physics work: picking a touch through a scene's colliders, and stepping
// a scene's worth of spring-hung bodies.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics/raycast.h"
#include "platform/physics/simulation2d.h"

namespace fh {
namespace {

std::vector<RaycastEntry> Scene(int count) {
  std::vector<RaycastEntry> entries;
  for (int i = 0; i < count; ++i) {
    // Rows of 20 one unit apart, stacked upward from y = -5: i = 25 lands at (-5, -4), depth 4,
    // turned 65 degrees. The boxes are 1.5 wide, so neighbours overlap and one ray can hit
    // several.
    const float x = float(i % 20) - 10, y = float(i / 20) - 5;
    const Quat turn = glm::angleAxis(glm::radians(float(i * 17 % 360)), Vec3(0, 0, 1));
    entries.push_back(
        {BoxShape{{0, 0, 0}, {1.5f, 1.5f, 1}, BoxShape::Pose({x, y, float(i % 7)}, turn, {1, 1, 1})},
         i % 9 == 0 ? kIgnoreRaycastLayer : kDefaultLayer});
  }
  return entries;
}

void BM_RaycastAll(benchmark::State& state) {
  const auto scene = Scene(int(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    // Rays start at z = -10, in front of the depths 0 to 6, and repeat after 20 casts. With 50
    // boxes the rows end at y = -3, so a ray such as i = 7, at y = 2, measures a miss.
    const Ray ray({float(i % 20) - 10.0f, float(i % 10) - 5.0f, -10}, {0, 0, 1});
    benchmark::DoNotOptimize(RaycastAll(scene, ray, 200.0f));
    ++i;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastAll)->Arg(50)->Arg(500);

void BM_SpringBodiesStep(benchmark::State& state) {
  Simulation2D sim;
  for (int i = 0; i < state.range(0); ++i) {
    // Hung 1.5 below its anchor on a joint of length 1, each body starts with its spring stretched
    // by 0.5.
    const BodyId b = sim.CreateBody({.position = {float(i), -1.5f}, .linearDrag = 0.5f});
    sim.CreateSpringJoint({.body = b, .connectedAnchor = {float(i), 0}, .distance = 1, .frequency = 3});
  }
  for (auto _ : state) sim.StepOnce();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpringBodiesStep)->Arg(10)->Arg(200);

}  // namespace
}  // namespace fh

BENCHMARK_MAIN();
