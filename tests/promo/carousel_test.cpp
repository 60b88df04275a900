#include "promo/carousel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "parents/math_unlocker.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "promo/banner_control.h"
#include "tests/promo/market_fixture.h"

namespace fh::test {
namespace {

using Vantor::Carousel;
using Vantor::Marketplace;

class CarouselTest : public MarketFixture {
 protected:
  void Open() {
    ASSERT_TRUE(Marketplace::IsLoad());
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
    // The page's detail window was seen before, so it does not pop up over the carousel.
    Prefs::SetString("uiBannerView", Marketplace::Version("moss_kitchen").value_or(""));
    ASSERT_TRUE(h->LoadScene("Marketplace"));
    h->StepSeconds(1.0);
    carousel = GameObject::Find("Carousel")->GetComponent<Carousel>();
    ASSERT_NE(carousel, nullptr);
  }
  // The item nearest the centre, and its offset from it.
  std::pair<std::string, float> Centred() {
    std::pair<std::string, float> best{"", 1e9f};
    for (auto& item : carousel->_movedObjs) {
      const float d = item->transform().position().x - carousel->transform().position().x;
      if (std::abs(d) < std::abs(best.second)) best = {item->name(), d};
    }
    return best;
  }
  // The banners from left to right; the strip repeats the big banners in catalogue order.
  std::vector<std::string> Order() {
    std::vector<std::pair<float, std::string>> items;
    for (auto& item : carousel->_movedObjs)
      items.emplace_back(item->transform().position().x,
                         item->GetComponent<Vantor::BannerControl>()->banner->Id);
    std::sort(items.begin(), items.end());
    std::vector<std::string> ids;
    for (auto& [x, id] : items) ids.push_back(id);
    return ids;
  }
  void ExpectCyclicOrder() {
    const auto ids = Order();
    const auto& big = *Marketplace::BigBanners();
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
      size_t k = 0;
      while (k < big.size() && big[k].Id != ids[i]) ++k;
      ASSERT_LT(k, big.size());
      EXPECT_EQ(ids[i + 1], big[(k + 1) % big.size()].Id) << "after " << ids[i] << " at " << i;
    }
  }
  float X(const std::string& name) {
    return GameObject::Find(("Carousel/" + name).c_str())->transform().position().x;
  }
  void Play(const std::string& script) {
    auto parsed = ParseInputScript(script, "test");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    Input::Current().Play(std::move(parsed.script), Time::frameCount);
    h->StepSeconds(1.5);
  }
  Carousel* carousel = nullptr;
};

TEST_F(CarouselTest, ThreeBigBannersMakeNineItemsAndSwipesBringTheNeighbourIn) {
  StartOnline();
  Open();
  ASSERT_EQ(carousel->_movedObjs.size(), 9u);
  const auto [first, offset] = Centred();
  EXPECT_NEAR(offset, 0, 1e-3);
  // The neighbour on the right, about one item further.
  std::string right;
  float nearest = 1e9f;
  for (auto& item : carousel->_movedObjs) {
    const float d = item->transform().position().x - X(first);
    if (d > 0.1f && d < nearest) nearest = d, right = item->name();
  }
  ASSERT_FALSE(right.empty());

  ExpectCyclicOrder();
  // A finger moving left by 4 units (400 px at this camera) brings the right neighbour to the centre.
  Play("frame 0 drag 0 700 529 300 529 10");
  ExpectCyclicOrder();
  EXPECT_EQ(Centred().first, right);
  EXPECT_NEAR(Centred().second, 0, 1e-3);

  // A small drag (0.3 units) puts the same item back in the centre.
  Play("frame 0 drag 0 500 529 470 529 6");
  EXPECT_EQ(Centred().first, right);
  EXPECT_NEAR(Centred().second, 0, 1e-3);

  // Back and forth, 3 units each way: a small drag in total, whatever the distance travelled.
  Play("frame 0 down 0 500 529\nframe 5 move 0 200 529\nframe 10 move 0 500 529\nframe 11 up 0");
  EXPECT_EQ(Centred().first, right);
}

TEST_F(CarouselTest, ItemsThatLeaveOneEndComeInAtTheOther) {
  StartOnline();
  Open();
  const float left = carousel->_leftEdge, rightEdge = carousel->_rightEdge;
  // Many swipes to the left: the strip never runs out, and every item stays within the ends.
  for (int i = 0; i < 12; ++i) Play("frame 0 drag 0 700 529 300 529 10");
  for (auto& item : carousel->_movedObjs) {
    EXPECT_GE(item->transform().position().x, left - 5.1f) << item->name();
    EXPECT_LE(item->transform().position().x, rightEdge + 5.1f) << item->name();
  }
  EXPECT_NEAR(Centred().second, 0, 1e-3);
}

TEST_F(CarouselTest, ATapOnAnItemAsksTheGateFirst) {
  StartOnline();
  Open();
  Play("frame 0 tap 512 529");
  EXPECT_TRUE(Vantor::MathUnlocker::Sender().IsValue("MarketplaceBanner"));
}

TEST(CarouselText, ALongTitleEndsInThreeDotsAndFits) {
  Harness h;
  GameObject* go = GameObject::Create("Title");
  auto* text = go->AddComponent<TextMesh>();
  text->text = "A very long title for a banner that will never fit in its box";
  Carousel::CutText(*text, 2.0f);
  EXPECT_TRUE(text->text.ends_with("..."));
  const std::string cut = text->text.substr(0, text->text.size() - 3);
  text->text = cut;
  EXPECT_LE(text->RenderedWidth(), 2.0f);
}

}  // namespace
}  // namespace fh::test
