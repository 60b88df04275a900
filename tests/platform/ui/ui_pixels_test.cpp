#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/texture.h"
#include "tests/platform/ui/ui_fixture.h"

namespace fh::test {
namespace {

class UiPixels : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Resources::AddRoot(h.dataDir() / "res");
  }
  // A 40x20 picture, red on the left half and blue on the right, as sprite "UiTest/stripe".
  void WriteStripe() {
    std::vector<Color32> px(40 * 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) px[size_t(y * 40 + x)] = x < 20 ? kRed : kBlue;
    std::vector<uint8_t> png = Texture::FromPixels(40, 20, px)->EncodePng();
    const auto file = h.dataDir() / "res" / "UiTest" / "stripe.png";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }
};

TEST_F(UiPixels, ImagesDrawAtTheirAnchoredPlacesInCanvasOrder) {
  WriteStripe();
  // Corner pictures at the top right and top left, the stripe half filled at the bottom left; a
  // canvas of lower sorting order, though later in the file, puts blue under the top-left red.
  Load(R"(
    {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "sizeDelta": [40, 20]}, {"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "TopLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "sizeDelta": [40, 20]}, {"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "sizeDelta": [40, 20]}, {"type": "Image", "sprite": "UiTest/stripe", "imageType": "Filled", "fillAmount": 0.5}]})",
       R"({"name": "Under", "components": [{"type": "Canvas", "sortingOrder": -1}], "children": [
            {"name": "Blue", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
               "sizeDelta": [60, 30]}, {"type": "Image", "color": [0, 0, 1, 1]}]}]})");
  TexturePtr shot = Frame();
  ASSERT_TRUE(shot);
  struct Probe {
    int x, y;
    Color32 expected;
  } probes[] = {
      {180, 10, kRed},  {150, 10, kBack}, {180, 25, kBack},  // top right
      {20, 10, kRed},   {50, 10, kBlue},  {20, 25, kBlue},   // top left over the lower canvas
      {5, 90, kRed},    {15, 90, kRed},   {25, 90, kBack},   // the stripe's left half, cut not squeezed
      {100, 50, kBack},
  };
  for (const Probe& p : probes) EXPECT_EQ(shot->GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;

  // Hidden objects draw nothing.
  GameObject::Find("Canvas/TopRight")->SetActive(false);
  EXPECT_EQ(Frame()->GetPixel(180, 10), kBack);
}

TEST_F(UiPixels, LabelsDrawTheirTextInsideTheirRectangle) {
  Load(R"({"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [100, 30]},
            {"type": "Text", "text": "Hello", "fontSize": 16, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]})");
  TexturePtr shot = Frame();
  int inside = 0, outside = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool lit = shot->GetPixel(x, y).r > 128;
      const bool inRect = x >= 50 && x < 150 && y >= 35 && y < 65;
      (inRect ? inside : outside) += lit;
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace fh::test
