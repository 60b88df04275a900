// What a frame costs in a real window against headless: the main menu and two play scenes, idle
// after two seconds, at 1280x720, drawn headless, in a window in software (the engine's own
// blits into the window's surface and one present) and in a window through SDL's accelerated
// renderer; and one present of a whole 1280x720 window alone, the floor of any window frame.
// Needs a display: `xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/window/window_bench`.
// Figures are the process's CPU time per frame (the GL driver's threads included).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/register_all_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1280, kHeight = 720;

enum Surface { kHeadless, kWindowSoftware, kWindowAccelerated };

void BM_Frame(benchmark::State& state, const char* scene, Surface surface) {
  fh::Log::SetConsole(false);
  if (surface != kHeadless && !std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  fh::Resources::ClearRoots();
  fh::Resources::AddRoot(FH_SOURCE_RESOURCES);
  fh::Resources::AddRoot(FH_BUILD_RESOURCES);
  auto engine = std::make_unique<fh::Engine>(fh::EngineDef{.headless = true});
  fh::RegisterAllTypes();
  engine->scenes().SetBuildList({"MainMenu", "Loader", "Meadow", "Reef"});
  fh::SetSpriteResolution(fh::SpriteResolution::X2);
  std::unique_ptr<fh::RenderBackend> backend =
      surface == kHeadless
          ? fh::CreateHeadlessBackend({.width = kWidth, .height = kHeight})
          : fh::CreateWindowBackend({.width = kWidth,
                                     .height = kHeight,
                                     .resizable = false,
                                     .vsync = false,
                                     .drawing = surface == kWindowSoftware ? fh::WindowDrawing::Software
                                                                           : fh::WindowDrawing::Accelerated});
  if (!backend) {
    state.SkipWithError("no such back end here");
    return;
  }
  state.SetLabel(backend->Name());
  fh::Renderer::Current().SetBackend(std::move(backend));
  engine->scenes().LoadSceneNow(scene);
  for (int i = 0; i < 120; ++i) {
    SDL_PumpEvents();
    engine->Step(kDt);
  }
  for (auto _ : state) {
    SDL_PumpEvents();
    engine->Step(kDt);
  }
  fh::Renderer::Current().SetBackend(nullptr);
}

#define FRAME(scene)                                                                                      \
  BENCHMARK_CAPTURE(BM_Frame, scene##_headless, #scene, kHeadless)->MeasureProcessCPUTime();              \
  BENCHMARK_CAPTURE(BM_Frame, scene##_window_software, #scene, kWindowSoftware)->MeasureProcessCPUTime(); \
  BENCHMARK_CAPTURE(BM_Frame, scene##_window_accelerated, #scene, kWindowAccelerated)->MeasureProcessCPUTime()
FRAME(MainMenu);
FRAME(Meadow);
FRAME(Reef);

// One present of a whole window drawn in software, nothing drawn: what showing a frame costs.
void BM_PresentOnly(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display (run under xvfb-run)");
    return;
  }
  std::unique_ptr<fh::RenderBackend> window =
      fh::CreateWindowBackend({.width = kWidth,
                               .height = kHeight,
                               .resizable = false,
                               .vsync = false,
                               .drawing = fh::WindowDrawing::Software});
  if (!window) {
    state.SkipWithError("no window here");
    return;
  }
  window->BeginFrame(fh::Color::Black());
  for (auto _ : state) {
    SDL_PumpEvents();
    window->EndFrame();
  }
}
BENCHMARK(BM_PresentOnly)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
