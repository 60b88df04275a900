// The blend of an unturned picture at its own size into a 1280x720 ARGB surface, the headless back
// end's commonest draw: the shipped kernels (soft_blit) against a reference, a branch-free AVX2
// blend of a whole picture per call whose source is already in the surface's byte order, with
// SDL's rounding. The reference is checked against the shipped kernel before timing (which the
// direct-blit tests hold to SDL's pixels), so both do the same work.
//
// The shipped blend is timed through the headless back end, the way in that the app has, so its
// figure includes what a draw costs besides the blend (the colour, the area to cover, the note
// that the texture was drawn): some 50-70 ns a draw where the README's figures were taken.
//
// Arguments: the picture's side (32, 128; 1280 is the full screen, 1280x720), its content
// (0: a round shape with a soft edge, transparent corners and an opaque middle, as most sprites
// are; 1: noise, a quarter of the pixels transparent and a quarter opaque, which defeats any
// guess by run) and, for the shipped kernels, which one (0 AVX2, 1 SSE2, 2 plain C++).
// Pictures land at random places wholly inside the surface, so most rows are not in the nearest
// caches. One iteration is one picture.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/render_backend.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define FH_BENCH_AVX2 1
#endif

namespace {

using fh::Color32;

constexpr int kScreenW = 1280, kScreenH = 720, kPlaces = 4096, kVariants = 16;

struct Picture {
  int width, height;
  std::vector<Color32> rgba;   // the texture's own pixels
  std::vector<uint32_t> argb;  // the same in the surface's byte order, for the reference
};

// One of kVariants pictures of a kind: the shapes differ in size and place, so that no guess by
// run learnt from one holds for the next.
Picture MakePicture(int side, int content, int variant) {
  Picture p{side, side == kScreenW ? kScreenH : side, {}, {}};
  p.rgba.resize(size_t(p.width) * size_t(p.height));
  std::mt19937 rng(uint32_t(side * 7 + content * 1000 + variant));
  const float r = p.width * (0.3f + 0.2f * float(variant % 4) / 3) - 1;
  const float c = (p.width - 1) / 2.0f + float(variant / 4 - 1.5f) * (p.width / 2.0f - r) / 1.5f;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint32_t v = rng();
      Color32 px{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
      if (content == 0) {
        // Coverage of a disc with an edge 1.5 pixels soft.
        const float d = std::hypot(x - c, (y - (p.height - 1) / 2.0f) * float(p.width) / float(p.height)) - r;
        px.a = uint8_t(std::clamp(0.5f - d / 1.5f, 0.0f, 1.0f) * 255);
      } else {
        if (rng() % 4 == 0) px.a = 0;
        if (rng() % 4 == 0) px.a = 255;
      }
      p.rgba[size_t(y) * p.width + x] = px;
    }
  for (Color32 px : p.rgba)
    p.argb.push_back(uint32_t(px.a) << 24 | uint32_t(px.r) << 16 | uint32_t(px.g) << 8 | px.b);
  return p;
}

std::vector<Picture> MakePictures(int side, int content) {
  std::vector<Picture> out;
  // Full-screen pictures, one: a scene has one background, and sixteen would not stay in any cache.
  for (int v = 0; v < (side == kScreenW ? 1 : kVariants); ++v) out.push_back(MakePicture(side, content, v));
  return out;
}

struct Screen {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kScreenW) * kScreenH);
  std::vector<int> places;  // pixel offsets of each picture's top-left corner

  explicit Screen(const Picture& p) {
    std::mt19937 rng(11);
    for (uint32_t& px : pixels) px = rng() | 0xff000000u;
    for (int i = 0; i < kPlaces; ++i)
      places.push_back(int(rng() % uint32_t(kScreenH - p.height + 1)) * kScreenW +
                       int(rng() % uint32_t(kScreenW - p.width + 1)));
  }
};

#ifdef FH_BENCH_AVX2

// SDL's blend, eight pixels a step, every step the same work: each channel in the high byte of a
// 16-bit lane, so that the high half of the product with the alpha is (c * a) >> 8; the source's
// alpha lane holds 255; transparent and opaque pixels chosen at the end. Widths are a multiple of
// eight here.
[[gnu::target("avx2")]] void ReferenceBlend(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                                            int width, int height) {
  const __m256i zero = _mm256_setzero_si256(), alpha = _mm256_set1_epi32(int(0xff000000u));
  const __m256i spread = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3,
                                          -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i spreadHi = _mm256_add_epi8(spread, _mm256_set1_epi16(8));
  for (int y = 0; y < height; ++y, src += srcStride, dst += dstStride)
    for (int x = 0; x < width; x += 8) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
      __m256i* out = reinterpret_cast<__m256i*>(dst + x);
      const __m256i d = _mm256_loadu_si256(out);
      const __m256i s1 = _mm256_or_si256(s, alpha), ns = _mm256_xor_si256(s, _mm256_set1_epi32(-1));
      const __m256i lo = _mm256_add_epi16(
          _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s1), _mm256_shuffle_epi8(s, spread)),
          _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d), _mm256_shuffle_epi8(ns, spread)));
      const __m256i hi = _mm256_add_epi16(
          _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s1), _mm256_shuffle_epi8(s, spreadHi)),
          _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d), _mm256_shuffle_epi8(ns, spreadHi)));
      const __m256i sa = _mm256_and_si256(s, alpha);
      __m256i r = _mm256_packus_epi16(lo, hi);
      r = _mm256_blendv_epi8(r, s, _mm256_cmpeq_epi32(sa, alpha));
      r = _mm256_blendv_epi8(r, d, _mm256_cmpeq_epi32(sa, zero));
      _mm256_storeu_si256(out, r);
    }
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

#else

void ReferenceBlend(const uint32_t*, int, uint32_t*, int, int, int) {}
bool HasAvx2() { return false; }

#endif

// The shipped blend is reached as the app reaches it: a picture drawn at its own size on whole
// pixels, which the headless back end blends straight into its surface.
struct Shipped {
  std::unique_ptr<fh::RenderBackend> backend;
  std::vector<fh::TexturePtr> textures;

  Shipped(const std::vector<Picture>& pictures, fh::BlitPath path)
      : backend(fh::CreateHeadlessBackend({.width = kScreenW, .height = kScreenH, .blits = path})) {
    for (const Picture& p : pictures) textures.push_back(fh::Texture::FromPixels(p.width, p.height, p.rgba));
  }
  void Draw(size_t i, int place) {
    const fh::Texture& t = *textures[i % textures.size()];
    backend->DrawQuad({.texture = &t,
                       .position = {float(place % kScreenW), float(place / kScreenW)},
                       .size = {float(t.Width()), float(t.Height())},
                       .pivot = {0, 0}});
  }
};

// The reference gives the shipped kernel's pixels, on both kinds of content.
bool ReferenceAgrees() {
  for (int content : {0, 1}) {
    const std::vector<Picture> pictures = MakePictures(128, content);
    Screen reference(pictures[0]);
    Shipped shipped(pictures, fh::BlitPath::Vector);
    shipped.backend->BeginFrame(fh::Color{0.1f, 0.5f, 0.9f, 1});
    Color32 clear{};
    if (!shipped.backend->ReadPixelsInto({0, 0, 1, 1}, std::span(&clear, 1))) return false;
    std::fill(reference.pixels.begin(), reference.pixels.end(),
              uint32_t(clear.a) << 24 | uint32_t(clear.r) << 16 | uint32_t(clear.g) << 8 | clear.b);
    for (int i = 0; i < 64; ++i) {
      const Picture& p = pictures[size_t(i) % pictures.size()];
      shipped.Draw(size_t(i), reference.places[size_t(i)]);
      ReferenceBlend(p.argb.data(), p.width, reference.pixels.data() + reference.places[size_t(i)], kScreenW,
                     p.width, p.height);
    }
    const fh::TexturePtr shot = shipped.backend->ReadPixels();
    shipped.backend->EndFrame();
    if (!shot) return false;
    for (size_t k = 0; k < reference.pixels.size(); ++k) {
      const Color32 c = shot->Pixels()[k];
      if ((uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b) != reference.pixels[k])
        return false;
    }
  }
  return true;
}

void ShippedBlend(benchmark::State& state) {
  const std::vector<Picture> pictures = MakePictures(int(state.range(0)), int(state.range(1)));
  const Screen screen(pictures[0]);
  const fh::BlitPath path = state.range(2) == 0   ? fh::BlitPath::Vector
                            : state.range(2) == 1 ? fh::BlitPath::Sse2
                                                  : fh::BlitPath::Portable;
  Shipped shipped(pictures, path);
  shipped.backend->BeginFrame(fh::Color{0.3f, 0.6f, 0.2f, 1});
  size_t i = 0;
  for (auto _ : state) {
    shipped.Draw(i, screen.places[i % kPlaces]);
    ++i;
  }
  shipped.backend->EndFrame();
}

void Reference(benchmark::State& state) {
  if (!HasAvx2()) {
    state.SkipWithError("no AVX2 here");
    return;
  }
  const std::vector<Picture> pictures = MakePictures(int(state.range(0)), int(state.range(1)));
  Screen screen(pictures[0]);
  size_t i = 0;
  for (auto _ : state) {
    const Picture& p = pictures[i % pictures.size()];
    ReferenceBlend(p.argb.data(), p.width, screen.pixels.data() + screen.places[i++ % kPlaces], kScreenW,
                   p.width, p.height);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(Reference)->ArgsProduct({{32, 128, 1280}, {0, 1}});
BENCHMARK(ShippedBlend)->ArgsProduct({{32, 128, 1280}, {0, 1}, {0, 1, 2}});

}  // namespace

int main(int argc, char** argv) {
  fh::Log::SetConsole(false);
  if (HasAvx2() && !ReferenceAgrees()) {
    std::fprintf(stderr, "blend_bench: the reference blend's pixels differ from the shipped kernel's\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
