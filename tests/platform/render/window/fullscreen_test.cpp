// The window back end on a real X server without a window manager (the suite runs this under
// xvfb-run): full screen and back draw at the new size from the next frame on.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/application.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

TEST(WindowBackend, FullScreenAndBackDrawAtTheNewSizeFromTheNextFrame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server; the suite runs it under xvfb-run";
  Harness h;
  std::unique_ptr<RenderBackend> made = CreateWindowBackend({.width = 640, .height = 480, .vsync = false});
  ASSERT_TRUE(made);
  RenderBackend& window = *made;
  Renderer::Current().SetBackend(std::move(made));
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();

  // Each frame paints the whole window green and looks at its far corner.
  Color32 corner{};
  IntSize drawn{};
  Renderer::Current().AddScreenPass(0, [&](RenderBackend& b) {
    b.Clear(Color{0, 1, 0, 1});
    drawn = b.OutputSize();
    TexturePtr p = b.ReadPixels(IntRect{drawn.width - 1, drawn.height - 1, 1, 1});
    corner = p ? p->GetPixel(0, 0) : Color32{};
  });
  auto frame = [&] {
    SDL_PumpEvents();
    h.Step();
  };
  struct Step {
    bool fullscreen;
    IntSize size;
  } steps[] = {{true, {display.w, display.h}}, {false, {640, 480}}, {true, {display.w, display.h}}};
  frame();
  EXPECT_EQ(drawn, (IntSize{640, 480}));
  for (const Step& s : steps) {
    ASSERT_TRUE(window.SetFullscreen(s.fullscreen));
    EXPECT_EQ(window.fullscreen(), s.fullscreen);
    frame();
    EXPECT_EQ(drawn, s.size) << "full screen " << s.fullscreen;
    EXPECT_EQ(Application::screenWidth(), s.size.width);
    EXPECT_EQ(Application::screenHeight(), s.size.height);
    EXPECT_EQ(corner.g, 255) << "the far corner is drawn, full screen " << s.fullscreen;
    EXPECT_EQ(corner.r, 0);
  }
}

}  // namespace
}  // namespace fh::test
