// Frame-loop cost per component, and scene-file load time.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_file.h"

namespace {

class Empty : public fh::Component {
  FH_COMPONENT(Empty, fh::Component)
 public:
  // Left empty so that the time measured is the loop's and the call's, not any work done in it.
  void Update() override {}
};

class Fields : public fh::Component {
  FH_COMPONENT(Fields, fh::Component)
 public:
  float speed = 0;
  fh::Vec3 offset{0, 0, 0};
  std::string label;
  fh::Ref<fh::GameObject> other;
};

}  // namespace

FH_DEFINE_TYPE(Empty)
void Empty::Reflect(fh::TypeBuilder<Empty>&) {}
FH_DEFINE_TYPE(Fields)
void Fields::Reflect(fh::TypeBuilder<Fields>& t) {
  // These names are the keys SceneText writes; renaming one means changing both.
  t.field("speed", &Fields::speed)
      .field("offset", &Fields::offset)
      .field("label", &Fields::label)
      .field("other", &Fields::other);
}

// One frame with N empty-update components; reported per component.
static void BM_FrameLoop(benchmark::State& state) {
  fh::Log::SetConsole(false);
  fh::Engine engine;
  const int n = int(state.range(0));
  // Ten components per object, so the argument must be a multiple of ten for the per-component
  // figure to hold: 10000 gives 1000 objects.
  for (int i = 0; i < n / 10; ++i) {
    fh::GameObject* go = fh::GameObject::Create("o");
    for (int k = 0; k < 10; ++k) go->AddComponent<Empty>();
  }
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  // This flag multiplies by the iterations itself, so n is passed alone: a 200 microsecond frame
  // of 10000 components shows as 20 ns.
  state.counters["ns_per_component"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each object gets two Fields and one Empty. The first Fields refers to object o0 by name, so
// loading also resolves references; the second leaves out offset and other, which keep their
// defaults.
static std::string SceneText(int objects) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) s += ",";
    s += R"({"name": "o)" + std::to_string(i) + R"(", "position": [1, 2, 3], "components": [)";
    s += R"({"type": "Fields", "speed": 2.5, "offset": [1, 2, 3], "label": "x", "other": "o0"},)";
    s += R"({"type": "Fields", "speed": 1, "label": "y"},)";
    s += R"({"type": "Empty"}]})";
  }
  return s + "]}";
}

// Parse and build a scene of 2,000 objects with 3 components each, then unload it.
static void BM_LoadScene(benchmark::State& state) {
  fh::Log::SetConsole(false);
  fh::Engine engine;
  // Nothing in this benchmark adds these components from code, so their types are touched here
  // before the scene text names them.
  Empty::StaticType();
  Fields::StaticType();
  const std::string text = SceneText(int(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> errors;
    auto doc = fh::SceneFile::Parse(text, "bench.scene.json", errors);
    auto roots = fh::SceneFile::Build(*doc, "bench.scene.json", engine.scenes().activeHandle(), errors);
    if (!errors.empty()) state.SkipWithError(errors.front().c_str());
    // Unloading is not timed, and it keeps objects from piling up between iterations.
    state.PauseTiming();
    for (auto* r : roots) fh::DestroyImmediate(r);
    engine.Step(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadScene)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
