#include <gtest/gtest.h>

#include "parents/math_unlocker.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollable_area.h"
#include "promo/advertisement.h"
#include "promo/banner_viewer.h"
#include "promo/banner_windows.h"
#include "promo/market_categories.h"
#include "promo/marketplace.h"
#include "tests/promo/market_fixture.h"

namespace fh::test {
namespace {

using Vantor::Marketplace;

class PromoViews : public MarketFixture {
 protected:
  void SetUp() override {
    StartOnline();
    ASSERT_TRUE(Marketplace::IsLoad());
    // Set before the tests load their scenes, so that layout has a 1024 x 768 screen to work with
    // and no window is needed.
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
  }
};

TEST(MarketCategoriesColumns, FollowTheScreenWidth) {
  // Declared before the component so that it is set up first and destroyed last; the component
  // here belongs to no game object.
  Harness h;
  Vantor::MarketCategories c;
  struct Case {
    float width;
    int columns;
  } cases[] = {{10, 6}, {10.24f, 6}, {5, 3}, {0.5f, 1}, {13.65f, 8}};
  for (const Case& k : cases) EXPECT_EQ(c.Columns(k.width), k.columns) << k.width;
}

TEST_F(PromoViews, CategoryPagesShowOnlyGeneralAndOtherCategoriesInRows) {
  ASSERT_TRUE(h->LoadScene("Marketplace"));
  h->StepSeconds(0.5);
  EXPECT_NE(GameObject::Find("Pages/Content/Banner_general_games_star_lanterns"), nullptr);
  EXPECT_NE(GameObject::Find("Pages/Content/Banner_other_apps_burrow_band"), nullptr);
  // The first row's icons sit side by side, each a whole icon and a gap apart.
  const float x0 =
      GameObject::Find("Pages/Content/Banner_general_games_star_lanterns")->transform().localPosition().x;
  const float x1 =
      GameObject::Find("Pages/Content/Banner_general_games_cloud_garden")->transform().localPosition().x;
  auto* c = GameObject::Find("Pages/Content")->GetComponent<Vantor::MarketCategories>();
  EXPECT_NEAR(x1 - x0, c->_txSize + c->_spacing, 1e-4);
  auto* page = GameObject::Find("Pages")->GetComponent<fh::ScrollableArea>();
  // Longer than two icon heights, so the rows really stack and the page has something to scroll.
  EXPECT_GT(page->ContentLength, 2 * c->_txSize);
}

// A scene-entry rating prompt every BannerShowPeriod (5) entries of scenes already seen.
TEST_F(PromoViews, TheRatingPromptComesEveryPeriodOfRepeatedEntries) {
  int prompts = 0;
  // Running totals: entry 1 only registers the scene, entry 2 prompts, and entry 7, five later,
  // prompts again.
  const std::vector<int> expected{0, 1, 1, 1, 1, 1, 2, 2};  // after entries 1 .. 8 of one scene
  for (size_t entry = 0; entry < expected.size(); ++entry) {
    h->LoadSceneText(R"({"objects": []})", "Meadow");
    Vantor::BannerViewer::UpdateScene();
    // Emptied on each entry, otherwise an earlier prompt's message would be counted again.
    h->ClearLog();
    GameObject::Create("Viewer")->AddComponent<Vantor::BannerViewer>();
    // The bare viewer has no rating view to show, so its complaint in the log marks the moment a
    // prompt was due.
    prompts += h->LogContains("RatingView is null: Meadow") ? 1 : 0;
    EXPECT_EQ(prompts, expected[entry]) << "entry " << entry + 1;
  }
  // Once the app is rated, nothing opens again.
  Prefs::SetInt("RateUs", 5);
  // Entries 9 to 14 of the scene: the next prompt would fall on entry 12, so six entries are
  // enough to catch it.
  for (int i = 0; i < 6; ++i) {
    h->LoadSceneText(R"({"objects": []})", "Meadow");
    Vantor::BannerViewer::UpdateScene();
    h->ClearLog();
    GameObject::Create("Viewer")->AddComponent<Vantor::BannerViewer>();
    EXPECT_FALSE(h->LogContains("RatingView is null"));
  }
}

TEST_F(PromoViews, TheDetailWindowPopsUpOncePerPicture) {
  // Reloads the scene with the window inactive, so a window found active was opened by the view
  // during this visit.
  const auto open = [&] {
    h->LoadSceneText(R"({"objects": [{"name": "View", "components": [{"type": "UIBannerView",
        "Actor": "View/Window", "_bannerId": "moss_kitchen"}], "children": [{"name": "Window", "active": false}]}]})",
                     "Parents");
    h->StepSeconds(0.3);
    // Looked up through the parent's transform, since GameObject::Find passes over inactive
    // objects and the window may be shut.
    return GameObject::Find("View")->transform().Find("Window")->gameObject().activeSelf();
  };
  EXPECT_TRUE(open()) << "a picture not seen before";
  GameObject::Find("View")->GetComponent<Vantor::UIBannerView>()->Close();
  // Closing stores the picture's version, and that is what keeps the window shut on the next
  // visit.
  EXPECT_EQ(Prefs::GetString("uiBannerView"), Marketplace::Version("moss_kitchen").value());
  EXPECT_FALSE(open()) << "the same picture again";
  Prefs::SetString("uiBannerView", "an older tag");
  EXPECT_TRUE(open()) << "a new picture";
}

TEST_F(PromoViews, TheCornerAdvertisementShowsItsPictureAndOpensOnlyAfterTheGate) {
  Application::SetUrlLauncher({});
  // Links are counted from here, so ones already in the list don't matter.
  const size_t opened0 = Application::OpenedUrls().size();
  auto errors = h->LoadSceneText(R"({"objects": [
    {"name": "Gate", "components": [{"type": "MathUnlocker", "Actor": "Gate/Window", "StartText": "Gate/Window/Start",
      "PuzzleText": "Gate/Window/Puzzle", "AnswerText": "Gate/Window/Answer"}],
     "children": [{"name": "Window", "active": false, "children": [
       {"name": "Start", "components": [{"type": "Text"}]}, {"name": "Puzzle", "components": [{"type": "Text"}]},
       {"name": "Answer", "components": [{"type": "Text"}]}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [{"name": "Adv", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Ads", "components": [{"type": "Advertisement", "_image": "Canvas/Corner/Adv"}]}]}]})",
                                 "Parents");
  ASSERT_TRUE(errors.empty()) << errors.front();
  // The picture's object starts inactive, so finding it at all means it has been shown.
  ASSERT_TRUE(RunUntil([] { return GameObject::Find("Canvas/Corner/Adv") != nullptr; }, 600));
  GameObject* adv = GameObject::Find("Canvas/Corner/Adv");
  auto* rect = adv->GetComponent<RectTransform>();
  // The 300 x 150 picture at a third of its size, 3 and 6 units in from the top right corner.
  EXPECT_NEAR(rect->sizeDelta.x, 99, 1e-3);
  // The scale is 0.33, not an exact third: 300 gives 99 and 150 gives 49.5.
  EXPECT_NEAR(rect->sizeDelta.y, 49.5, 1e-3);
  const Rect parent = GameObject::Find("Canvas/Corner")->GetComponent<RectTransform>()->rect();
  // Measured to the picture's centre: 99 / 2 + 3 = 52.5 across, and 49.5 / 2 + 6 = 30.75 down.
  EXPECT_NEAR(parent.width - rect->anchoredPosition.x, 52.5, 1e-3);
  EXPECT_NEAR(parent.height - rect->anchoredPosition.y, 30.75, 1e-3);

  auto* ads = GameObject::Find("Canvas/Ads")->GetComponent<Vantor::Advertisement>();
  ads->Open();
  ads->Open();  // twice before answering: still one pending request
  EXPECT_EQ(Application::OpenedUrls().size(), opened0);
  // One right answer a round; the limit of 5 makes a gate that stays open fail the test below
  // instead of hanging it.
  for (int i = 0; i < 5 && Vantor::MathUnlocker::IsShow(); ++i) {
    Vantor::MathUnlocker& gate = *Vantor::MathUnlocker::Instance();
    gate.Set(gate._members[1]);
    gate.Ok();
    h->Step();
  }
  // Exactly one link, although Open was called twice.
  ASSERT_EQ(Application::OpenedUrls().size(), opened0 + 1);
  EXPECT_EQ(Application::OpenedUrls().back(), "https://apps.corvello.example/pebble-bay/app?store=web");
}

}  // namespace
}  // namespace fh::test
