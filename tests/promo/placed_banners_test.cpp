// The catalogue's smaller places in the shipped scenes, against the stand-in server: the rating
// prompt on entering the play scenes, the banners of the main screen and of the catalogue page.
// Every link they open leaves after a gate pass of its own.
#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "parents/math_unlocker.h"
#include "parents/rate_us_view.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/scene_system.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "promo/banner_viewer.h"
#include "promo/marketplace.h"
#include "tests/promo/market_fixture.h"

namespace fh::test {
namespace {

using Vantor::Marketplace;
using Vantor::MathUnlocker;

class PlacedBanners : public MarketFixture {
 protected:
  void SetUp() override {
    StartOnline();
    ASSERT_TRUE(Marketplace::IsLoad());
    RegisterAllTypes();  // the shipped scenes use every kind of component
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
    MathUnlocker::OnComplete().Add([this] { ++passes; });
    Application::SetUrlLauncher([this](const std::string& url) {
      opened.push_back({url, passes});
      return true;
    });
    auto errors = h->LoadSceneText(
        R"({"objects": [{"name": "ParentalGate", "template": "Templates/ParentalGate"}]})", "Splash");
    ASSERT_TRUE(errors.empty()) << errors.front();
    Vantor::BannerViewer::ResetRun();
  }
  void TearDown() override {
    for (std::size_t i = 0; i < opened.size(); ++i)
      EXPECT_EQ(opened[i].passesBefore, int(i) + 1) << opened[i].url;
    Application::SetUrlLauncher({});
  }

  void Enter(const char* scene) {
    ASSERT_TRUE(h->LoadScene(scene)) << scene;
    h->StepSeconds(0.5);
  }
  static GameObject* Prompt() {
    GameObject* viewer = GameObject::Find("RatingViewer");
    Transform* t = viewer ? viewer->transform().Find("RatingPrompt") : nullptr;
    return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
  }
  void TapAt(Vec3 world) {
    h->StepSeconds(0.35);  // a closed gate gives touches back after 0.3 s
    const Vec3 p = Camera::main()->WorldToScreenPoint(world);
    auto parsed = ParseInputScript("frame 0 tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    ASSERT_TRUE(parsed.ok());
    Input::Current().Play(parsed.script, Time::frameCount);
    h->Step(3);
  }
  void PassGate() {
    ASSERT_TRUE(MathUnlocker::IsShow());
    for (int i = 0; i < MathUnlocker::CorrectAnswersNeeded(); ++i) {
      MathUnlocker::Instance()->Set(MathUnlocker::Instance()->_members[1]);
      MathUnlocker::Instance()->Ok();
    }
    ASSERT_FALSE(MathUnlocker::IsShow());
  }

  struct Opened {
    std::string url;
    int passesBefore;
  };
  int passes = 0;
  std::vector<Opened> opened;
};

// The catalogue's period is 5: the first entry of each scene registers it, and the next entry of a
// registered scene brings the prompt; after that, every fifth such entry, until a rating is sent.
TEST_F(PlacedBanners, TheRatingPromptComesOnReEnteringPlayScenesUntilTheAppIsRated) {
  ASSERT_EQ(Marketplace::BannerShowPeriod(), 5);
  Enter("Meadow");
  EXPECT_EQ(Prompt(), nullptr) << "a first entry only registers the scene";
  Enter("Forest");
  EXPECT_EQ(Prompt(), nullptr);
  Enter("Meadow");
  GameObject* prompt = Prompt();
  ASSERT_NE(prompt, nullptr) << h->LogText();

  // The close button hides it and the scene plays on; four entries later it comes again.
  TapAt(prompt->transform().Find("Card/Close")->position());
  EXPECT_EQ(Prompt(), nullptr);
  EXPECT_EQ(GameObject::Find("RatingViewer"), nullptr);  // the viewer closed with it
  for (const char* scene : {"Forest", "Meadow", "Forest", "Meadow"}) {
    Enter(scene);
    EXPECT_EQ(Prompt(), nullptr) << scene;
  }
  Enter("Forest");
  prompt = Prompt();
  ASSERT_NE(prompt, nullptr);

  // A touch beside the stars: the stars bob, nothing is asked.
  TapAt(prompt->transform().position() + Vec3{0, -2.2f, 0});
  EXPECT_FALSE(MathUnlocker::IsShow());
  // Four stars: the gate, then the catalogue's rating page; the rating is kept and the prompt goes.
  TapAt(prompt->transform().Find("Card/Star4")->position());
  EXPECT_FALSE(Prefs::HasKey("RateUs"));
  PassGate();
  h->Step(2);
  EXPECT_EQ(Prefs::GetInt("RateUs"), 4);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.back().url, Marketplace::RatingUrl());
  EXPECT_EQ(Prompt(), nullptr);

  for (int i = 0; i < 6; ++i) {
    Enter(i % 2 ? "Meadow" : "Kitchen");
    EXPECT_EQ(Prompt(), nullptr) << "rated: never again";
  }
}

}  // namespace
}  // namespace fh::test
