// The parents' area in the languages whose words run longest or have no spaces to break at: each
// button's label stays on its button (it wraps and shrinks to fit), and English keeps its size.
#include <gtest/gtest.h>

#include "localization/localization.h"
#include "platform/physics/box_collider.h"
#include "platform/render/text_mesh.h"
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

INSTANTIATE_TEST_SUITE_P(Languages, LabelsFit,
                         ::testing::Values("English", "Russian", "German", "Japanese", "Thai"));

}  // namespace
}  // namespace fh::test
