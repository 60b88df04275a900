#include "platform/render/pixel_transform.h"

#include <gtest/gtest.h>

namespace fh {
namespace {

TEST(HueShift, NeutralSettingsLeaveEveryColourUnchanged) {
  // Through the colour conversion itself, not only the short cut for neutral settings.
  for (Vec4 neutral : {Vec4{360, 1, 1, 0}, Vec4{0, 1, 1, 0}, Vec4{-360, 1, 1, 0}, Vec4{720, 1, 1, 5}})
    for (int r = 0; r < 256; r += 15)
      for (int g = 0; g < 256; g += 17)
        for (int b = 0; b < 256; b += 13) {
          Color32 c{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(r ^ g)};
          ASSERT_EQ(ShiftHue(c, neutral), c) << r << " " << g << " " << b << " hue " << neutral.x;
        }
}

TEST(HueShift, KnownShifts) {
  struct Case {
    Color32 in;
    Vec4 shift;
    Color32 out;
  } cases[] = {
      {{255, 0, 0, 255}, {120, 1, 1, 0}, {0, 255, 0, 255}},       // red -> green
      {{0, 255, 0, 128}, {120, 1, 1, 0}, {0, 0, 255, 128}},       // green -> blue, alpha kept
      {{255, 0, 0, 255}, {-120, 1, 1, 0}, {0, 0, 255, 255}},      // backwards wraps round
      {{255, 0, 0, 255}, {480, 1, 1, 0}, {0, 255, 0, 255}},       // past a full turn
      {{255, 0, 0, 255}, {60, 1, 1, 0}, {255, 255, 0, 255}},      // red -> yellow
      {{200, 100, 50, 255}, {0, 0, 1, 0}, {200, 200, 200, 255}},  // no saturation: grey of the value
      {{200, 100, 50, 255}, {0, 1, 0.5f, 0}, {100, 50, 25, 255}},
      {{200, 100, 50, 255}, {0, 1, 4, 0}, {255, 128, 64, 255}},     // brightness clamped at full
      {{128, 128, 128, 255}, {90, 1, 1, 0}, {128, 128, 128, 255}},  // grey has no hue to turn
  };
  for (const Case& c : cases) {
    Color32 got = ShiftHue(c.in, c.shift);
    EXPECT_EQ(got, c.out) << "in " << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << " shift "
                          << c.shift.x << "," << c.shift.y << "," << c.shift.z << " got " << int(got.r) << ","
                          << int(got.g) << "," << int(got.b) << "," << int(got.a);
  }
}

TEST(TransformedTexture, RecomputesOnlyWhenSourceOrParametersChange) {
  TexturePtr hair = Texture::Create({.width = 2, .height = 1, .fill = {255, 0, 0, 255}});
  hair->SetWrap(WrapMode::Repeat);
  TransformedTexture slot;

  // Neutral: the source itself, no copy.
  EXPECT_EQ(slot.Get(hair, {.hueShift = {360, 1, 1, 0}}), hair);

  TexturePtr green = slot.Get(hair, {.hueShift = {120, 1, 1, 0}});
  ASSERT_TRUE(green && green != hair);
  EXPECT_EQ(green->GetPixel(1, 0), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(green->Wrap(), WrapMode::Repeat);
  EXPECT_EQ(hair->GetPixel(1, 0), (Color32{255, 0, 0, 255})) << "source untouched";
  EXPECT_EQ(slot.Get(hair, {.hueShift = {120, 1, 1, 0}}), green) << "same parameters: cached";

  TexturePtr blue = slot.Get(hair, {.hueShift = {240, 1, 1, 0}});
  EXPECT_NE(blue, green);
  EXPECT_EQ(blue->GetPixel(0, 0), (Color32{0, 0, 255, 255}));

  // Editing the source's pixels invalidates the result even with the same parameters.
  hair->SetPixel(0, 0, {0, 255, 0, 255});
  TexturePtr edited = slot.Get(hair, {.hueShift = {240, 1, 1, 0}});
  EXPECT_NE(edited, blue);
  EXPECT_EQ(edited->GetPixel(0, 0), (Color32{255, 0, 0, 255}));

  // Another texture with the same parameters is another key.
  TexturePtr other = Texture::Create({.width = 1, .height = 1, .fill = {255, 0, 0, 255}});
  EXPECT_EQ(slot.Get(other, {.hueShift = {240, 1, 1, 0}})->Width(), 1);
  EXPECT_EQ(slot.Get(nullptr, {.hueShift = {240, 1, 1, 0}}), nullptr);
}

TEST(TransformedTexture, TintMultipliesAfterTheHueShift) {
  TexturePtr t = Texture::Create({.width = 1, .height = 1, .fill = {255, 0, 0, 200}});
  TransformedTexture slot;
  TexturePtr out = slot.Get(t, {.tint = {0.5f, 1, 1, 0.5f}, .hueShift = {60, 1, 1, 0}});
  EXPECT_EQ(out->GetPixel(0, 0), (Color32{128, 255, 0, 100}));
}

}  // namespace
}  // namespace fh
