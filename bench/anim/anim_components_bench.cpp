// Per-frame costs of animation on scene objects: transform tweens made by the tween service's
// helpers, and Animator components with two layers whose clips move children and raise events
// that call an operation on the object. Reported per tween (or per animator) per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/animation_assets.h"
#include "platform/anim/animator_component.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

// Takes the animation events.
class Feet : public Component {
  FH_COMPONENT(Feet, Component)
 public:
  int steps = 0;
  void Step() { ++steps; }
};
FH_DEFINE_TYPE(Feet)
void Feet::Reflect(TypeBuilder<Feet>& t) {
  // The clips' events name their function as text, so all three names lead to the one counter. A
  // new event name in a clip needs an op here to be counted.
  t.op("Step", &Feet::Step).op("Land", &Feet::Step).op("Blink", &Feet::Step);
}

namespace {

void BM_TransformTweensPerFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  // Objects and the tween service are reached below without naming an engine, so it has to exist
  // before the first Create.
  Engine engine;
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create();
    // Endless yoyo so that the set stays the same size.
    Tweens::Move(go->transform(), Vec3(float(i % 13), 2, 0), 1.0f + float(i % 7))
        .SetLoops(-1, LoopType::Yoyo);
  }
  // Updating the manager directly leaves the engine's other phases out of the figure: only the
  // tweens and their writes to the transforms are timed.
  TweenManager& m = Tweens::Get().manager();
  for (auto _ : state) {
    m.Update(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_tween"] = benchmark::Counter(
      double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TransformTweensPerFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The clip names here must match the keys that MakeController fills in. The Go trigger is the only
// way into Jump, and the end of the jump clip the only way out.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Go", "type": "trigger" } ],
  "layers": [
    { "name": "Base Layer", "defaultState": "Idle",
      "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Jump", "clip": "jump" } ],
      "transitions": [
        { "from": "Any State", "to": "Jump", "conditions": [ { "parameter": "Go" } ] },
        { "from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] },
    { "name": "Face", "weight": 1, "states": [ { "name": "Blink", "clip": "blink" } ] } ] })";

// Parses the controller and clips once; the benchmark gives the same shared result to all its
// animators, so parsing is not part of the measured frames.
std::shared_ptr<RuntimeAnimatorController> MakeController() {
  auto rc = std::make_shared<RuntimeAnimatorController>();
  rc->controller = ParseAnimatorController(kController, "bench.controller.json").controller;
  rc->clips["idle"] = ParseClip(R"({ "length": 1, "loop": true,
      "curves": [ { "property": "localPosition.y", "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 }, { "time": 1, "value": 0 } ] } ],
      "events": [ { "time": 0.25, "function": "Step" }, { "time": 0.75, "function": "Step" } ] })",
                                "idle.anim.json")
                          .clip;
  rc->clips["jump"] = ParseClip(R"({ "length": 0.5,
      "curves": [ { "property": "localScale.y", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 1.2 } ] } ],
      "events": [ { "time": 0.4, "function": "Land" } ] })",
                                "jump.anim.json")
                          .clip;
  // The path picks the child named Eyes. Its scale holds at 1 until 2.9 s and falls to 0.1 at 3 s,
  // so the curve is sampled all the time but changes the child only in the last tenth of a second.
  rc->clips["blink"] = ParseClip(R"({ "length": 3, "loop": true,
      "curves": [ { "path": "Eyes", "property": "localScale.y", "keys": [ { "time": 0, "value": 1 }, { "time": 2.9, "value": 1 }, { "time": 3, "value": 0.1 } ] } ],
      "events": [ { "time": 2.9, "function": "Blink" } ] })",
                                 "blink.anim.json")
                           .clip;
  return rc;
}

void BM_AnimatorComponentsPerFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  Log::SetConsole(false);
  Engine engine;
  const auto rc = MakeController();
  std::vector<AnimatorComponent*> animators;
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("Folk");
    // The blink clip's path looks for this child by name; without it the Face layer would have
    // nothing to move.
    GameObject::Create("Eyes")->transform().SetParent(&go->transform(), false);
    // Sits on the same object as the animator, where the clips' events find their operations.
    go->AddComponent<Feet>();
    auto* a = go->AddComponent<AnimatorComponent>();
    a->SetRuntimeAnimatorController(rc);
    // Has to follow the controller's assignment, as it advances the playback of that controller:
    // object 45 starts 0.75 s in.
    a->runtime()->Update(float(i % 60) / 60.0f);  // spread their phases
    animators.push_back(a);
  }
  // Done before the timed loop, so that the one-time start of the components is not counted as a
  // frame's cost.
  engine.Step(1.0f / 60.0f);  // first frame: starts
  int frame = 0;
  for (auto _ : state) {
    // Walks straight to the animators whose turn it is: frame 0 triggers 0, 97, up to 970, which
    // is 11 of 1000, and frame 30 triggers 30 to 903 and 1000 is out of range, so 10.
    for (int i = frame % 97; i < count; i += 97) animators[size_t(i)]->SetTrigger("Go");
    // The whole frame: the engine's phases over 2 components per object, the animators' step.
    engine.Step(1.0f / 60.0f);
    ++frame;
  }
  // Whole frame time divided by animators, so it includes the share of Feet, the child object and
  // the engine's own phases.
  state.counters["ns_per_animator"] = benchmark::Counter(
      double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorComponentsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fh

BENCHMARK_MAIN();
