// The photo booth's costs, headless on the software renderer (the slowest back end):
//   LiveViewFrame     one whole frame of the open booth while a 1280x720 camera sends a new
//                     picture every frame: taking it from the feed, the upload, drawing the booth.
//                     Target: under 8 ms. LiveViewFrameStill is the same frame with a picture
//                     that stands still (uploaded once): what drawing the booth costs alone.
//   TakeAndEncode     taking a photo (the save camera draws once into its 800x600 render texture,
//                     read back) and encoding it as JPEG. Target: under 150 ms.
#include <benchmark/benchmark.h>

#include "app/register_all_types.h"
#include "photo/snapshot_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"
#include "platform/device/device_cameras.h"
#include "platform/render/renderer.h"

namespace fh {
namespace {

constexpr const char* kScene = R"({ "objects": [
  { "name": "Main Camera", "position": [0, 0, -20], "tag": "MainCamera",
    "components": [ {"type": "Camera", "orthographicSize": 4} ] },
  { "name": "PhotoGame", "template": "Templates/PhotoBooth", "position": [100, 0, 0] } ] })";

struct Booth {
  Engine engine;
  Vantor::SnapshotScript* booth = nullptr;

  explicit Booth(benchmark::State& state, bool moving = true) {
    Log::SetConsole(false);
    Resources::ClearRoots();
    Resources::AddRoot(FH_BENCH_SOURCE_RESOURCES);
    Resources::AddRoot(FH_BENCH_BUILD_RESOURCES);
    RegisterAllTypes();
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
    VirtualCameraDef camera{.name = "Pattern", .width = 1280, .height = 720};
    if (!moving) {
      camera.kind = VirtualCameraKind::Still;
      camera.picture = Texture::Create({.width = 1280, .height = 720, .fill = {90, 120, 200, 255}});
    }
    DeviceCameras::Current().UseVirtualCameras({camera});
    std::vector<std::string> errors;
    auto doc = SceneFile::Parse(kScene, "bench.scene.json", errors);
    if (doc) SceneFile::Build(*doc, "bench.scene.json", engine.scenes().activeHandle(), errors);
    if (!errors.empty()) {
      state.SkipWithError(errors.front().c_str());
      return;
    }
    engine.Step(1.0f / 60);
    booth = Vantor::SnapshotScript::Instance();
    if (!booth) {
      state.SkipWithError("no booth");
      return;
    }
    booth->Init();
    engine.Step(1.0f / 60);
  }
};

void LiveViewFrame(benchmark::State& state) {
  Booth b(state);
  if (!b.booth) return;
  const uint64_t before = b.booth->webCamTexture()->FramesShown();
  for (auto _ : state) b.engine.Step(1.0f / 60);
  if (b.booth->webCamTexture()->FramesShown() - before != uint64_t(state.iterations())) {
    state.SkipWithError("the camera did not send a picture every frame");
  }
}
BENCHMARK(LiveViewFrame)->Unit(benchmark::kMillisecond);

// The same frame with a camera whose picture stands still (uploaded once): the drawing alone.
void LiveViewFrameStill(benchmark::State& state) {
  Booth b(state, false);
  if (!b.booth) return;
  for (auto _ : state) b.engine.Step(1.0f / 60);
}
BENCHMARK(LiveViewFrameStill)->Unit(benchmark::kMillisecond);

void TakeAndEncode(benchmark::State& state) {
  Booth b(state);
  if (!b.booth) return;
  size_t bytes = 0;
  for (auto _ : state) {
    b.booth->CreatePhoto();
    bytes = b.booth->photo()->EncodeJpeg().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["jpeg_bytes"] = double(bytes);
}
BENCHMARK(TakeAndEncode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fh

BENCHMARK_MAIN();
