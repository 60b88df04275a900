// Frame pacing in the shipped scenes: where the low-frame-rate guard is, the app runs at 30 frames
// a second without waiting for the vertical blank; every other scene asks for 60 again.
#include <gtest/gtest.h>

#include "device/performance_guards.h"
#include "platform/core/time.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"
#include "platform/render/text_service.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

class FramePacing : public ShippedScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(FramePacing, TheGuardedScenesRunAtThirtyAndTheOthersAtSixty) {
  const std::string scene = GetParam();
  const bool guarded = scene == "Forest" || scene == "Kitchen" || scene == "Reef" || scene == "Snowfield";
  Open(GetParam());
  EXPECT_EQ(Time::targetFrameRate, guarded ? 30 : 60) << scene;
  EXPECT_EQ(Renderer::Current().backend()->VSync(), !guarded) << scene;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FramePacing,
                         ::testing::Values("Forest", "Kitchen", "Reef", "Snowfield", "MainMenu", "Meadow",
                                           "Burrow", "Dressup"));

// The development label's strip holds the whole line at its font size, at phone and desktop sizes.
TEST(FrameRateLabel, TheStripIsAsTallAsTheLine) {
  Harness h;
  for (const int height : {768, 1170, 2160}) {
    const int size = AndroidFpsChecker::LabelFontSize(height);
    TexturePtr line = TextService::Current().renderer().Render(
        {.text = AndroidFpsChecker::Label(1 / 60.0f, 60), .pointSize = size, .color = Color::White()});
    ASSERT_TRUE(line);
    EXPECT_GE(AndroidFpsChecker::LabelRect(540, height).height, float(line->Height())) << height;
  }
}

}  // namespace
}  // namespace fh::test
