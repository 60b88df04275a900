// The parents' area in the languages whose words run longest or have no spaces to break at: each
// button's label stays on its button (it wraps and shrinks to fit), and English keeps its size.
// And its page, scrolled, never slides over the fixed title.
#include <gtest/gtest.h>

#include "localization/localization.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollable_area.h"
#include "platform/ui/text.h"
#include "tests/scenes/shipped_scene.h"

namespace fh::test {
namespace {

class LabelsFit : public ShippedScene, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override { Localization::SetCurrent("English"); }
};

constexpr const char* kButtons[] = {"ScrollableArea/Content/Under Games Block/Rate",
                                    "ScrollableArea/Content/Under Games Block/Subscribe",
                                    "ScrollableArea/Content/Under Games Block/Contact",
                                    "ScrollableArea/Content/Under Games Block/Privacy",
                                    "ScrollableArea/Content/Under Games Block/Settings",
                                    "ScrollableArea/Content/Under Games Block/ForgetEmail",
                                    "MoreGames"};

TEST_P(LabelsFit, EveryButtonLabelStaysOnItsButton) {
  Localization::SetCurrent(GetParam());
  Open("ForParents");
  int checked = 0;
  for (const char* button : kButtons) {
    const Bounds face = At(button).GetComponent<BoxCollider>()->bounds();
    const auto* label = At((std::string(button) + "/Label").c_str()).GetComponent<TextMesh>();
    ASSERT_TRUE(label) << button;
    if (label->text.empty()) continue;  // the rating's button reads only once a star is chosen
    ++checked;
    const Bounds text = label->bounds();
    EXPECT_TRUE(text.min().x >= face.min().x && text.max().x <= face.max().x &&
                text.min().y >= face.min().y && text.max().y <= face.max().y)
        << GetParam() << ": \"" << label->text << "\" (" << text.size().x << " x " << text.size().y
        << ") runs off " << button << " (" << face.size().x << " x " << face.size().y << ")";
    if (std::string(GetParam()) == "English") {
      EXPECT_EQ(label->DrawnFontSize(), label->fontSize) << button;
    }
  }
  EXPECT_GE(checked, 5);
}

TEST_F(LabelsFit, TheScrolledPageIsCutUnderTheFixedTitle) {
  Open("ForParents");
  At("ScrollableArea").GetComponent<ScrollableArea>()->ScrollBy(0.6f);
  h.Step(2);
  const auto title = PlaceOnScreen(At("Canvas/Title"));
  ASSERT_TRUE(title);
  // The title's line is centred in its box: its ink ends about 0.6 of its size below the middle.
  float low = 1e9f, high = -1e9f;
  for (Vec2 p : title->Corners()) low = std::min(low, p.y), high = std::max(high, p.y);
  const float size = float(At("Canvas/Title").GetComponent<Text>()->fontSize) * title->scale;
  const float titleBottom = (low + high) / 2 - 0.6f * size;
  const float titleBottomWorld = Camera::main()->ScreenToWorldPoint({0, titleBottom, 10}).y;
  int clipped = 0;
  for (RenderComponent* r : At("ScrollableArea/Content").GetComponentsInChildren<RenderComponent>()) {
    ASSERT_TRUE(r->worldClip) << r->name();
    EXPECT_LE(r->worldClip->y + r->worldClip->height, titleBottomWorld + 0.01f) << r->name();
    ++clipped;
  }
  EXPECT_GT(clipped, 5);
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelsFit,
                         ::testing::Values("English", "Russian", "German", "Japanese", "Thai"));

}  // namespace
}  // namespace fh::test
