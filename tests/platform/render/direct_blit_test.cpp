// Pictures drawn at their own size go straight into the headless surface (every BlitPath but
// Sdl); every pixel must come out exactly as SDL's renderer draws the same frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "platform/render/render_backend.h"

namespace fh {
namespace {

constexpr int kW = 96, kH = 72;
constexpr std::array kPaths = {BlitPath::Sdl, BlitPath::Portable, BlitPath::Sse2, BlitPath::Vector};
const char* Name(BlitPath p) {
  return p == BlitPath::Sdl        ? "sdl"
         : p == BlitPath::Portable ? "portable"
         : p == BlitPath::Sse2     ? "sse2"
                                   : "vector";
}

// Random pixels, a quarter fully transparent and a quarter opaque, so that every branch of the
// blend meets its neighbours in one group of four.
TexturePtr Noise(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Color32> px(size_t(w) * size_t(h));
  for (Color32& p : px) {
    const uint32_t v = rng();
    p = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    if (rng() % 4 == 0) p.a = 0;
    if (rng() % 4 == 0) p.a = 255;
  }
  return Texture::FromPixels(w, h, px);
}

class DirectBlit : public ::testing::Test {
 protected:
  // Draws one frame the same way on every path (after a background of noise with alpha) and
  // requires the fast paths' pixels to equal SDL's.
  void ExpectSame(const std::string& what, const std::function<void(RenderBackend&)>& draw, int w = kW,
                  int h = kH) {
    TexturePtr reference;
    for (BlitPath path : kPaths) {
      auto& b = backends_[{path, w, h}];
      if (!b) b = CreateHeadlessBackend({.width = w, .height = h, .blits = path});
      ASSERT_TRUE(b);
      b->BeginFrame(Color{0.2f, 0.4f, 0.6f, 0.5f});
      if (!background_ || background_->Width() != w || background_->Height() != h)
        background_ = Noise(w, h, 99);
      b->DrawQuad({.texture = background_.get(),
                   .size = {float(w), float(h)},
                   .pivot = {0, 0},
                   .blend = BlendMode::Replace});
      draw(*b);
      b->EndFrame();
      TexturePtr shot = b->ReadPixels();
      ASSERT_TRUE(shot);
      if (path == BlitPath::Sdl) {
        reference = shot;
        continue;
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Color32 want = reference->GetPixel(x, y), got = shot->GetPixel(x, y);
          if (want == got) continue;
          ADD_FAILURE() << what << ", " << Name(path) << ": pixel (" << x << ", " << y << ") is "
                        << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
                        << ", SDL draws " << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
                        << int(want.a);
          return;
        }
    }
  }

  std::map<std::tuple<BlitPath, int, int>, std::unique_ptr<RenderBackend>> backends_;
  TexturePtr background_;
};

// Every source colour and alpha over every destination value, plain and tinted: the rounding of
// both of SDL's blends, exhaustively.
TEST_F(DirectBlit, EveryColourAlphaAndDestinationBlendsAsSdlDoes) {
  std::vector<Color32> px(256 * 256);
  // Alpha along the rows, so that each group of pixels a kernel takes at once mixes alphas.
  for (int s = 0; s < 256; ++s)
    for (int a = 0; a < 256; ++a)
      px[size_t(s * 256 + a)] = {uint8_t(s), uint8_t(255 - s), uint8_t(s ^ 0x5a), uint8_t(a)};
  TexturePtr all = Texture::FromPixels(256, 256, px);
  const Color tints[] = {Color::White(), Color{1, 1, 1, 0.5f}, Color{0.8f, 0.3f, 0.55f, 1},
                         Color{0.2f, 0.9f, 0.4f, 0.7f}};
  for (const Color& tint : tints) {
    const int step = tint == Color::White() ? 1 : 7;
    for (int d = 0; d < 256; d += step) {
      const TexturePtr under =
          Texture::Create({.width = 256,
                           .height = 256,
                           .fill = {uint8_t(d), uint8_t(255 - d), uint8_t(d / 2), uint8_t(d * 37)}});
      ExpectSame(
          "destination " + std::to_string(d) + " tint alpha " + std::to_string(tint.a),
          [&](RenderBackend& b) {
            b.DrawQuad(
                {.texture = under.get(), .size = {256, 256}, .pivot = {0, 0}, .blend = BlendMode::Replace});
            b.DrawQuad({.texture = all.get(), .size = {256, 256}, .pivot = {0, 0}, .color = tint});
          },
          256, 256);
      if (HasFailure()) return;
    }
  }
}

// Sizes 1..64 (odd widths leave 1-3 pixels past the last group of four), placed inside, cut at
// every edge and corner and wholly outside, with each kind of tint and a Replace.
TEST_F(DirectBlit, EverySizeCutAtEveryEdgeMatches) {
  struct Look {
    const char* name;
    Color color;
    BlendMode blend;
  };
  const Look looks[] = {{"plain", Color::White(), BlendMode::Alpha},
                        {"faded", Color{1, 1, 1, 0.4f}, BlendMode::Alpha},
                        {"tinted", Color{0.9f, 0.5f, 0.1f, 1}, BlendMode::Alpha},
                        {"invisible", Color{1, 1, 1, 0}, BlendMode::Alpha},
                        {"replace", Color::White(), BlendMode::Replace}};
  for (int side = 1; side <= 64; ++side) {
    const int w = side, h = 1 + (side * 7) % 23;
    TexturePtr t = Noise(w, h, uint32_t(side));
    const float cx = kW / 2.0f - w / 2, cy = kH / 2.0f - h / 2;
    const Vec2 places[] = {{cx, cy},
                           {-w / 2.0f, cy},
                           {kW - w / 2.0f, cy},
                           {cx, -h / 2.0f},
                           {cx, kH - h / 2.0f},
                           {-1, -1},
                           {kW - w + 1.0f, kH - h + 1.0f},
                           {-float(w), cy},
                           {float(kW), cy},
                           {cx, float(kH) + 3}};
    for (const Look& look : looks) {
      ExpectSame(std::string(look.name) + " " + std::to_string(w) + "x" + std::to_string(h),
                 [&](RenderBackend& b) {
                   for (Vec2 p : places)
                     b.DrawQuad({.texture = t.get(),
                                 .position = p,
                                 .size = {float(w), float(h)},
                                 .pivot = {0, 0},
                                 .color = look.color,
                                 .blend = look.blend});
                 });
      if (HasFailure()) return;
    }
  }
}

// Runs of transparent, opaque and part-transparent pixels of every length up to 19 at every
// offset, as sprites have them (clear margins, solid middles, soft edges), so that the kernels'
// groups of pixels are wholly clear, wholly opaque or mixed, and a row's last group overlaps
// the one before it in every way; drawn inside and cut at the left and right edges.
TEST_F(DirectBlit, ClearOpaqueAndSoftRunsMatch) {
  std::mt19937 rng(5);
  for (int w : {7, 8, 9, 15, 16, 17, 31, 33, 63, 64, 65}) {
    const int h = 24;
    std::vector<Color32> px(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
      int x = 0;
      for (int run = 0; x < w; ++run) {
        const int length = 1 + (y + run * 5) % 19;
        const int kind = (y + run) % 3;
        for (int k = 0; k < length && x < w; ++k, ++x) {
          const uint32_t v = rng();
          const uint8_t a = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(1 + v % 254);
          px[size_t(y * w + x)] = {uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24), a};
        }
      }
    }
    TexturePtr t = Texture::FromPixels(w, h, px);
    ExpectSame("runs " + std::to_string(w), [&](RenderBackend& b) {
      for (Vec2 p : {Vec2{5, 3}, Vec2{-3, 30}, Vec2{kW - w + 5.0f, 40}})
        b.DrawQuad({.texture = t.get(), .position = p, .size = {float(w), float(h)}, .pivot = {0, 0}});
    });
    if (HasFailure()) return;
  }
}

// A part of a texture (a sprite sheet's frame), drawn through the geometry call too.
TEST_F(DirectBlit, SourceRectanglesAndRectangleGeometryMatch) {
  TexturePtr sheet = Noise(40, 30, 7);
  ExpectSame("source rectangles", [&](RenderBackend& b) {
    b.DrawQuad({.texture = sheet.get(),
                .source = {3, 5, 17, 9},
                .position = {10, 10},
                .size = {17, 9},
                .pivot = {0, 0}});
    b.DrawQuad({.texture = sheet.get(),
                .source = {0, 0, 40, 30},
                .position = {-20, 50},
                .size = {40, 30},
                .pivot = {0, 0},
                .color = Color{1, 0.5f, 1, 0.8f}});
    // The whole picture about its centre at a whole-pixel place.
    b.DrawQuad({.texture = sheet.get(), .position = {70, 20}, .size = {40, 30}});
    // A source reaching past the texture is not a plain copy; SDL draws it either way.
    b.DrawQuad({.texture = sheet.get(),
                .source = {30, 20, 20, 20},
                .position = {50, 40},
                .size = {20, 20},
                .pivot = {0, 0}});
    const Color32 c{255, 255, 255, 200};
    const Vertex v[4] = {{{30, 40}, c, {0.25f, 0}},
                         {{50, 40}, c, {0.75f, 0}},
                         {{50, 70}, c, {0.75f, 1}},
                         {{30, 70}, c, {0.25f, 1}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    b.DrawGeometry(sheet.get(), v, kQuad);
  });
}

// Viewports and clip rectangles cut direct draws as they cut SDL's, including a clip outside the
// viewport and an empty one; draws through SDL in between keep their order.
TEST_F(DirectBlit, ViewportClipAndOrderWithOtherDrawsMatch) {
  TexturePtr t = Noise(33, 21, 3), u = Noise(8, 8, 4);
  ExpectSame("viewport and clip", [&](RenderBackend& b) {
    b.SetViewport(IntRect{10, 6, 60, 50});
    b.DrawQuad({.texture = t.get(), .position = {-5, -3}, .size = {33, 21}, .pivot = {0, 0}});
    b.DrawQuad({.texture = t.get(), .position = {40, 40}, .size = {33, 21}, .pivot = {0, 0}});
    b.SetClip(IntRect{5, 5, 30, 17});
    b.DrawQuad({.texture = t.get(), .position = {0, 0}, .size = {33, 21}, .pivot = {0, 0}});
    b.DrawQuad({.texture = u.get(), .position = {20, 12}, .size = {16, 16}, .pivot = {0, 0}});  // scaled
    b.DrawQuad({.texture = t.get(),
                .position = {18, 10},
                .size = {33, 21},
                .pivot = {0, 0},
                .color = Color{0.5f, 1, 1, 0.5f}});
    b.SetClip(IntRect{50, 40, 30, 30});  // partly outside the viewport
    b.DrawQuad({.texture = t.get(), .position = {45, 30}, .size = {33, 21}, .pivot = {0, 0}});
    b.SetClip(IntRect{20, 20, 0, 0});
    b.DrawQuad({.texture = t.get(), .position = {10, 10}, .size = {33, 21}, .pivot = {0, 0}});
    b.SetClip(std::nullopt);
    b.SetViewport(std::nullopt);
    // Direct, then turned, mirrored and additive through SDL, then direct over them again.
    b.DrawQuad({.texture = t.get(), .position = {60, 30}, .size = {33, 21}, .pivot = {0, 0}});
    b.DrawQuad({.texture = t.get(), .position = {70, 40}, .size = {33, 21}, .rotation = 30});
    b.DrawQuad({.texture = t.get(), .position = {50, 50}, .size = {33, 21}, .pivot = {0, 0}, .flipX = true});
    b.DrawQuad({.texture = u.get(),
                .position = {62, 35},
                .size = {8, 8},
                .pivot = {0, 0},
                .blend = BlendMode::Additive});
    b.DrawQuad({.texture = u.get(), .position = {66, 38}, .size = {8, 8}, .pivot = {0, 0}});
  });
}

// A render target is drawn by SDL and shown on the output by a direct draw of its read back;
// a texture edited between frames is drawn with its new pixels.
TEST_F(DirectBlit, RenderTargetsAndEditedTexturesMatch) {
  TexturePtr t = Noise(20, 20, 11);
  auto draw = [&](RenderBackend& b) {
    const RenderTarget target = b.CreateRenderTarget(24, 24);
    ASSERT_TRUE(target);
    ASSERT_TRUE(b.SetTarget(target));
    b.DrawQuad({.texture = t.get(), .position = {2, 2}, .size = {20, 20}, .pivot = {0, 0}});
    TexturePtr inside = b.ReadPixels();
    ASSERT_TRUE(b.SetTarget({}));
    b.DestroyRenderTarget(target);
    ASSERT_TRUE(inside);
    b.DrawQuad({.texture = inside.get(), .position = {30, 30}, .size = {24, 24}, .pivot = {0, 0}});
    b.DrawQuad({.texture = t.get(), .position = {5, 5}, .size = {20, 20}, .pivot = {0, 0}});
  };
  ExpectSame("render target", draw);
  for (int i = 0; i < 20; ++i) t->SetPixel(i, i, {255, 0, 0, uint8_t(i * 12)});
  t->SetPixel(5, 5, {255, 0, 0, 255});
  ExpectSame("edited texture", draw);
  Color32 probe{};
  RenderBackend& vector = *backends_[std::tuple(BlitPath::Vector, kW, kH)];
  ASSERT_TRUE(vector.ReadPixelsInto({10, 10, 1, 1}, std::span(&probe, 1)));
  EXPECT_EQ(probe, (Color32{255, 0, 0, 255}));
}

// Pictures drawn larger and smaller than their own size (the 2x pictures on a smaller screen),
// inside, past every edge, within a clip rectangle and cut by one, tinted and replacing, with
// and without a viewport.
TEST_F(DirectBlit, ScaledPicturesMatch) {
  const TexturePtr pictures[] = {Noise(37, 23, 21), Noise(8, 8, 22), Noise(64, 48, 23)};
  const Vec2 sizes[] = {{30, 19}, {51, 40}, {13, 5}, {64, 47}, {90, 71}};
  const Color tints[] = {Color::White(), Color{1, 1, 1, 0.45f}, Color{0.7f, 0.3f, 1, 0.8f}};
  const std::optional<IntRect> clips[] = {std::nullopt, IntRect{0, 0, kW, kH}, IntRect{12, 9, 50, 40}};
  for (const TexturePtr& t : pictures)
    for (Vec2 size : sizes)
      for (const std::optional<IntRect>& clip : clips)
        for (const Color& tint : tints) {
          ExpectSame(
              "scaled " + std::to_string(t->Width()) + " to " + std::to_string(int(size.x)),
              [&](RenderBackend& b) {
                b.SetClip(clip);
                const Vec2 places[] = {{20, 15},
                                       {-size.x / 2, 10},
                                       {kW - size.x / 2, 30},
                                       {30, -size.y / 3},
                                       {25, kH - size.y / 2}};
                for (Vec2 p : places)
                  b.DrawQuad(
                      {.texture = t.get(), .position = p, .size = size, .pivot = {0, 0}, .color = tint});
                b.SetViewport(IntRect{7, 5, 70, 60});
                b.DrawQuad(
                    {.texture = t.get(), .position = {3, 4}, .size = size, .pivot = {0, 0}, .color = tint});
                b.DrawQuad({.texture = t.get(),
                            .source = {2, 1, 5, 6},
                            .position = {40, 30},
                            .size = size * 0.5f,
                            .pivot = {0, 0},
                            .blend = BlendMode::Replace});
                b.SetViewport(std::nullopt);
                b.SetClip(std::nullopt);
              });
          if (HasFailure()) return;
        }
}

// A large picture kept at the size it is shown (ScaledPicture) is scaled once by the back end's
// ScaledCopy: the software paths scale the pixels themselves, SDL's draws them into a render
// target, and both must give the same pixels, for the whole picture or a part, up or down.
TEST(DirectBlitCopies, ScaledCopiesMatchSdlsRenderTarget) {
  const TexturePtr pictures[] = {Noise(37, 23, 41), Noise(64, 48, 42)};
  const IntSize sizes[] = {{30, 19}, {51, 40}, {90, 71}, {200, 7}};
  std::map<BlitPath, std::unique_ptr<RenderBackend>> backends;
  for (BlitPath path : kPaths)
    backends[path] = CreateHeadlessBackend({.width = kW, .height = kH, .blits = path});
  for (const TexturePtr& t : pictures)
    for (const IntRect part : {IntRect{0, 0, t->Width(), t->Height()}, IntRect{3, 2, 20, 15}})
      for (const IntSize size : sizes) {
        SCOPED_TRACE(std::to_string(part.width) + "x" + std::to_string(part.height) + " to " +
                     std::to_string(size.width) + "x" + std::to_string(size.height));
        const TexturePtr want = backends[BlitPath::Sdl]->ScaledCopy(*t, part, size);
        ASSERT_TRUE(want);
        for (BlitPath path : {BlitPath::Portable, BlitPath::Vector}) {
          const TexturePtr got = backends[path]->ScaledCopy(*t, part, size);
          ASSERT_TRUE(got) << Name(path);
          ASSERT_EQ(got->Width(), size.width);
          ASSERT_EQ(got->Height(), size.height);
          EXPECT_TRUE(std::ranges::equal(got->Pixels(), want->Pixels())) << Name(path);
        }
      }
}

// Turned pictures (SDL turns them with its own sampling): angles of every quarter, mirrored,
// scaled, cut from a sheet, about other centres, past the edges, in a viewport and a clip.
TEST_F(DirectBlit, TurnedPicturesMatch) {
  const TexturePtr pictures[] = {Noise(37, 23, 31), Noise(9, 14, 32)};
  const float angles[] = {-1.33f, 18, 45, 100, -178.67f, 270.5f};
  const Vec2 sizes[] = {{37, 23}, {50, 31}, {20, 41}};
  const Color tints[] = {Color::White(), Color{0.9f, 0.25f, 0.2f, 1}, Color{1, 1, 1, 0.6f}};
  for (const TexturePtr& t : pictures)
    for (float angle : angles)
      for (Vec2 size : sizes)
        for (const Color& tint : tints) {
          ExpectSame("turned " + std::to_string(angle) + " " + std::to_string(int(size.x)), [&](RenderBackend&
                                                                                                    b) {
            b.DrawQuad(
                {.texture = t.get(), .position = {48, 36}, .size = size, .rotation = angle, .color = tint});
            b.DrawQuad({.texture = t.get(),
                        .position = {5, 60},
                        .size = {-size.x, size.y},
                        .rotation = angle,
                        .color = tint,
                        .flipY = true});
            b.DrawQuad({.texture = t.get(),
                        .source = {1, 2, 7, 9},
                        .position = {kW - 4.0f, 8.5f},
                        .size = size,
                        .pivot = {0.2f, 0.9f},
                        .rotation = angle,
                        .color = tint});
            b.SetViewport(IntRect{6, 9, 60, 50});
            b.SetClip(IntRect{4, 3, 40, 30});
            b.DrawQuad(
                {.texture = t.get(), .position = {20, 15}, .size = size, .rotation = angle, .color = tint});
            b.SetClip(std::nullopt);
            b.SetViewport(std::nullopt);
          });
          if (HasFailure()) return;
        }
}

// Many random draws in one frame, among them ones only SDL may draw.
TEST_F(DirectBlit, RandomDrawsMatch) {
  std::mt19937 rng(2024);
  std::vector<TexturePtr> textures;
  for (int i = 0; i < 12; ++i) textures.push_back(Noise(1 + int(rng() % 48), 1 + int(rng() % 40), rng()));
  for (int frame = 0; frame < 20; ++frame) {
    std::vector<QuadDef> quads;
    for (int i = 0; i < 40; ++i) {
      const Texture* t = textures[rng() % textures.size()].get();
      QuadDef q{.texture = t,
                .position = {float(int(rng() % (kW + 60)) - 30), float(int(rng() % (kH + 60)) - 30)},
                .size = {float(t->Width()), float(t->Height())},
                .pivot = {0, 0}};
      if (rng() % 3 == 0)
        q.color = Color{float(rng() % 256) / 255, 1, float(rng() % 256) / 255, float(rng() % 256) / 255};
      if (rng() % 8 == 0) q.size *= 2;
      if (rng() % 10 == 0) q.blend = BlendMode::Replace;
      quads.push_back(q);
    }
    ExpectSame("random frame " + std::to_string(frame), [&](RenderBackend& b) {
      for (const QuadDef& q : quads) b.DrawQuad(q);
    });
    if (HasFailure()) return;
  }
}

// A picture drawn only straight into the surface gives its decoded pixels back once it has not
// been drawn for half a minute, like one drawn through SDL; one drawn every frame keeps them.
TEST(DirectBlitMemory, APictureNoLongerDrawnGivesItsPixelsBackOnEveryPath) {
  const std::vector<uint8_t> png = Noise(8, 8, 5)->EncodePng();
  for (BlitPath path : kPaths) {
    SCOPED_TRACE(Name(path));
    auto b = CreateHeadlessBackend({.width = kW, .height = kH, .blits = path});
    ASSERT_TRUE(b);
    TexturePtr left = Texture::DecodeWhenUsed(png, "left.png");
    TexturePtr kept = Texture::DecodeWhenUsed(png, "kept.png");
    for (int frame = 0; frame < 2000; ++frame) {
      b->BeginFrame(Color{0, 0, 0, 1});
      if (frame == 0) b->DrawQuad({.texture = left.get(), .size = {8, 8}, .pivot = {0, 0}});
      b->DrawQuad({.texture = kept.get(), .size = {8, 8}, .pivot = {0, 0}});
      b->EndFrame();
    }
    EXPECT_FALSE(left->Decoded());
    EXPECT_TRUE(kept->Decoded());
  }
}

}  // namespace
}  // namespace fh
