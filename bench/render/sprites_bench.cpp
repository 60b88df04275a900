// 2,000 textured sprites at 1280x720 in the headless (software) back end, against a bare SDL
// loop drawing the same sprites with SDL_RenderCopyEx on the same kind of renderer; and the same
// sprites as a scene of 2,000 objects with SpriteRenderers drawn by the engine's Renderer (a
// camera, sorting, world-to-pixel mapping per sprite) on that back end.
// The time per iteration is one frame: clear, 2,000 quads, finish. The argument is the texture
// filter, the same on both sides: 0 nearest, 1 bilinear (the software renderer's smooth rotation
// is much slower).

#include <SDL2/SDL.h>  // Required for: the bare SDL comparison loop
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kSprites = 2000, kSide = 32;

struct Placed {
  float x, y, angle;
};

std::vector<Placed> Layout() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), a(0, 360);
  std::vector<Placed> out(kSprites);
  for (Placed& p : out) p = {x(rng), y(rng), a(rng)};
  return out;
}

std::vector<fh::Color32> SpritePixels() {
  std::vector<fh::Color32> px(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      px[y * kSide + x] = {uint8_t(x * 8), uint8_t(y * 8), 128, uint8_t((x + y) % 3 ? 255 : 128)};
  return px;
}

void OurBackend(benchmark::State& state) {
  auto r = fh::CreateHeadlessBackend({.width = kWidth, .height = kHeight});
  fh::TexturePtr t = fh::Texture::FromPixels(kSide, kSide, SpritePixels());
  t->SetFilter(state.range(0) ? fh::FilterMode::Bilinear : fh::FilterMode::Point);
  std::vector<Placed> sprites = Layout();
  for (auto _ : state) {
    r->BeginFrame(fh::Color::Black());
    for (const Placed& p : sprites)
      r->DrawQuad({.texture = t.get(), .position = {p.x, p.y}, .size = {kSide, kSide}, .rotation = p.angle});
    r->EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void BareSdl(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  std::vector<fh::Color32> px = SpritePixels();
  SDL_Surface* pic =
      SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, state.range(0) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  std::vector<Placed> sprites = Layout();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Placed& p : sprites) {
      SDL_FRect dst{p.x - kSide / 2.0f, p.y - kSide / 2.0f, kSide, kSide};
      SDL_RenderCopyExF(r, t, nullptr, &dst, p.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(r);
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  SDL_DestroyTexture(t);
  SDL_FreeSurface(pic);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

void RendererScene(benchmark::State& state) {
  fh::Log::SetConsole(false);
  fh::Engine engine;
  fh::Renderer& renderer = fh::Renderer::Current();
  renderer.SetBackend(fh::CreateHeadlessBackend({.width = kWidth, .height = kHeight}));
  fh::TexturePtr t = fh::Texture::FromPixels(kSide, kSide, SpritePixels());
  t->SetFilter(state.range(0) ? fh::FilterMode::Bilinear : fh::FilterMode::Point);
  // One world unit is one pixel: the camera shows 1280 x 720 units centred on (640, 360).
  auto sprite = std::make_shared<fh::Sprite>(fh::Sprite::FromTexture(t, {0.5f, 0.5f}, 1.0f));
  fh::GameObject* cam = fh::GameObject::Create("Camera");
  cam->transform().setPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
  cam->AddComponent<fh::Camera>()->orthographicSize = kHeight / 2.0f;
  for (const Placed& p : Layout()) {
    fh::GameObject* go = fh::GameObject::Create("Sprite");
    // Pixel y runs down, world y up.
    go->transform().setPosition({p.x, kHeight - p.y, 0});
    go->transform().setEulerAngles({0, 0, -p.angle});
    go->AddComponent<fh::SpriteRenderer>()->sprite = sprite;
  }
  for (auto _ : state) renderer.RenderFrame();
  state.SetItemsProcessed(state.iterations() * kSprites);
}

BENCHMARK(RendererScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OurBackend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSdl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
