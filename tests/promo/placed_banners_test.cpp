// The catalogue's smaller places in the shipped scenes, against the stand-in server: the rating
// prompt on entering the play scenes, the banners of the main screen and of the catalogue page.
// Every link they open leaves after a gate pass of its own.
#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "parents/math_unlocker.h"
#include "parents/rate_us_view.h"
#include "platform/anim/animator_component.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/scene_system.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "promo/banner_viewer.h"
#include "promo/marketplace.h"
#include "scenes/scene_switches.h"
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
    Application::SetUrlLauncher([this](const std::string& url) {
      opened.push_back({url, passes});
      return true;
    });
    auto errors = h->LoadSceneText(
        R"({"objects": [{"name": "ParentalGate", "template": "Templates/ParentalGate"}]})", "Splash");
    ASSERT_TRUE(errors.empty()) << errors.front();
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
    const Vec3 p = Camera::main()->WorldToScreenPoint(world);
    TapScreen({p.x, p.y});
  }
  // A tap on the middle of a screen-space widget.
  void TapWidget(const char* path) {
    GameObject* go = GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    auto place = PlaceOnScreen(*go);
    ASSERT_TRUE(place) << path;
    const auto c = place->Corners();
    TapScreen((c[0] + c[2]) * 0.5f);
  }
  void TapScreen(Vec2 p) {
    h->StepSeconds(0.35);  // a closed gate gives touches back after 0.3 s
    auto parsed = ParseInputScript("frame 0 tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    ASSERT_TRUE(parsed.ok());
    Input::Current().Play(parsed.script, Time::frameCount);
    h->Step(3);
  }
  // Counted before answering: the link opens within the gate's completion.
  void PassGate() {
    ASSERT_TRUE(MathUnlocker::IsShow());
    ++passes;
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

// The catalogue page: its backdrop, the detail window that pops up once per picture, the corner
// mini banner that shows it again, the button banner and the swaying mini banner with its link
// window. Each picture opens its app's page, and each after a gate pass of its own.
TEST_F(PlacedBanners, TheCataloguePageShowsItsBannersAndEachLinkAsksTheGate) {
  ASSERT_TRUE(Marketplace::UseBackground());
  Enter("Marketplace");
  auto* backdrop = GameObject::Find("CatalogueBackdrop")->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(backdrop->sprite);
  EXPECT_NEAR(backdrop->sprite->WorldSize().y, 6, 1e-3);  // the picture's height fills 6 units

  // The detail window of "moss_kitchen" pops up on a first visit; closed, it stays shut.
  ASSERT_TRUE(GameObject::Find("BannerWindows/DetailWindow/Window"));
  TapWidget("BannerWindows/DetailWindow/Window/Close");
  EXPECT_FALSE(GameObject::Find("BannerWindows/DetailWindow/Window"));
  EXPECT_EQ(Prefs::GetString("uiBannerView"), Marketplace::Version("moss_kitchen").value());
  Enter("Marketplace");
  EXPECT_FALSE(GameObject::Find("BannerWindows/DetailWindow/Window"));

  // The corner's mini banner shows the window again; its picture opens through the gate.
  auto* mini = GameObject::Find("BannerWindows/Corner/Mini")->GetComponent<Image>();
  ASSERT_TRUE(mini->sprite);
  EXPECT_TRUE(mini->enabled());  // shown once its picture is there, never as a blank square
  TapWidget("BannerWindows/Corner/Mini");
  ASSERT_TRUE(GameObject::Find("BannerWindows/DetailWindow/Window"));
  TapWidget("BannerWindows/DetailWindow/Window/Picture");
  PassGate();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.back().url, "https://apps.corvello.example/moss-kitchen/app?store=google");
  TapWidget("BannerWindows/DetailWindow/Window/Close");

  // The button banner shows the catalogue's button; a touch opens its app through the gate.
  auto* button = GameObject::Find("BannerButton/Picture")->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(button->sprite);
  TapAt(GameObject::Find("BannerButton")->transform().position());
  PassGate();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened.back().url, "https://apps.corvello.example/pebble-bay/app?store=google");

  // The mini banner sways; its touch opens the link window of a big banner, whose picture opens
  // through the gate again (the marketplace locks before each of these links).
  GameObject* swaying = GameObject::Find("MiniBanner");
  EXPECT_TRUE(swaying->GetComponent<MeshRenderer>()->sharedMaterial);
  const float before = swaying->transform().localEulerAngles().z;
  h->StepSeconds(0.5);
  EXPECT_NE(swaying->transform().localEulerAngles().z, before);
  TapAt(swaying->transform().position());
  ASSERT_TRUE(GameObject::Find("BannerWindows/LinkWindow/Window"));
  EXPECT_TRUE(GameObject::Find("BannerWindows/LinkWindow/Window/Picture")->GetComponent<Image>()->sprite);
  TapWidget("BannerWindows/LinkWindow/Window/Picture");
  EXPECT_EQ(opened.size(), 2u);
  PassGate();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_TRUE(opened.back().url.starts_with("https://apps.corvello.example/")) << opened.back().url;
}

// The corner banner hangs from its top edge: still until its picture arrives, then a hello swing
// that settles into a slow sway. On a later visit in the same run it sways from the start.
TEST_F(PlacedBanners, TheCornerBannerSwingsInWhenItsPictureArrivesAndSwaysOnLaterVisits) {
  BannerMotion::_wasStarted = false;
  ASSERT_TRUE(h->LoadScene("Marketplace"));
  GameObject* mini = GameObject::Find("BannerWindows/Corner/Mini");
  ASSERT_NE(mini, nullptr);
  auto* animator = mini->GetComponent<AnimatorComponent>();
  ASSERT_NE(animator, nullptr);
  h->StepSeconds(0.3);
  ASSERT_TRUE(mini->GetComponent<Image>()->enabled()) << "the picture is there";
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hello"));
  float widest = 0;
  for (int i = 0; i < 20; ++i) {
    h->StepSeconds(0.05);
    float z = mini->transform().localEulerAngles().z;
    if (z > 180) z -= 360;
    widest = std::max(widest, std::abs(z));
  }
  EXPECT_GT(widest, 5) << "a swing you can see";
  h->StepSeconds(1.0);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Sway"));

  Enter("Forest");
  ASSERT_TRUE(h->LoadScene("Marketplace"));
  h->Step(1);
  animator = GameObject::Find("BannerWindows/Corner/Mini")->GetComponent<AnimatorComponent>();
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Still"));
  BannerMotion::_wasStarted = false;
}

}  // namespace
}  // namespace fh::test
