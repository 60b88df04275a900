// The app's own figures: start-up to the first drawn frame, the switch from the main scene to the
// play scene through the loader, a frame of the play scene while a food is dragged, a frame of
// each play scene, and the peak resident memory of a session through every scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "app/register_all_types.h"
#include "framework/scene/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// What the app does before its first frame (app.cpp), without the command line.
std::unique_ptr<fh::Engine> StartApp(int width, int height) {
  fh::Log::SetConsole(false);
  fh::Resources::ClearRoots();
  fh::Resources::AddRoot(FH_SOURCE_RESOURCES);
  fh::Resources::AddRoot(FH_BUILD_RESOURCES);
  auto engine = std::make_unique<fh::Engine>(fh::EngineDef{.headless = true});
  fh::RegisterAllTypes();
  engine->scenes().SetBuildList({"Splash", "MainMenu", "Loader", "Meadow", "ForParents"});
  fh::Renderer::Current().SetBackend(fh::CreateHeadlessBackend({.width = width, .height = height}));
  return engine;
}

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Target: under 300 ms. The first iteration is the cold one (types registered, files read).
void BM_StartupToFirstSplashFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = StartApp(1024, 768);
    engine->scenes().LoadSceneNow("Splash");
    engine->Step(kDt);
    benchmark::DoNotOptimize(engine.get());
  }
}
BENCHMARK(BM_StartupToFirstSplashFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Name("StartupCold");
BENCHMARK(BM_StartupToFirstSplashFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Name("StartupWarm");

// Target: under 500 ms of work from the request to the play scene's first frame (the loader's
// frames drawn included; the fade's wall-clock wait is not, the clock is virtual).
void BM_SceneSwitchMainToPlay(benchmark::State& state) {
  auto engine = StartApp(1024, 768);
  for (auto _ : state) {
    state.PauseTiming();
    engine->scenes().LoadSceneNow("MainMenu");
    engine->Step(kDt);
    state.ResumeTiming();
    Vantor::SceneManager::Load("Meadow", true);
    int frames = 0;
    while (engine->scenes().activeScene().name != "Meadow" && frames < 600) {
      engine->Step(kDt);
      ++frames;
    }
    engine->Step(kDt);
    state.counters["frames"] = frames;
  }
}
BENCHMARK(BM_SceneSwitchMainToPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

// Target: under 8 ms per frame, software renderer at 1280x720 with the 2x pictures.
void BM_PlaySceneFrameWhileDragging(benchmark::State& state) {
  auto engine = StartApp(1280, 720);
  fh::SetSpriteResolution(fh::SpriteResolution::X2);
  engine->scenes().LoadSceneNow("Meadow");
  for (int i = 0; i < 30; ++i) engine->Step(kDt);
  fh::Input& input = fh::Input::Current();
  // A food near the bottom left, dragged back and forth above the grass.
  fh::Vec2 p{125, 90};
  input.FeedMouse(fh::PointerAction::Down, p);
  engine->Step(kDt);
  float t = 0;
  for (auto _ : state) {
    t += kDt;
    p = {640 + 300 * std::sin(t), 300 + 100 * std::cos(t * 1.3f)};
    input.FeedMouse(fh::PointerAction::Move, p);
    engine->Step(kDt);
  }
  input.FeedMouse(fh::PointerAction::Up, p);
  engine->Step(kDt);
}
BENCHMARK(BM_PlaySceneFrameWhileDragging)->Unit(benchmark::kMillisecond);

// Target: the main menu's frame no slower than the play scene's, at 1280x720 in the software
// renderer, both idle after two seconds.
void BM_SceneFrame(benchmark::State& state, const char* scene) {
  auto engine = StartApp(1280, 720);
  engine->scenes().LoadSceneNow(scene);
  for (int i = 0; i < 120; ++i) engine->Step(kDt);
  for (auto _ : state) engine->Step(kDt);
}
BENCHMARK_CAPTURE(BM_SceneFrame, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneFrame, Meadow, "Meadow")->Unit(benchmark::kMillisecond);

// Target: 2 ms per frame at 1280x720 and 4 ms at 1920x1080 on one core: a frame of each play
// scene with the 2x pictures, its ambience running (particles, scrolling light, animations) and
// the menu music, which came along from the main scene, fading under it. Arguments: the scene,
// the height of the screen (16:9).
const char* const kPlayScenes[] = {"Meadow", "Burrow", "Dressup", "Forest", "Kitchen", "Reef", "Snowfield"};
void BM_PlaySceneFrame(benchmark::State& state) {
  const char* scene = kPlayScenes[state.range(0)];
  state.SetLabel(scene);
  const int height = int(state.range(1));
  auto engine = StartApp(height * 16 / 9, height);
  fh::SetSpriteResolution(fh::SpriteResolution::X2);
  engine->scenes().LoadSceneNow("MainMenu");
  for (int i = 0; i < 5; ++i) engine->Step(kDt);
  engine->scenes().LoadSceneNow(scene);
  for (int i = 0; i < 120; ++i) engine->Step(kDt);  // particles fill the air
  for (auto _ : state) engine->Step(kDt);
}
BENCHMARK(BM_PlaySceneFrame)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {720, 1080}});

// Target: under 120 MiB at 1280x720. Every scene of the build, for two seconds each, each play
// scene through the main menu as a child goes, drawn at the size given, with the picture set
// the app picks for it. The figure is the whole process's peak, so run each size alone
// (--benchmark_filter=PeakMemory/1280).
void BM_PeakMemoryOverASession(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  const char* const tour[] = {"Splash",     "MainMenu",    "Loader",   "Meadow",    "MainMenu",
                              "ForParents", "Marketplace", "MainMenu", "Forest",    "MainMenu",
                              "Burrow",     "MainMenu",    "Dressup",  "MainMenu",  "Kitchen",
                              "MainMenu",   "Reef",        "MainMenu", "Snowfield", "MainMenu"};
  for (auto _ : state) {
    auto engine = StartApp(width, height);
    engine->scenes().SetBuildList({"Splash", "MainMenu", "Loader", "Meadow", "ForParents", "Marketplace",
                                   "Forest", "Burrow", "Dressup", "Kitchen", "Reef", "Snowfield"});
    for (const char* scene : tour) {
      engine->scenes().LoadSceneNow(scene);
      for (int i = 0; i < 120; ++i) engine->Step(kDt);
    }
  }
  state.counters["peak_MiB"] = double(PeakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_PeakMemoryOverASession)
    ->Name("PeakMemory")
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
