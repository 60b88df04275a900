#include "platform/render/render_backend.h"

#include <SDL2/SDL.h>  // Required for: SDL_setenv, to pick the display-less video driver
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/platform/render/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBackground{0, 0, 255, 255};

// Pixel probes: the colour at (x, y) of a read-back picture.
Color32 Probe(const TexturePtr& shot, int x, int y) { return shot->GetPixel(x, y); }

TexturePtr Solid(int w, int h, Color32 c) { return Texture::Create({.width = w, .height = h, .fill = c}); }

class HeadlessBackend : public ::testing::Test {
 protected:
  std::unique_ptr<RenderBackend> r = CreateHeadlessBackend({.width = 64, .height = 48});
};

TEST_F(HeadlessBackend, ClearAndARedQuadGiveRedThereAndBackgroundElsewhere) {
  ASSERT_TRUE(r);
  EXPECT_EQ(r->OutputSize(), (IntSize{64, 48}));
  TexturePtr white = Solid(4, 4, {255, 255, 255, 255});
  r->BeginFrame(Color::Blue());
  // A white texture tinted red, 20x10 pixels with its top-left corner at (10, 5).
  r->DrawQuad({.texture = white.get(),
               .position = {10, 5},
               .size = {20, 10},
               .pivot = {0, 0},
               .color = Color::Red()});
  r->EndFrame();
  TexturePtr shot = r->ReadPixels();
  ASSERT_TRUE(shot);
  EXPECT_EQ(Probe(shot, 10, 5), kRed);
  EXPECT_EQ(Probe(shot, 29, 14), kRed);
  EXPECT_EQ(Probe(shot, 20, 10), kRed);
  EXPECT_EQ(Probe(shot, 9, 5), kBackground);
  EXPECT_EQ(Probe(shot, 30, 10), kBackground);
  EXPECT_EQ(Probe(shot, 20, 15), kBackground);
  EXPECT_EQ(Probe(shot, 60, 40), kBackground);
}

TEST_F(HeadlessBackend, QuadsTurnAboutTheirPivotAndMayBeSolid) {
  r->BeginFrame(Color::Black());
  // A 30x4 bar centred on (32, 24), turned a quarter: it becomes 4 wide and 30 tall.
  r->DrawQuad({.position = {32, 24}, .size = {30, 4}, .rotation = 90, .color = Color::Red()});
  TexturePtr shot = r->ReadPixels();
  EXPECT_EQ(Probe(shot, 32, 12), kRed);
  EXPECT_EQ(Probe(shot, 32, 36), kRed);
  EXPECT_EQ(Probe(shot, 20, 24), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Probe(shot, 44, 24), (Color32{0, 0, 0, 255}));

  // The same with a texture (drawn by a different path).
  TexturePtr green = Solid(2, 2, {0, 255, 0, 255});
  r->Clear(Color::Black());
  r->DrawQuad({.texture = green.get(), .position = {32, 24}, .size = {30, 4}, .rotation = 90});
  shot = r->ReadPixels();
  EXPECT_EQ(Probe(shot, 32, 12), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Probe(shot, 20, 24), (Color32{0, 0, 0, 255}));
}

TEST_F(HeadlessBackend, QuadSourceRectAndFlipPickTexturePixels) {
  // Left half red, right half blue.
  TexturePtr t = Solid(4, 2, kRed);
  for (int y = 0; y < 2; ++y) t->SetPixel(2, y, kBlue), t->SetPixel(3, y, kBlue);
  t->SetFilter(FilterMode::Point);
  r->BeginFrame(Color::Black());
  r->DrawQuad(
      {.texture = t.get(), .source = {2, 0, 2, 2}, .position = {0, 0}, .size = {8, 8}, .pivot = {0, 0}});
  r->DrawQuad({.texture = t.get(), .position = {10, 0}, .size = {8, 8}, .pivot = {0, 0}, .flipX = true});
  TexturePtr shot = r->ReadPixels();
  EXPECT_EQ(Probe(shot, 1, 1), kBlue);
  EXPECT_EQ(Probe(shot, 6, 6), kBlue);
  EXPECT_EQ(Probe(shot, 11, 4), kBlue) << "flipped: the blue half comes first";
  EXPECT_EQ(Probe(shot, 16, 4), kRed);
}

TEST_F(HeadlessBackend, GeometryUsesVertexColoursAndTextureCoordinates) {
  TexturePtr t = Solid(2, 1, kRed);
  t->SetPixel(1, 0, kBlue);
  t->SetFilter(FilterMode::Point);
  const Color32 w{255, 255, 255, 255};
  // A 32x16 rectangle from (0,0) as two indexed triangles showing the whole texture.
  Vertex quad[4] = {{{0, 0}, w, {0, 0}}, {{32, 0}, w, {1, 0}}, {{32, 16}, w, {1, 1}}, {{0, 16}, w, {0, 1}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  // A green untextured triangle below it.
  Vertex tri[3] = {
      {{0, 20}, {0, 255, 0, 255}, {}}, {{40, 20}, {0, 255, 0, 255}, {}}, {{0, 46}, {0, 255, 0, 255}, {}}};
  r->BeginFrame(Color::Black());
  r->DrawGeometry(t.get(), quad, idx);
  r->DrawGeometry(nullptr, tri);
  TexturePtr shot = r->ReadPixels();
  EXPECT_EQ(Probe(shot, 4, 8), kRed);
  EXPECT_EQ(Probe(shot, 28, 8), kBlue);
  EXPECT_EQ(Probe(shot, 4, 24), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Probe(shot, 38, 44), (Color32{0, 0, 0, 255}));

  test::LogCapture log;
  int bad[3] = {0, 1, 7};
  r->DrawGeometry(nullptr, tri, bad);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(HeadlessBackend, RectangleGeometryKeepsItsMappingTintAndCoverage) {
  // Four quarters: red, blue over green, white. A 32x32 rectangle is drawn as a scaled copy; the
  // picture must land as the triangles say, turned, mirrored or tinted, and two triangles that do
  // not share a diagonal still leave their corner empty.
  const Color32 kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};
  TexturePtr t = Texture::Create({.width = 2, .height = 2});
  t->SetPixels(std::vector<Color32>{kRed, kBlue, kGreen, kWhite});
  t->SetFilter(FilterMode::Point);
  struct Case {
    const char* what;
    Vec2 uv[4];  // at (0,0), (32,0), (32,32), (0,32)
    int idx[6];
    Color32 tint;
    Color32 expected[4];  // top-left, top-right, bottom-left, bottom-right
  } cases[] = {
      {"as is", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3}, kWhite, {kRed, kBlue, kGreen, kWhite}},
      {"half a turn",
       {{1, 1}, {0, 1}, {0, 0}, {1, 0}},
       {2, 1, 0, 2, 3, 0},
       kWhite,
       {kWhite, kGreen, kBlue, kRed}},
      {"mirrored",
       {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
       {0, 1, 2, 0, 2, 3},
       kWhite,
       {kBlue, kRed, kWhite, kGreen}},
      {"tinted",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
       {0, 1, 2, 0, 2, 3},
       {0, 0, 255, 255},
       {kBlack, kBlue, kBlack, {0, 0, 255, 255}}},
  };
  const Vec2 corners[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
  for (const Case& c : cases) {
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i], c.tint, c.uv[i]};
    r->BeginFrame(Color::Black());
    r->DrawGeometry(t.get(), quad, c.idx);
    TexturePtr shot = r->ReadPixels();
    EXPECT_EQ(Probe(shot, 6, 6), c.expected[0]) << c.what;
    EXPECT_EQ(Probe(shot, 26, 6), c.expected[1]) << c.what;
    EXPECT_EQ(Probe(shot, 6, 26), c.expected[2]) << c.what;
    EXPECT_EQ(Probe(shot, 26, 26), c.expected[3]) << c.what;
  }
  // Triangles that share an edge instead of a diagonal overlap above and leave a wedge below.
  Vertex quad[4];
  for (int i = 0; i < 4; ++i) quad[i] = {corners[i], kWhite, cases[0].uv[i]};
  const int overlapping[6] = {0, 1, 2, 0, 1, 3};
  r->BeginFrame(Color::Black());
  r->DrawGeometry(t.get(), quad, overlapping);
  TexturePtr shot = r->ReadPixels();
  EXPECT_EQ(Probe(shot, 16, 30), kBlack);
  EXPECT_NE(Probe(shot, 16, 4), kBlack);
}

TEST_F(HeadlessBackend, TextureCoordinatesBeyondTheEdgeTileOrClampByWrapMode) {
  // Left half red, right half blue. Wide enough that the software rasterizer's texel rounding
  // (it spreads [0, 1] over the first width - 1 texels) stays away from the probes.
  TexturePtr t = Solid(16, 1, kRed);
  for (int x = 8; x < 16; ++x) t->SetPixel(x, 0, kBlue);
  t->SetFilter(FilterMode::Point);
  const Color32 w{255, 255, 255, 255};
  // 32 pixels wide, u from 0 to 2: the texture twice across when repeating.
  Vertex quad[4] = {{{0, 0}, w, {0, 0}}, {{32, 0}, w, {2, 0}}, {{32, 8}, w, {2, 1}}, {{0, 8}, w, {0, 1}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  struct Case {
    WrapMode mode;
    Color32 expected[4];  // at x = 4, 12, 20, 28
  } cases[] = {
      {WrapMode::Repeat, {kRed, kBlue, kRed, kBlue}},
      {WrapMode::Clamp, {kRed, kBlue, kBlue, kBlue}},
  };
  for (const Case& c : cases) {
    t->SetWrap(c.mode);
    r->BeginFrame(Color::Black());
    r->DrawGeometry(t.get(), quad, idx);
    TexturePtr shot = r->ReadPixels();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Probe(shot, 4 + 8 * i, 4), c.expected[i]) << "mode " << int(c.mode) << " x " << 4 + 8 * i;
      EXPECT_EQ(Probe(shot, 4 + 8 * i, 7), c.expected[i]) << "mode " << int(c.mode) << " lower triangle";
    }
  }
}

TEST_F(HeadlessBackend, ChangedPixelsAreUploadedAgain) {
  TexturePtr t = Solid(2, 2, kRed);
  r->BeginFrame(Color::Black());
  r->DrawQuad({.texture = t.get(), .position = {0, 0}, .size = {8, 8}, .pivot = {0, 0}});
  EXPECT_EQ(Probe(r->ReadPixels(), 4, 4), kRed);
  r->EndFrame();
  t->SetPixels(std::vector<Color32>(4, kBlue));
  r->BeginFrame(Color::Black());
  r->DrawQuad({.texture = t.get(), .position = {0, 0}, .size = {8, 8}, .pivot = {0, 0}});
  EXPECT_EQ(Probe(r->ReadPixels(), 4, 4), kBlue);
  // Growing the texture is a new upload too.
  t->Reset(4, 4, {0, 255, 0, 255});
  r->DrawQuad({.texture = t.get(), .position = {0, 0}, .size = {8, 8}, .pivot = {0, 0}});
  EXPECT_EQ(Probe(r->ReadPixels(), 4, 4), (Color32{0, 255, 0, 255}));
  r->EndFrame();
}

TEST_F(HeadlessBackend, ViewportMovesDrawingAndClipCutsIt) {
  r->BeginFrame(Color::Black());
  r->SetViewport(IntRect{32, 0, 32, 48});
  r->DrawQuad({.position = {0, 0}, .size = {8, 8}, .pivot = {0, 0}, .color = Color::Red()});
  r->SetViewport(std::nullopt);
  r->SetClip(IntRect{0, 20, 64, 4});
  r->DrawQuad({.position = {0, 10}, .size = {16, 30}, .pivot = {0, 0}, .color = Color::Green()});
  r->SetClip(std::nullopt);
  TexturePtr shot = r->ReadPixels();
  EXPECT_EQ(Probe(shot, 34, 2), kRed);
  EXPECT_EQ(Probe(shot, 2, 2), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Probe(shot, 8, 21), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Probe(shot, 8, 15), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Probe(shot, 8, 30), (Color32{0, 0, 0, 255}));
}

TEST_F(HeadlessBackend, ThinAndThickLines) {
  r->BeginFrame(Color::Black());
  Vec2 thin[] = {{0, 5}, {63, 5}};
  Vec2 thick[] = {{10, 30}, {50, 30}};
  r->DrawLines(thin, Color::Red());
  r->DrawLines(thick, Color::Green(), 6);
  TexturePtr shot = r->ReadPixels();
  EXPECT_EQ(Probe(shot, 30, 5), kRed);
  EXPECT_EQ(Probe(shot, 30, 6), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Probe(shot, 30, 28), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Probe(shot, 30, 32), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Probe(shot, 30, 36), (Color32{0, 0, 0, 255}));
}

TEST_F(HeadlessBackend, RenderTargetIsDrawnIntoAndReadBackApartFromTheOutput) {
  RenderTarget photo = r->CreateRenderTarget(16, 8);
  ASSERT_TRUE(photo);
  r->BeginFrame(Color::Blue());
  ASSERT_TRUE(r->SetTarget(photo));
  EXPECT_EQ(r->TargetSize(), (IntSize{16, 8}));
  EXPECT_EQ(r->OutputSize(), (IntSize{64, 48}));
  EXPECT_EQ(r->ReadPixels()->GetPixel(3, 3), (Color32{0, 0, 0, 0})) << "a new target starts transparent";
  r->Clear(Color::Green());
  r->DrawQuad({.position = {0, 0}, .size = {4, 8}, .pivot = {0, 0}, .color = Color::Red()});
  TexturePtr pic = r->ReadPixels();
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 16);
  EXPECT_EQ(pic->Height(), 8);
  EXPECT_EQ(pic->GetPixel(1, 4), kRed);
  EXPECT_EQ(pic->GetPixel(10, 4), (Color32{0, 255, 0, 255}));
  TexturePtr part = r->ReadPixels(IntRect{2, 0, 4, 2});
  EXPECT_EQ(part->GetPixel(0, 0), kRed);
  EXPECT_EQ(part->GetPixel(3, 0), (Color32{0, 255, 0, 255}));

  ASSERT_TRUE(r->SetTarget({}));
  EXPECT_EQ(r->ReadPixels()->GetPixel(1, 4), kBackground) << "the output is untouched";

  test::LogCapture log;
  r->DestroyRenderTarget(photo);
  EXPECT_FALSE(r->SetTarget(photo));
  EXPECT_FALSE(r->ReadPixels(IntRect{60, 40, 10, 10}));
  EXPECT_FALSE(r->CreateRenderTarget(0, 5));
  EXPECT_EQ(log.Lines().size(), 3u) << log.All();
}

// Probing a few pixels into a buffer of the caller's gives what the picture read back gives,
// and refuses an area outside the target or a buffer of the wrong size.
TEST_F(HeadlessBackend, PixelsReadIntoABufferMatchTheReadBackPicture) {
  r->BeginFrame(Color::Blue());
  r->DrawQuad({.position = {10, 5}, .size = {3, 2}, .pivot = {0, 0}, .color = Color::Red()});
  Color32 probe[4] = {};
  ASSERT_TRUE(r->ReadPixelsInto({11, 6, 2, 2}, probe));
  EXPECT_EQ(probe[0], kRed);
  EXPECT_EQ(probe[1], kRed);
  EXPECT_EQ(probe[2], kBackground);  // the row below the quad
  Color32 one{};
  ASSERT_TRUE(r->ReadPixelsInto({12, 5, 1, 1}, std::span(&one, 1)));
  EXPECT_EQ(one, r->ReadPixels(IntRect{12, 5, 1, 1})->GetPixel(0, 0));

  test::LogCapture log;
  EXPECT_FALSE(r->ReadPixelsInto({63, 0, 2, 2}, probe));
  EXPECT_FALSE(r->ReadPixelsInto({0, 0, 1, 1}, probe));
  EXPECT_EQ(log.Lines().size(), 2u) << log.All();
}

TEST_F(HeadlessBackend, ScreenshotIsAPngOfTheTarget) {
  test::TempDir dir;
  r->BeginFrame(Color::Blue());
  r->DrawQuad({.position = {0, 0}, .size = {8, 8}, .pivot = {0, 0}, .color = Color::Red()});
  ASSERT_TRUE(r->SaveScreenshot(dir / "shot.png"));
  std::ifstream in(dir / "shot.png", std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  TexturePtr shot = Texture::Decode(bytes, "shot.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 64);
  EXPECT_EQ(shot->GetPixel(2, 2), kRed);
  EXPECT_EQ(shot->GetPixel(40, 40), kBackground);
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.tmp"));

  test::LogCapture log;
  EXPECT_FALSE(r->SaveScreenshot(dir / "missing-folder" / "shot.png"));
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(HeadlessBackendCreation, RefusesBadSizes) {
  test::LogCapture log;
  EXPECT_FALSE(CreateHeadlessBackend({.width = 0, .height = 10}));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace fh

namespace fh {
namespace {

// The window back end on SDL's display-less "dummy" video driver: the same drawing code on a
// real SDL window.
TEST(WindowBackend, DrawsOnAWindowItOpens) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<RenderBackend> r = CreateWindowBackend({.width = 80, .height = 60, .vsync = false});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->OutputSize(), (IntSize{80, 60}));
  r->BeginFrame(Color::Blue());
  r->DrawQuad({.position = {10, 10}, .size = {10, 10}, .pivot = {0, 0}, .color = Color::Red()});
  TexturePtr shot = r->ReadPixels();
  r->EndFrame();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->GetPixel(15, 15), kRed);
  EXPECT_EQ(shot->GetPixel(40, 40), kBackground);
}

}  // namespace
}  // namespace fh
