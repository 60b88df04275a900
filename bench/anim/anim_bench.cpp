// Per-frame costs of animation: many tweens in flight at once, and many animators with two layers
// whose clips raise events. Reported as time per tween (or per animator) per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/tween.h"

namespace fh {
namespace {

// What the tweens write to: even entries use alpha, odd ones position. Nothing clears alive, so
// the check is paid for without a tween ending by it.
struct Thing {
  float alpha = 0;
  Vec3 position{0, 0, 0};
  bool alive = true;
};

void BM_TweensPerFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  // Sized once and not grown afterwards: the tweens hold references and pointers to the elements,
  // which a reallocation would leave dangling.
  std::vector<Thing> things(static_cast<size_t>(count));
  TweenManager m;
  for (int i = 0; i < count; ++i) {
    Thing& t = things[size_t(i)];
    // Half float, half Vec3; endless yoyo so that the set stays the same size.
    if (i % 2 == 0)
      m.To<float>([&t] { return t.alpha; }, [&t](float v) { t.alpha = v; }, 1, 1.0f + float(i % 7))
          .SetLoops(-1, LoopType::Yoyo)
          .SetAlive([&t] { return t.alive; })
          .SetTarget(TweenTarget::Pointer(&t));
    else
      m.To<Vec3>([&t] { return t.position; }, [&t](const Vec3& v) { t.position = v; }, Vec3(3, 2, 1), 2.0f)
          .SetEase(Ease::InOutCubic)
          .SetLoops(-1, LoopType::Yoyo)
          .SetAlive([&t] { return t.alive; })
          .SetTarget(TweenTarget::Pointer(&t));
  }
  for (auto _ : state) {
    m.Update(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  // The rate is tweens updated per second, and kInvert turns it into seconds per tween: 1000
  // iterations of 5000 tweens in 0.5 s give 10 million per second, shown as 100 ns.
  state.counters["ns_per_tween"] = benchmark::Counter(
      double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensPerFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Go can start a jump from any state. Nothing here sets Happy, so its transition adds a condition
// to test but is not taken. Jump goes back to Idle at exit time 1, the end of its clip.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Go", "type": "trigger" }, { "name": "Happy", "type": "bool" } ],
  "layers": [
    { "name": "Base Layer", "defaultState": "Idle",
      "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Jump", "clip": "jump" } ],
      "transitions": [
        { "from": "Any State", "to": "Jump", "conditions": [ { "parameter": "Go" } ] },
        { "from": "Idle", "to": "Jump", "conditions": [ { "parameter": "Happy" } ] },
        { "from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] },
    { "name": "Face", "weight": 1, "states": [ { "name": "Blink", "clip": "blink" } ] } ] })";

// Stands in for a scene object: it adds up the weighted float values, so that sampling has a
// result to keep, and passes over values of other types.
struct NullBinding : ClipBinding {
  float sum = 0;
  void Apply(const CurveKey&, const ClipValue& v, float w) override {
    if (auto* f = std::get_if<float>(&v)) sum += *f * w;
  }
};

void BM_AnimatorsPerFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  ClipLibrary clips;
  clips["idle"] = ParseClip(R"({ "length": 1, "loop": true,
      "curves": [ { "property": "localPosition.y", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 }, { "time": 1, "value": 0 } ] } ],
      "events": [ { "time": 0.25, "function": "Step" }, { "time": 0.75, "function": "Step" } ] })",
                            "idle.json")
                      .clip;
  clips["jump"] = ParseClip(R"({ "length": 0.5,
      "curves": [ { "property": "localScale.y", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 1.2 } ] } ],
      "events": [ { "time": 0.4, "function": "Land" } ] })",
                            "jump.json")
                      .clip;
  clips["blink"] = ParseClip(R"({ "length": 3, "loop": true,
      "curves": [ { "path": "Eyes", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 2.9, "value": false } ] } ],
      "events": [ { "time": 2.9, "function": "Blink" } ] })",
                             "blink.json")
                       .clip;
  auto controller = ParseAnimatorController(kController, "bench.json").controller;
  // Each animator keeps a pointer to clips, so the library is declared first and outlives them.
  std::vector<Animator> animators;
  animators.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    animators.emplace_back(controller, &clips);
    // Animator 90, for example, starts 30/60 = 0.5 s in, so loops and events do not all fall on
    // the same frame. No handler is passed, so events of this step are not counted.
    animators.back().Update(float(i % 60) / 60.0f);  // spread their phases
  }
  NullBinding binding;
  int events = 0;
  const Animator::EventHandler onEvent = [&events](const ClipEvent&) { ++events; };
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      Animator& a = animators[size_t(i)];
      // Fires each animator once in 97 frames, about 1.6 s, which leaves time for the 0.5 s jump
      // to end. With 1000 animators that is 10 or 11 triggers a frame. It is set before Update so
      // that this frame's step sees it.
      if ((i + frame) % 97 == 0) a.SetTrigger("Go");
      a.Update(1.0f / 60.0f, onEvent);
      a.Apply(binding);
    }
    ++frame;
  }
  // Keeps the compiler from dropping the sampling and the event count, whose results are not read
  // elsewhere.
  benchmark::DoNotOptimize(binding.sum);
  benchmark::DoNotOptimize(events);
  state.counters["ns_per_animator"] = benchmark::Counter(
      double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fh

BENCHMARK_MAIN();
