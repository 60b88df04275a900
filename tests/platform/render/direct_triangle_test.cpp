// Textured triangles filled by the engine's own kernel (every BlitPath but Sdl): wrapped,
// scrolling pictures upright and turned, cut by the screen, viewports and clip rectangles, in
// every blend. Every pixel must come out as SDL's renderer draws the same frame.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "platform/render/render_backend.h"

namespace fh {
namespace {

constexpr int kW = 120, kH = 90;
constexpr std::array kPaths = {BlitPath::Sdl, BlitPath::Portable, BlitPath::Vector};

TexturePtr Noise(int w, int h, uint32_t seed, WrapMode wrap = WrapMode::Repeat) {
  std::mt19937 rng(seed);
  std::vector<Color32> px(size_t(w) * size_t(h));
  for (Color32& p : px) {
    const uint32_t v = rng();
    p = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    if (rng() % 4 == 0) p.a = 0;
    if (rng() % 4 == 0) p.a = 255;
  }
  TexturePtr t = Texture::FromPixels(w, h, px);
  t->SetWrap(wrap);
  return t;
}

// An upright or turned rectangle whose texture coordinates run from `uv0` to `uv1`, as a mesh
// renderer gives it: four corners, two triangles.
void DrawScrolled(RenderBackend& b, const Texture& t, Vec2 centre, Vec2 size, float degrees, Vec2 uv0,
                  Vec2 uv1, Color32 colour, BlendMode blend) {
  const float c = std::cos(glm::radians(degrees)), s = std::sin(glm::radians(degrees));
  const Vec2 corner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 d = corner[i] * size;
    v[i] = {centre + Vec2{d.x * c - d.y * s, d.x * s + d.y * c},
            colour,
            {corner[i].x < 0 ? uv0.x : uv1.x, corner[i].y < 0 ? uv0.y : uv1.y}};
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  b.DrawGeometry(&t, v, kQuad, blend);
}

class DirectTriangle : public ::testing::Test {
 protected:
  void ExpectSame(const std::string& what, const std::function<void(RenderBackend&)>& draw) {
    TexturePtr reference;
    for (BlitPath path : kPaths) {
      auto& b = backends_[path];
      if (!b) b = CreateHeadlessBackend({.width = kW, .height = kH, .blits = path});
      ASSERT_TRUE(b);
      b->BeginFrame(Color{0.2f, 0.4f, 0.6f, 0.5f});
      if (!background_) background_ = Noise(kW, kH, 99);
      b->DrawQuad({.texture = background_.get(),
                   .size = {float(kW), float(kH)},
                   .pivot = {0, 0},
                   .blend = BlendMode::Replace});
      const uint64_t before = b->directBlits();
      draw(*b);
      if (path != BlitPath::Sdl) {
        EXPECT_GT(b->directBlits(), before) << what << ": not drawn directly";
      }
      b->EndFrame();
      TexturePtr shot = b->ReadPixels();
      ASSERT_TRUE(shot);
      if (path == BlitPath::Sdl) {
        reference = shot;
        continue;
      }
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Color32 want = reference->GetPixel(x, y), got = shot->GetPixel(x, y);
          if (want == got) continue;
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                        << "," << int(got.b) << "," << int(got.a) << ", SDL draws " << int(want.r) << ","
                        << int(want.g) << "," << int(want.b) << "," << int(want.a);
          return;
        }
    }
  }

  std::map<BlitPath, std::unique_ptr<RenderBackend>> backends_;
  TexturePtr background_;
};

// Pictures scrolled by many offsets and tiled at several scales, upright and turned (a shaft of
// light), inside and reaching past every edge, in each blend and tint, repeating and clamped.
TEST_F(DirectTriangle, ScrollingWrappedPicturesMatch) {
  struct Look {
    const char* name;
    Color32 colour;
    BlendMode blend;
  };
  const Look looks[] = {{"alpha", {255, 255, 255, 255}, BlendMode::Alpha},
                        {"faded", {255, 255, 255, 140}, BlendMode::Alpha},
                        {"tinted", {200, 90, 255, 180}, BlendMode::Alpha},
                        {"additive", {255, 255, 255, 200}, BlendMode::Additive},
                        {"multiply", {230, 255, 128, 255}, BlendMode::Multiply},
                        {"replace", {255, 255, 255, 255}, BlendMode::Replace}};
  const TexturePtr textures[] = {Noise(32, 32, 1), Noise(13, 9, 2), Noise(64, 17, 3),
                                 Noise(20, 20, 4, WrapMode::Clamp)};
  struct Shape {
    Vec2 centre, size;
    float degrees;
    Vec2 tiles;
  };
  const Shape shapes[] = {{{60, 45}, {100, 30}, 0, {3.5f, 0.8f}},      {{60, 45}, {140, 100}, 0, {1, 1}},
                          {{10, 80}, {70, 50}, 0, {2.3f, 1.7f}},       {{60, 40}, {36, 110}, 18, {1, 2}},
                          {{100, 20}, {50, 60}, -33, {0.7f, 1.4f}},    {{60, 45}, {90, 60}, 90, {2, 3}},
                          {{30.5f, 40.25f}, {41.3f, 27.7f}, 0, {4, 4}}};
  int seed = 0;
  for (const TexturePtr& t : textures)
    for (const Shape& shape : shapes)
      for (const Look& look : looks) {
        const Vec2 offset{float(seed % 7) * 0.173f - 0.4f, float(seed % 5) * 0.291f - 0.3f};
        ++seed;
        ExpectSame(std::string(look.name) + " " + std::to_string(t->Width()) + "x" +
                       std::to_string(t->Height()) + " shape " + std::to_string(&shape - shapes),
                   [&](RenderBackend& b) {
                     DrawScrolled(b, *t, shape.centre, shape.size, shape.degrees, offset,
                                  offset + shape.tiles, look.colour, look.blend);
                   });
        if (HasFailure()) return;
      }
}

// Viewports and clip rectangles cut the fill as they cut SDL's; draws through SDL in between
// (turned pictures, a mesh with a colour per corner) keep their order.
TEST_F(DirectTriangle, ViewportClipAndOrderMatch) {
  const TexturePtr t = Noise(24, 16, 5), u = Noise(8, 8, 6);
  ExpectSame("viewport and clip", [&](RenderBackend& b) {
    b.SetViewport(IntRect{10, 6, 80, 70});
    DrawScrolled(b, *t, {30, 30}, {90, 40}, 0, {0.3f, 0.1f}, {3.1f, 1.6f}, {255, 255, 255, 255},
                 BlendMode::Alpha);
    b.SetClip(IntRect{5, 8, 50, 30});
    DrawScrolled(b, *t, {40, 40}, {70, 70}, 12, {-0.6f, 0.2f}, {1.1f, 2.5f}, {255, 255, 255, 200},
                 BlendMode::Additive);
    b.DrawQuad({.texture = u.get(), .position = {30, 30}, .size = {16, 16}, .rotation = 30});
    b.SetClip(IntRect{60, 50, 40, 40});  // partly outside the viewport
    DrawScrolled(b, *t, {70, 60}, {60, 40}, 0, {0.5f, 0.5f}, {2, 2}, {255, 255, 255, 255}, BlendMode::Alpha);
    b.SetClip(IntRect{20, 20, 0, 0});
    DrawScrolled(b, *t, {40, 40}, {60, 40}, 0, {0.5f, 0.5f}, {2, 2}, {255, 255, 255, 255}, BlendMode::Alpha);
    b.SetClip(std::nullopt);
    b.SetViewport(std::nullopt);
    // A mesh within the texture, one corner of another colour: SDL fills that triangle.
    const Vertex v[5] = {{{70, 10}, {255, 255, 255, 255}, {0, 0}},
                         {{110, 10}, {255, 255, 255, 255}, {1, 0}},
                         {{110, 50}, {255, 255, 255, 255}, {1, 1}},
                         {{70, 50}, {255, 255, 255, 255}, {0, 1}},
                         {{90, 80}, {40, 200, 90, 128}, {0.5f, 0.9f}}};
    static constexpr int kMesh[9] = {0, 1, 2, 0, 2, 3, 3, 2, 4};
    b.DrawGeometry(u.get(), v, kMesh, BlendMode::Alpha);
    DrawScrolled(b, *t, {90, 40}, {50, 50}, 45, {0.2f, 0.2f}, {1.7f, 1.3f}, {255, 255, 255, 255},
                 BlendMode::Alpha);
  });
}

}  // namespace
}  // namespace fh
