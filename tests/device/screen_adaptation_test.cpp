// Sizing by the shape of the window: the camera fit and the ratio fixer. (The scenes at five
// window shapes are played in tests/e2e/screen_shapes_test.cpp.)
#include <gtest/gtest.h>

#include "device/camera_fit.h"
#include "device/screen_ratio_position_fixer.h"

namespace fh::test {
namespace {

TEST(CameraFitSize, TheSafeAreaStaysWholeAndTheCapWins) {
  struct Case {
    float aspect;
    Vec2 max;
    float want;
  } cases[] = {
      {4.0f / 3, {0, 0}, 4},           // the authored shape
      {21.0f / 9, {0, 0}, 4},          // wider: more at the sides
      {0.75f, {0, 0}, 10.67f / 1.5f},  // portrait: more above and below
      {0.75f, {0, 9}, 4.5f},           // ... up to the painting's height
      {3, {18, 0}, 3},                 // a painting 18 wide
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CameraFit::SizeFor({10.67f, 8}, c.max, c.aspect), c.want, 2e-3) << c.aspect;
  }
}

TEST(RatioFixer, OffsetsFollowTheScreenShape) {
  struct Case {
    float r, k;
  } cases[] = {{0.75f, 0},   {1.3f, 0},     {1.4f, 0.25f},
               {1.6f, 0.5f}, {1.77f, 0.5f}, {2.0f, -0.5f * 0.2f / 0.7f}};
  for (const Case& c : cases) EXPECT_NEAR(ScreenRatioPositionFixer::Factor(c.r, 1.3f), c.k, 1e-4) << c.r;
}

}  // namespace
}  // namespace fh::test
