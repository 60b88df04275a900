// The drag-scene workload, built twice: once the way a user of the engine builds a play scene
// (objects, SpriteRenderer, BoxCollider, a small mover component, Tweens::To) and once as a bare
// loop of plain C++ drawing through SDL's software renderer with the same texture format.
//
// N sprites of 32x32 px move toward targets at 240 px/s, every tenth instead runs 1.2 s in-out
// cubic tweens from target to target; a 128x128 box is dragged along a fixed path and
// hit-tested against all of them; the picture is 1280x720 in the software back end with a 1x1
// readback per frame. One iteration is one frame at 1/60 s. Both sides must count the same hits
// (the `hits` counter) over the same frames, which shows they run the same workload: the program
// says which pair differs and exits with 1 when one does.
//
//   DragScene/Engine{Logic,Render}/N   the engine, without and with drawing;
//   DragScene/EngineRenderViaSdl/N     the engine drawing every picture through SDL's renderer
//                                      (BlitPath::Sdl) instead of its own blits;
//   DragScene/Bare{Logic,Render}/N     the bare loop, the same.
// After the runs the program prints the ratios engine / bare of one run, and the logic cost
// per object and frame.

#include <SDL2/SDL.h>  // Required for: the bare SDL comparison loop
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/ease.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/physics/bounds.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace fh {
namespace {

constexpr int kWidth = 1280, kHeight = 720, kSide = 32, kBox = 128;
constexpr float kDt = 1.0f / 60.0f, kSpeed = 240.0f, kTweenTime = 1.2f;

// A small deterministic random source, the same on both sides.
struct Lcg {
  uint32_t s;
  float Next(float range) {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24) * range;
  }
  Vec2 Point() {
    const float x = Next(kWidth - kSide) + kSide / 2;
    return {x, Next(kHeight - kSide) + kSide / 2};
  }
};

std::vector<Color32> SpritePixels() {
  std::vector<Color32> px(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      px[size_t(y * kSide + x)] = {uint8_t(x * 8), uint8_t(y * 8), 128, uint8_t((x + y) % 3 ? 255 : 128)};
  return px;
}

// The dragged box's centre at a frame: a slow loop over the picture.
Vec2 BoxAt(int frame) {
  const float t = float(frame) * kDt;
  return {kWidth / 2 + 500 * std::sin(t * 0.9f), kHeight / 2 + 280 * std::sin(t * 1.3f)};
}

bool BoxHits(Vec2 box, Vec2 sprite) {
  return std::abs(box.x - sprite.x) <= (kBox + kSide) / 2.0f &&
         std::abs(box.y - sprite.y) <= (kBox + kSide) / 2.0f;
}

//------------------------------------------------------------------------------------------------
// The engine side
//------------------------------------------------------------------------------------------------

class Mover : public Component {
  FH_COMPONENT(Mover, Component)
 public:
  Lcg rng{1};
  Vec2 target{0, 0};

  void Update() override {
    const Vec3 p = transform().position();
    const Vec2 d = target - Vec2(p);
    const float len = std::sqrt(d.x * d.x + d.y * d.y), step = kSpeed * kDt;
    if (len <= step) {
      transform().setPosition({target, 0});
      target = rng.Point();
    } else {
      transform().setPosition(p + Vec3(d / len * step, 0));
    }
  }
};

FH_DEFINE_TYPE(Mover)
void Mover::Reflect(TypeBuilder<Mover>&) {}

// Tweens one object from target to target, 1.2 s each, in-out cubic.
class TweenMover : public Component {
  FH_COMPONENT(TweenMover, Component)
 public:
  Lcg rng{1};

  void Start() override { Next(); }
  void Next() {
    const Vec3 end{rng.Point(), 0};
    Tweens::To<Vec3>(
        *this, [this] { return transform().position(); },
        [this](const Vec3& v) { transform().setPosition(v); }, end, kTweenTime)
        .SetEase(Ease::InOutCubic)
        .OnComplete([this] { Next(); });
  }
};

FH_DEFINE_TYPE(TweenMover)
void TweenMover::Reflect(TypeBuilder<TweenMover>&) {}

// The finger: moves the box and counts the colliders it overlaps.
class DragBox : public Component {
  FH_COMPONENT(DragBox, Component)
 public:
  std::vector<BoxCollider*> colliders;
  long long hits = 0;
  int frame = 0;

  void Update() override {
    const Vec2 c = BoxAt(frame++);
    const Bounds box(Vec3(c, 0), Vec3(kBox, kBox, 1));
    for (BoxCollider* b : colliders) hits += b->bounds().Intersects(box);
  }
};

FH_DEFINE_TYPE(DragBox)
void DragBox::Reflect(TypeBuilder<DragBox>&) {}

void EngineScene(benchmark::State& state, bool render, BlitPath blits = BlitPath::Vector) {
  Log::SetConsole(false);
  const int n = int(state.range(0));
  Engine engine;
  Renderer& renderer = Renderer::Current();
  if (render)
    renderer.SetBackend(CreateHeadlessBackend({.width = kWidth, .height = kHeight, .blits = blits}));
  TexturePtr texture = Texture::FromPixels(kSide, kSide, SpritePixels());
  // One world unit is one pixel: the camera shows 1280 x 720 units centred on (640, 360).
  auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(texture, {0.5f, 0.5f}, 1.0f));
  GameObject* cam = GameObject::Create("Camera");
  cam->transform().setPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
  Camera* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = kHeight / 2.0f;
  camera->backgroundColor = Color{0.2f, 0.3f, 0.4f, 1};
  DragBox* box = GameObject::Create("Finger")->AddComponent<DragBox>();
  for (int i = 0; i < n; ++i) {
    Lcg rng{uint32_t(i) * 7919u + 17u};
    GameObject* go = GameObject::Create("Sprite");
    go->transform().setPosition({rng.Point(), 0});
    go->AddComponent<SpriteRenderer>()->sprite = sprite;
    BoxCollider* collider = go->AddComponent<BoxCollider>();
    collider->size = {kSide, kSide, 1};
    box->colliders.push_back(collider);
    if (i % 10 == 0) {
      go->AddComponent<TweenMover>()->rng = rng;
    } else {
      Mover* m = go->AddComponent<Mover>();
      m->rng = rng;
      m->target = m->rng.Point();
    }
  }
  RenderBackend* backend = renderer.backend();
  uint32_t readback = 0;
  for (auto _ : state) {
    engine.Step(kDt);
    if (backend) {
      Color32 pixel{};
      if (backend->ReadPixelsInto(IntRect{kWidth / 2, kHeight / 2, 1, 1}, std::span(&pixel, 1)))
        readback += pixel.r;
    }
  }
  state.counters["hits"] = double(box->hits);
  state.counters["ns_per_object"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(readback);
}

//------------------------------------------------------------------------------------------------
// The bare side
//------------------------------------------------------------------------------------------------

struct BareSprite {
  Lcg rng;
  Vec2 p, target, from;
  double t = 0;  // tween time, kept in double seconds as the engine's tweens keep it
  bool tweened;
};

float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }

void BareScene(benchmark::State& state, bool render) {
  const int n = int(state.range(0));
  std::vector<BareSprite> sprites;
  sprites.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    BareSprite s{
        .rng = {uint32_t(i) * 7919u + 17u}, .p = {}, .target = {}, .from = {}, .tweened = i % 10 == 0};
    s.p = s.rng.Point();
    s.target = s.rng.Point();
    s.from = s.p;
    sprites.push_back(s);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  SDL_Texture* t = nullptr;
  if (render) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    r = SDL_CreateSoftwareRenderer(surface);
    // The renderer's own first 32-bit alpha format, as the engine's back end uploads in.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (SDL_BITSPERPIXEL(info.texture_formats[i]) == 32 &&
          SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i])) {
        format = info.texture_formats[i];
        break;
      }
    std::vector<Color32> px = SpritePixels();
    std::vector<uint8_t> converted(px.size() * 4);
    SDL_ConvertPixels(kSide, kSide, SDL_PIXELFORMAT_RGBA32, px.data(), kSide * 4, format, converted.data(),
                      kSide * 4);
    t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(t, nullptr, converted.data(), kSide * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  }
  long long hits = 0;
  int frame = 0;
  uint32_t readback = 0;
  for (auto _ : state) {
    const float step = kSpeed * kDt;
    // In the order of the engine's frame: the finger (made first, so updated first) sees where
    // the sprites were last frame, then the movers move and the tweens advance.
    const Vec2 box = BoxAt(frame);
    for (const BareSprite& s : sprites) hits += BoxHits(box, s.p);
    for (BareSprite& s : sprites) {
      if (s.tweened) {
        s.t += double(kDt);
        const float k = InOutCubic(float(std::min(s.t / double(kTweenTime), 1.0)));
        s.p = s.from + (s.target - s.from) * k;
        if (s.t >= double(kTweenTime)) s.from = s.p = s.target, s.target = s.rng.Point(), s.t = 0;
        continue;
      }
      const Vec2 d = s.target - s.p;
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (len <= step)
        s.p = s.target, s.target = s.rng.Point();
      else
        s.p += d / len * step;
    }
    ++frame;
    if (render) {
      SDL_SetRenderDrawColor(r, 51, 77, 102, 255);
      SDL_RenderClear(r);
      for (const BareSprite& s : sprites) {
        const SDL_Rect dst{int(std::lround(s.p.x - kSide / 2)), int(std::lround(kHeight - s.p.y - kSide / 2)),
                           kSide, kSide};
        SDL_RenderCopy(r, t, nullptr, &dst);
      }
      SDL_RenderPresent(r);
      uint32_t pixel = 0;
      const SDL_Rect one{kWidth / 2, kHeight / 2, 1, 1};
      SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
      readback += pixel & 0xff;
    }
  }
  state.counters["hits"] = double(hits);
  state.counters["ns_per_object"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(readback);
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  if (surface) SDL_FreeSurface(surface);
}

// Engine first, bare second, for each size: the pairs run back to back.
void Register() {
  for (int n : {2000, 10000, 50000}) {
    for (bool render : {false, true}) {
      const std::string kind = render ? "Render" : "Logic";
      benchmark::RegisterBenchmark(("DragScene/Engine" + kind).c_str(),
                                   [render](benchmark::State& s) { EngineScene(s, render); })
          ->Arg(n)
          ->Iterations(600)
          ->Unit(benchmark::kMillisecond);
      if (render)
        benchmark::RegisterBenchmark("DragScene/EngineRenderViaSdl",
                                     [](benchmark::State& s) { EngineScene(s, true, BlitPath::Sdl); })
            ->Arg(n)
            ->Iterations(600)
            ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("DragScene/Bare" + kind).c_str(),
                                   [render](benchmark::State& s) { BareScene(s, render); })
          ->Arg(n)
          ->Iterations(600)
          ->Unit(benchmark::kMillisecond);
    }
  }
}

// Prints the usual table, then the engine / bare ratios of this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        seconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Iteration && run.counters.count("hits"))
        hits_[run.benchmark_name()] = run.counters.at("hits").value;
    }
  }
  // Every engine run against the bare run of the same kind and size: the same hits, or the two
  // sides did not run the same workload and their times say nothing.
  bool SameWorkloads() const {
    bool same = true;
    for (const auto& [name, engine] : hits_) {
      const size_t at = name.find("/Engine");
      if (at == std::string::npos) continue;
      auto it = hits_.find(BareName(name));
      if (it == hits_.end()) continue;
      if (it->second != engine) {
        std::printf("  %s counted %.0f hits and %s %.0f: not the same workload\n", name.c_str(), engine,
                    it->first.c_str(), it->second);
        same = false;
      }
    }
    return same;
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nengine / bare loop, same run (CPU time per frame):\n");
    for (const auto& [name, engine] : seconds_) {
      const size_t at = name.find("/Engine");
      if (at == std::string::npos) continue;
      // Aggregated runs carry a suffix; match on the same name either way.
      auto it = seconds_.find(BareName(name));
      if (it == seconds_.end() || it->second <= 0) continue;
      std::printf("  %-40s %6.2fx  (%.3f ms vs %.3f ms)\n", name.c_str(), engine / it->second, engine,
                  it->second);
    }
  }

 private:
  static std::string BareName(std::string name) {
    name.replace(name.find("/Engine"), 7, "/Bare");
    if (const size_t via = name.find("ViaSdl"); via != std::string::npos) name.erase(via, 6);
    return name;
  }

  std::map<std::string, double> seconds_, hits_;
};

}  // namespace
}  // namespace fh

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fh::Register();
  fh::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.SameWorkloads() ? 0 : 1;
}
