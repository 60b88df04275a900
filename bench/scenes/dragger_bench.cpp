// Per-frame cost of the play-scene toolkit while one object is dragged: a Dragger with 200
// draggable objects and 20 drop targets, the scene's Character watching, the finger moving every
// frame. The baseline frame is the same scene (cameras, colliders, objects, the same finger)
// without the toolkit's components; the difference is the toolkit's own cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "character/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_file.h"
#include "platform/input/input.h"
#include "platform/physics/register_types.h"
#include "platform/render/camera.h"
#include "platform/render/register_types.h"
#include "scenes/dragger.h"
#include "scenes/register_types.h"

namespace fh {
namespace {

constexpr int kObjects = 200;
constexpr int kTargets = 20;

std::string Scene(bool toolkit) {
  std::string objects = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                            "components": [{"type": "Camera", "orthographicSize": 5}]})";
  objects += R"(, {"name": "Hero", "position": [0, -4, 0], "components": [{"type": "BoxCollider"})";
  objects += toolkit ? R"(, {"type": "Character"}]})" : "]}";
  std::string list, actors;
  for (int i = 0; i < kObjects; ++i) {
    const std::string name = "Thing" + std::to_string(i);
    objects += ", {\"name\": \"" + name + "\", \"position\": [" + std::to_string(-6 + (i % 20) * 0.3f) +
               ", " + std::to_string(1 + (i / 20) * 0.3f) +
               ", 0], \"components\": [{\"type\": \"BoxCollider\", \"size\": [0.25, 0.25, 1]}";
    objects += toolkit ? ", {\"type\": \"DraggedObject\"}]}" : "]}";
    list += (i ? ", \"" : "\"") + name + "\"";
  }
  for (int i = 0; i < kTargets; ++i) {
    const std::string name = "Target" + std::to_string(i);
    objects += ", {\"name\": \"" + name + "\", \"position\": [" + std::to_string(-6 + i * 0.6f) +
               ", -2, 0], \"components\": [{\"type\": \"BoxCollider\", \"size\": [0.5, 0.5, 1]}";
    objects += toolkit ? ", {\"type\": \"DraggerActor\", \"_correctObjects\": [\"Thing0\"]}]}" : "]}";
    actors += (i ? ", \"" : "\"") + name + "\"";
  }
  if (toolkit) {
    objects += R"(, {"name": "Table", "components": [{"type": "Dragger", "_objects": [)" + list +
               "], \"_actors\": [" + actors + "]}]}";
  }
  return "{\"objects\": [" + objects + "]}";
}

void DragFrames(benchmark::State& state, bool toolkit) {
  Log::SetConsole(false);
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterCharacterTypes();
  RegisterScenesTypes();
  Engine engine;
  std::vector<std::string> errors;
  auto doc = SceneFile::Parse(Scene(toolkit), "bench.scene.json", errors);
  SceneFile::Build(*doc, "bench.scene.json", engine.scenes().activeHandle(), errors);
  if (!errors.empty()) {
    state.SkipWithError(errors.front().c_str());
    return;
  }
  const float dt = 1.0f / 60.0f;
  engine.Step(dt);
  const Camera* cam = Camera::main();
  auto screen = [&](Vec3 w) {
    const Vec3 s = cam->WorldToScreenPoint(w);
    return Vec2(s.x, s.y);
  };
  Input& input = Input::Current();
  input.FeedTouch(PointerAction::Down, 0, screen({-6, 1, 0}));
  engine.Step(dt);
  // Back and forth across the targets, so the hit test and the leave tests keep working.
  int frame = 0;
  for (auto _ : state) {
    const float x = -6.0f + float(frame % 120) * 0.1f;
    input.FeedTouch(PointerAction::Move, 0, screen({x, -2, 0}));
    engine.Step(dt);
    ++frame;
  }
  // The figure only counts if the object really followed the finger.
  GameObject* dragged = GameObject::Find("Thing0");
  if (toolkit && dragged && std::abs(dragged->transform().position().y + 2.0f) > 0.01f)
    state.SkipWithError("the object was not dragged");
  if (toolkit) {
    const Dragger* d = GameObject::Find("Table")->GetComponent<Dragger>();
    state.counters["dragging"] = d && d->dragged ? 1 : 0;
  }
  input.FeedTouch(PointerAction::Up, 0, screen({0, 3, 0}));
  engine.Step(dt);
}

void BM_DragFrameWithToolkit(benchmark::State& state) { DragFrames(state, true); }
void BM_DragFrameBaseline(benchmark::State& state) { DragFrames(state, false); }
BENCHMARK(BM_DragFrameWithToolkit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fh

BENCHMARK_MAIN();
