// The renderer's own cost per sprite, without the blitter: N sprites of 32x32 px, every one moved
// every frame (a small step, so that the draw order stays), drawn through a back end that only
// counts what it is sent. One iteration is one frame.
//
//   FrontEnd/InView/N    every sprite on screen (1280x720, one unit a pixel);
//   FrontEnd/MostlyOut/N the same sprites spread over ten screens to the right: nine in ten
//                        are outside the camera's view;
//   FrontEnd/Turned/N    every sprite on screen and turned about z by its own angle.
// The counter `ns_per_sprite` is the time per frame divided by N; `sent` the quads sent per frame.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace fh {
namespace {

constexpr int kWidth = 1280, kHeight = 720, kSide = 32;

// Takes every call and draws nothing; counts the quads.
class CountingBackend final : public RenderBackend {
 public:
  long long quads = 0;
  std::string Name() const override { return "counting"; }
  IntSize OutputSize() const override { return {kWidth, kHeight}; }
  IntSize TargetSize() const override { return {kWidth, kHeight}; }
  int MaxTextureSize() const override { return kMaxTextureSide; }
  void BeginFrame(Color) override {}
  void Clear(Color) override {}
  void EndFrame() override {}
  void SetViewport(std::optional<IntRect>) override {}
  void SetClip(std::optional<IntRect>) override {}
  void DrawGeometry(const Texture*, std::span<const Vertex>, std::span<const int>, BlendMode) override {}
  void DrawQuad(const QuadDef& q) override { quads += q.texture != nullptr; }
  void DrawLines(std::span<const Vec2>, Color, float) override {}
  RenderTarget CreateRenderTarget(int, int) override { return {}; }
  void DestroyRenderTarget(RenderTarget) override {}
  bool SetTarget(RenderTarget) override { return true; }
  RenderTarget CurrentTarget() const override { return {}; }
  TexturePtr ReadPixels(std::optional<IntRect>) override { return nullptr; }
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }
};

enum class Layout { InView, MostlyOut, Turned };

void FrontEnd(benchmark::State& state, Layout layout) {
  Log::SetConsole(false);
  const int n = int(state.range(0));
  Engine engine;
  auto owned = std::make_unique<CountingBackend>();
  CountingBackend* backend = owned.get();
  Renderer::Current().SetBackend(std::move(owned));
  TexturePtr texture =
      Texture::FromPixels(kSide, kSide, std::vector<Color32>(kSide * kSide, {200, 80, 40, 255}));
  auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(texture, {0.5f, 0.5f}, 1.0f));
  GameObject* cam = GameObject::Create("Camera");
  cam->transform().setPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
  cam->AddComponent<Camera>()->orthographicSize = kHeight / 2.0f;
  const float spread = layout == Layout::MostlyOut ? 10.0f : 1.0f;
  std::vector<Transform*> moved;
  uint32_t s = 17;
  auto next = [&s](float range) {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24) * range;
  };
  for (int i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("Sprite");
    go->transform().setPosition({next(kWidth * spread), next(kHeight), 0});
    if (layout == Layout::Turned) go->transform().setRotation(glm::angleAxis(next(6.28f), Vec3(0, 0, 1)));
    go->AddComponent<SpriteRenderer>()->sprite = sprite;
    moved.push_back(&go->transform());
  }
  engine.Step(1.0f / 60);
  int frame = 0;
  backend->quads = 0;
  for (auto _ : state) {
    const float dx = (frame++ & 1) ? 0.5f : -0.5f;
    for (Transform* t : moved) t->setPosition(t->position() + Vec3(dx, 0, 0));
    engine.Step(1.0f / 60);
  }
  state.counters["sent"] = double(backend->quads) / double(state.iterations());
  state.counters["ns_per_sprite"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(FrontEnd, InView, Layout::InView)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrontEnd, MostlyOut, Layout::MostlyOut)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrontEnd, Turned, Layout::Turned)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fh

BENCHMARK_MAIN();
