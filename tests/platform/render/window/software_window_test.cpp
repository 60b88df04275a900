// A window drawn in software (WindowDrawing::Software, what a machine without a GPU gets) blends
// its pictures with the headless back end's own kernels into the window's surface: the frame must
// come out exactly as the headless back end draws it, also after the window changed size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/render/render_backend.h"

namespace fh {
namespace {

TexturePtr Noise(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Color32> px(size_t(w) * size_t(h));
  for (Color32& p : px) {
    const uint32_t v = rng();
    p = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    if (rng() % 4 == 0) p.a = 255;
  }
  return Texture::FromPixels(w, h, px);
}

// A frame of a play scene in miniature: an opaque background, pictures blended at their own size
// (the direct path), one tinted, one turned and one scaled (through SDL's renderer).
void DrawScene(RenderBackend& b, const Texture& background, const Texture& sprite) {
  const IntSize size = b.OutputSize();
  b.BeginFrame(Color::Black());
  b.DrawQuad({.texture = &background,
              .size = {float(size.width), float(size.height)},
              .pivot = {0, 0},
              .blend = BlendMode::Replace});
  for (int i = 0; i < 12; ++i)
    b.DrawQuad({.texture = &sprite,
                .position = {float(17 + 23 * i), float(11 + 13 * i)},
                .size = {float(sprite.Width()), float(sprite.Height())},
                .pivot = {0, 0}});
  b.DrawQuad({.texture = &sprite,
              .position = {40, 200},
              .size = {float(sprite.Width()), float(sprite.Height())},
              .pivot = {0, 0},
              .color = Color{1, 0.5f, 0.25f, 0.75f}});
  b.DrawQuad({.texture = &sprite, .position = {200, 100}, .size = {64, 48}, .rotation = 30});
  b.DrawQuad({.texture = &sprite, .position = {300, 60}, .size = {100, 20}});
}

TEST(SoftwareWindow, DrawsTheFramesTheHeadlessBackEndDraws) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server; the suite runs it under xvfb-run";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* sdlWindow = SDL_CreateWindow("software", 0, 0, 400, 300, SDL_WINDOW_RESIZABLE);
  ASSERT_TRUE(sdlWindow) << SDL_GetError();
  std::unique_ptr<RenderBackend> window =
      CreateWindowBackend({.window = sdlWindow, .vsync = false, .drawing = WindowDrawing::Software});
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Name(), "software");
  const TexturePtr sprite = Noise(37, 29, 7);
  for (const IntSize size : {IntSize{400, 300}, IntSize{520, 260}}) {
    SDL_SetWindowSize(sdlWindow, size.width, size.height);
    SDL_PumpEvents();
    ASSERT_EQ(window->OutputSize(), size);
    const TexturePtr background = Noise(size.width, size.height, 3);
    std::unique_ptr<RenderBackend> headless =
        CreateHeadlessBackend({.width = size.width, .height = size.height});
    DrawScene(*headless, *background, *sprite);
    const TexturePtr expected = headless->ReadPixels();
    const uint64_t blitsBefore = window->directBlits();
    DrawScene(*window, *background, *sprite);
    // The background and the twelve plain pictures take the engine's own kernels.
    EXPECT_GE(window->directBlits() - blitsBefore, 13u);
    const TexturePtr drawn = window->ReadPixels();
    window->EndFrame();
    ASSERT_TRUE(expected && drawn);
    int differing = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        const Color32 a = expected->GetPixel(x, y), b = drawn->GetPixel(x, y);
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
      }
    EXPECT_EQ(differing, 0) << "at " << size.width << "x" << size.height;
  }
  window.reset();
  SDL_DestroyWindow(sdlWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SoftwareWindow, TellsCpuRasterizersFromGpuDrivers) {
  struct Case {
    const char* glRenderer;
    bool cpu;
  } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
               {"softpipe", true},
               {"Google SwiftShader", true},
               {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
               {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
               {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false}};
  for (const Case& c : cases) EXPECT_EQ(IsCpuRasterizer(c.glRenderer), c.cpu) << c.glRenderer;
}

}  // namespace
}  // namespace fh
