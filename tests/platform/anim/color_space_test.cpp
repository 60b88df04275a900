#include "platform/anim/color_space.h"

#include <gtest/gtest.h>

namespace fh {
namespace {

struct Known {
  Color rgb;
  Hsv hsv;
};

// Primaries, secondaries, greys and one mixed colour with values worked out by hand.
const Known kKnown[] = {
    {{1, 0, 0, 1}, {0, 1, 1, 1}},
    {{0, 1, 0, 1}, {120, 1, 1, 1}},
    {{0, 0, 1, 1}, {240, 1, 1, 1}},
    {{1, 1, 0, 1}, {60, 1, 1, 1}},
    {{0, 1, 1, 1}, {180, 1, 1, 1}},
    {{1, 0, 1, 1}, {300, 1, 1, 1}},
    {{0, 0, 0, 1}, {0, 0, 0, 1}},
    {{1, 1, 1, 0.5f}, {0, 0, 1, 0.5f}},
    {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
    {{0.5f, 0.25f, 0, 1}, {30, 1, 0.5f, 1}},
};

TEST(ColorSpace, KnownValuesConvertBothWays) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(testing::Message() << k.rgb.r << "," << k.rgb.g << "," << k.rgb.b);
    const Hsv h = ToHsv(k.rgb);
    EXPECT_NEAR(h.h, k.hsv.h, 1e-4f);
    EXPECT_NEAR(h.s, k.hsv.s, 1e-6f);
    EXPECT_NEAR(h.v, k.hsv.v, 1e-6f);
    EXPECT_EQ(h.a, k.hsv.a);
    const Color back = ToColor(k.hsv);
    EXPECT_NEAR(back.r, k.rgb.r, 1e-6f);
    EXPECT_NEAR(back.g, k.rgb.g, 1e-6f);
    EXPECT_NEAR(back.b, k.rgb.b, 1e-6f);
  }
}

TEST(ColorSpace, PrimariesAndGreysRoundTripExactly) {
  const Color exact[] = {Color::Red(),   Color::Green(), Color::Blue(),
                         {1, 1, 0, 1},   {0, 1, 1, 1},   {1, 0, 1, 1},
                         Color::White(), Color::Black(), {0.25f, 0.25f, 0.25f, 0.75f}};
  for (const Color& c : exact) {
    EXPECT_EQ(ToColor(ToHsv(c)), c);
    EXPECT_EQ(ToColor(ToHsb(c)), c);
  }
}

TEST(ColorSpace, HsbUsesFractionsOfATurn) {
  EXPECT_NEAR(ToHsb(Color::Blue()).h, 2.0f / 3.0f, 1e-6f);
  const Color c = ToColor(Hsb{0.5f, 1, 1, 1});
  EXPECT_EQ(c, (Color{0, 1, 1, 1}));
}

TEST(ColorSpace, HueTurnsTheShortWayRound) {
  EXPECT_NEAR(LerpHue(350, 10, 0.5f), 0, 1e-4f);
  EXPECT_NEAR(LerpHue(10, 350, 0.25f), 5, 1e-4f);
  EXPECT_NEAR(LerpHue(0, 180, 0.5f), 90, 1e-4f);  // half a turn goes the increasing way
  EXPECT_NEAR(LerpHue(300, 60, 1.0f), 60, 1e-4f);
  EXPECT_NEAR(LerpHue(300, 60, 7.0f), 60, 1e-4f);  // t clamped
}

TEST(ColorSpace, InterpolationKeepsTheHueWhereTheOtherEndHasNone) {
  // Red towards grey: only saturation and value move, the hue stays red.
  const Hsv toGrey = Lerp(ToHsv(Color::Red()), ToHsv({0.5f, 0.5f, 0.5f, 1}), 0.5f);
  EXPECT_EQ(toGrey.h, 0);
  EXPECT_NEAR(toGrey.s, 0.5f, 1e-6f);
  EXPECT_NEAR(toGrey.v, 0.75f, 1e-6f);
  // From black the other end's hue and saturation are taken at once.
  const Hsv fromBlack = Lerp(ToHsv(Color::Black()), ToHsv(Color::Blue()), 0.5f);
  EXPECT_NEAR(fromBlack.h, 240, 1e-4f);
  EXPECT_EQ(fromBlack.s, 1);
  EXPECT_NEAR(fromBlack.v, 0.5f, 1e-6f);
  // Red to blue goes through magenta (the short way), not through green.
  const Color mid = LerpHsv(Color::Red(), Color::Blue(), 0.5f);
  EXPECT_NEAR(mid.r, 1, 1e-5f);
  EXPECT_NEAR(mid.g, 0, 1e-5f);
  EXPECT_NEAR(mid.b, 1, 1e-5f);
  const Color halfAlpha = LerpHsv({1, 0, 0, 0}, {1, 0, 0, 1}, 0.5f);
  EXPECT_NEAR(halfAlpha.a, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace fh
