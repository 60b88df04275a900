#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "app/register_all_types.h"
#include "framework/settings/reduced_motion.h"
#include "framework/tracking/event_tracker.h"
#include "localization/localization.h"
#include "parents/family_settings.h"
#include "parents/family_settings_panel.h"
#include "parents/for_parents_controller.h"
#include "parents/gated_link.h"
#include "parents/math_unlocker.h"
#include "parents/rate_us.h"
#include "parents/rate_us_view.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scrollable_area.h"
#include "platform/ui/text.h"
#include "tests/parents/parents_data_fixture.h"
#include "tests/support/recorded_events.h"

namespace fh::test {
namespace {

using Vantor::ForParentsController;
using Vantor::MathUnlocker;

// An object by its path from a root, active or not.
GameObject* Obj(std::string_view path) {
  // "A/B/C" looks up the root "A" and then "B/C" below it. Without a slash the whole path is the
  // root's name, since substr accepts npos as a length.
  const std::size_t slash = path.find('/');
  GameObject* root = GameObject::Find(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->transform().Find(path.substr(slash + 1));
  return t ? &t->gameObject() : nullptr;
}

using Events = test::RecordedEvents;

// The parents' screen as shipped, with the shipped gate, over data from the stand-in server. Every
// address handed to the desktop is recorded with the number of gate passes seen before it.
class ParentsScreen : public ParentsDataFixture {
 protected:
  struct Opened {
    std::string url;
    int passesBefore;
  };

  void SetUp() override {
    RegisterAllTypes();  // the shipped scene uses every kind of component
    // The count has to include the current pass by the time the launcher runs: TearDown() expects
    // the first link to carry 1, not 0.
    MathUnlocker::OnComplete().Add([this] { ++passes; });
    // Returning true reports a successful launch, so the code under test goes on as if the desktop
    // had opened the address.
    Application::SetUrlLauncher([this](const std::string& url) {
      opened.push_back({url, passes});
      return true;
    });
    Vantor::EventTracker::Add(events);
    // The gate is created from its template before Open() is called, so it is there when a screen
    // first asks for it.
    auto errors = h.LoadSceneText(
        R"({"objects": [{"name": "ParentalGate", "template": "Templates/ParentalGate"}]})", "Splash");
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  void TearDown() override {
    // Each link left the app right after a gate pass of its own.
    for (std::size_t i = 0; i < opened.size(); ++i)
      EXPECT_EQ(opened[i].passesBefore, int(i) + 1) << opened[i].url;
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    Application::SetUrlLauncher({});
  }

  ForParentsController& Open() {
    // EXPECT is used because a fatal ASSERT returns without a value, which a function returning a
    // reference does not allow.
    EXPECT_TRUE(h.LoadScene("ForParents"));
    // The scene's components get two frames to start and draw before a test looks at them.
    h.Step(2);
    return *FindObjectOfType<ForParentsController>();
  }
  void PassGate() {
    ASSERT_TRUE(MathUnlocker::IsShow());
    for (int i = 0; i < MathUnlocker::CorrectAnswersNeeded(); ++i) {
      // Entry 1 is taken as the right answer in each round. The assertion after the loop fails if
      // the gate did not accept enough of them.
      MathUnlocker::Instance()->Set(MathUnlocker::Instance()->_members[1]);
      MathUnlocker::Instance()->Ok();
    }
    ASSERT_FALSE(MathUnlocker::IsShow());
  }
  /// A finger's tap on the screen point over `world`.
  void TapAt(Vec3 world) {
    h.StepSeconds(0.35);  // a closed gate gives touches back after 0.3 s
    const Vec3 p = Camera::main()->WorldToScreenPoint(world);
    auto parsed = ParseInputScript("frame 0 tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    ASSERT_TRUE(parsed.ok());
    // The script's frame 0 is tied to the current frame count, so the tap plays now however many
    // frames have already run.
    Input::Current().Play(parsed.script, Time::frameCount);
    h.Step(3);
  }
  void TapOn(std::string_view path) { TapAt(Obj(path)->transform().position()); }
  std::string Last() { return opened.empty() ? "" : opened.back().url; }
  std::string Status() {
    return Obj("ScrollableArea/Content/Preloader/Text")->GetComponent<TextMesh>()->text;
  }

  int passes = 0;
  std::vector<Opened> opened;
  std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST_F(ParentsScreen, DrawsTheAppsInAGridAndGrowsThePageByIt) {
  Start();
  auto& screen = Open();
  // Start() ended with the data stored, so the screen can draw within the two frames of Open().
  ASSERT_TRUE(screen._drawed);
  for (int i = 0; i < 5; ++i) {
    GameObject* button = Obj("ScrollableArea/Content/More Games Block/AppButton_" + std::to_string(i));
    ASSERT_NE(button, nullptr) << i;
    // 128-pixel icons at 0.01 world units a pixel, five columns of 8 / 5 in the 8-wide block.
    EXPECT_NEAR(button->transform().localPosition().x, 1.6f * i + 0.64f, 1e-4) << i;
    EXPECT_NEAR(button->transform().localPosition().y, -0.64f, 1e-4) << i;
  }
  // One row adds 1.48 to the base length of 8.2: the icon's 1.28, a gap of 0.1 and a closing
  // margin of 0.1.
  EXPECT_NEAR(GameObject::Find("ScrollableArea")->GetComponent<fh::ScrollableArea>()->ContentLength,
              8.2f + 1.48f, 1e-4);
  EXPECT_TRUE(Obj("ScrollableArea/Content/Under Games Block/RatingStars")->activeSelf());
  EXPECT_FALSE(Obj("ScrollableArea/Content/Preloader")->activeSelf());
}

TEST_F(ParentsScreen, SevenAppsMakeTwoRowsAndAnAppWithoutALinkForTheStoreIsLeftOut) {
  std::string apps;
  for (int i = 0; i < 8; ++i) {
    // The fourth has no link a desktop build can open; the others are numbered by their icon.
    const std::string link = i == 3 ? "short" : "https://apps.corvello.example/app" + std::to_string(i);
    apps += std::string(i ? "," : "") + R"({"image": ")" + server.url("/pictures/icon_pebble_bay.png") +
            R"(", "playMarket": ")" + link + R"("})";
  }
  std::ofstream(server.content() / "apps" / "fernhollow.json")
      << R"({"dataSourceVersion": 8, "apps": [)" << apps << "]}";
  Start();
  auto& screen = Open();
  ASSERT_EQ(screen.Data()->apps.size(), 7u);
  // Index 5 in rows of five is row 1, column 0.
  GameObject* sixth = Obj("ScrollableArea/Content/More Games Block/AppButton_5");
  ASSERT_NE(sixth, nullptr);
  EXPECT_NEAR(sixth->transform().localPosition().x, 0.64f, 1e-4);  // the second row's first column
  // One row down is an icon and a gap, 1.38, so y is -0.64 - 1.38 = -2.02.
  EXPECT_NEAR(sixth->transform().localPosition().y, -0.64f - 1.28f - 0.1f, 1e-4);
  // Eight apps are listed and one is left out, so the buttons end at index 6.
  EXPECT_EQ(Obj("ScrollableArea/Content/More Games Block/AppButton_7"), nullptr);
  // Two rows give 8.2 + 2 * 1.38 + 0.1 = 11.06.
  EXPECT_NEAR(GameObject::Find("ScrollableArea")->GetComponent<fh::ScrollableArea>()->ContentLength,
              8.2f + (1.28f + 0.1f) * 2 + 0.1f, 1e-4);
  screen.ViewApp(3);  // the indices closed up: the fourth drawn app is the fifth listed
  PassGate();
  EXPECT_EQ(Last(), "https://apps.corvello.example/app4");

  // The page scrolls no further than its end.
  auto* area = GameObject::Find("ScrollableArea")->GetComponent<fh::ScrollableArea>();
  // A scroll of 100 is far beyond the page, so the offset stops where the last visible stretch
  // ends; the way back stops at 0.
  area->ScrollBy(100);
  EXPECT_NEAR(area->Offset, area->ContentLength - area->VisibleLength, 1e-4);
  area->ScrollBy(-100);
  EXPECT_EQ(area->Offset, 0);
}

TEST_F(ParentsScreen, SaysWhyNothingIsShownAndDrawsOnceARetrySucceeds) {
  PointAt(Offline());
  Start();
  auto& screen = Open();
  EXPECT_EQ(Status(), "Content was not loaded. Please, connect to the internet.");
  EXPECT_FALSE(Obj("ScrollableArea/Content/Under Games Block/Rate")->activeSelf());
  screen.Rate();
  EXPECT_FALSE(MathUnlocker::IsShow()) << "nothing to rate before the data is drawn";

  PointAt(server.base());
  Run(Vantor::ForParentsHelper::kRetrySeconds + 0.1);
  RunUntil([&] { return screen._drawed; });
  EXPECT_NE(Obj("ScrollableArea/Content/More Games Block/AppButton_4"), nullptr);
}

TEST_F(ParentsScreen, EveryLinkOpensInTheDesktopOnlyAfterTheGate) {
  Start();
  auto& screen = Open();
  struct Case {
    std::function<void()> press;
    std::string url;
    const char* event;
  };
  const Case cases[] = {
      {[&] { screen.ViewApp(1); }, "https://apps.corvello.example/moss-kitchen/app?store=google",
       "Open Application URL: https://apps.corvello.example/moss-kitchen/app?store=google"},
      {[&] { screen.SetRating(5), screen.Rate(); },
       "https://apps.corvello.example/fernhollow/review?store=google", "App Rated"},
      {[&] { screen.SetRating(3), screen.Rate(); }, "", "App Rated"},
      {[&] { screen.Contact(); }, "mailto:support@corvello.example", "Redirect To Contact Page"},
      {[&] { screen.Privacy(); }, "https://www.corvello.example/privacy/", "Redirect To Privacy Page"},
  };
  for (const Case& c : cases) {
    // The count is taken before the press, so the checks can tell apart a link that opens too
    // early, one that opens on the pass and one that does not open.
    const std::size_t before = opened.size();
    c.press();
    EXPECT_EQ(opened.size(), before) << "nothing opens before the gate is passed";
    PassGate();
    ASSERT_EQ(opened.size(), before + 1);
    if (!c.url.empty()) {
      EXPECT_EQ(Last(), c.url);
    }
    EXPECT_TRUE(events->Has(c.event)) << c.event;
  }
  EXPECT_TRUE(opened[2].url.starts_with("mailto:support@corvello.example?subject=Report%20a%20problem&body="))
      << "three stars write to the maker instead";

  // A closed gate opens nothing; a link of another kind is never offered.
  screen.Privacy();
  // Closing the gate drops the pending privacy link, so the total stays at the five from the
  // table.
  MathUnlocker::Instance()->Close();
  EXPECT_EQ(opened.size(), 5u);
  // The refusal comes before the gate: the call returns false and no question is shown.
  EXPECT_FALSE(Vantor::GatedLink::Open("file:///etc/passwd"));
  EXPECT_FALSE(MathUnlocker::IsShow());
}

TEST_F(ParentsScreen, TheFormNeedsTheAgeAndAValidAddressSendsItOnceAndCanForgetIt) {
  Start();
  auto& screen = Open();
  GameObject* form = screen._subscribeForm.get();
  ASSERT_NE(form, nullptr);
  auto* input = form->transform().Find("Form")->gameObject().GetComponent<InputField>();

  screen.Subscribe();
  EXPECT_TRUE(form->activeSelf());
  // The address is valid here and the age unconfirmed; the next attempt turns this round. Each
  // refusal therefore has a single cause, and the form stays open for a correction.
  input->SetText("parent@example.org");
  screen.PostEmail();
  EXPECT_TRUE(events->Has("Subscriber Age Not Confirmed"));
  EXPECT_TRUE(form->activeSelf());

  screen._confirmAge->isOn = true;
  input->SetText("parent@example");
  screen.PostEmail();
  EXPECT_TRUE(events->Has("Subscriber Email Not Valid"));
  EXPECT_TRUE(form->activeSelf());

  input->SetText("parent@example.org");
  screen.PostEmail();
  // The form closes on acceptance, before the server has answered; the stored mark awaited below
  // shows that the request went through.
  EXPECT_FALSE(form->activeSelf());
  EXPECT_TRUE(events->Has("Subscribed"));
  RunUntil([] { return Prefs::GetInt("ForParentsSubscribed") == 1; });
  EXPECT_EQ(server.server().SubscriptionCount("fernhollow"), 1);

  screen.Subscribe();
  EXPECT_FALSE(screen._confirmAge->isOn) << "each opening asks for the age again";
  screen._confirmAge->isOn = true;
  // The already subscribed state is reported as an event of its own and sends nothing, as the
  // request count of 1 confirms after 0.3 s of further frames.
  screen.PostEmail();
  EXPECT_TRUE(events->Has("Subscriber Already Subscribed"));
  Run(0.3);
  EXPECT_EQ(server.server().RequestCount("/subscribe"), 1);

  // Forgetting clears the address, the subscribed mark and the text in the form, so nothing of the
  // address is left on display.
  screen.ForgetEmail();
  EXPECT_FALSE(Prefs::HasKey("ForParentsSubscribeEmail"));
  EXPECT_FALSE(Prefs::HasKey("ForParentsSubscribed"));
  EXPECT_EQ(input->text, "");
}

TEST_F(ParentsScreen, TheRateControlRatesOnlyAfterItsOwnGatePass) {
  Start();
  GameObject* object = GameObject::Create("Rate");
  // The control stands alone here: Open() is not called, so it has to draw from the stored data
  // without the parents' screen.
  auto* rate = object->AddComponent<Vantor::RateUs>();
  h.Step();
  ASSERT_TRUE(rate->_drawed);

  rate->Activate();  // five stars by default
  rate->Activate();  // pressed again while its request is pending: still only the gate
  EXPECT_TRUE(opened.empty());
  PassGate();
  // Two presses and one pass give one link: the second press did not queue another.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(Last(), "https://apps.corvello.example/fernhollow/review?store=google");

  rate->SetStars(1);
  rate->SetStars(1);  // the single star again clears the rating
  EXPECT_EQ(rate->_rating, 0);
  rate->Activate();
  PassGate();
  ASSERT_EQ(opened.size(), 2u);
  // A rating of 0 counts as a low one and leads to the mail link, not to the review page.
  EXPECT_TRUE(Last().starts_with("mailto:"));
}

TEST_F(ParentsScreen, TapsOnTheShippedButtonsActByName) {
  Start();
  auto& screen = Open();
  const std::string stars = "ScrollableArea/Content/Under Games Block/RatingStars/RatingStar_";
  TapOn(stars + "5");
  // Going from five stars down to three also shows that stars 4 and 5 are emptied again, which the
  // loop checks.
  TapOn(stars + "3");
  EXPECT_EQ(screen._rating, 3);
  for (int star = 1; star <= 5; ++star) {
    EXPECT_EQ(Obj(stars + std::to_string(star) + "/Filled")->activeSelf(), star <= 3) << star;
  }
  TapOn("ScrollableArea/Content/Under Games Block/Privacy");
  EXPECT_TRUE(MathUnlocker::IsShow());
  PassGate();
  EXPECT_EQ(Last(), "https://www.corvello.example/privacy/");
}

TEST_F(ParentsScreen, TheRatingViewStoresARatingOnlyOnceItPassedTheGate) {
  Start();
  Open();
  Obj("ScrollableArea")->SetActive(false);  // only the view's stars under the finger
  // The view takes its address from this function; no trailing store parameter is added to it, as
  // the later comparison shows.
  Vantor::RateUsView::SetRatingUrlSource(
      [] { return std::string("https://apps.corvello.example/fernhollow/review"); });
  GameObject* view = GameObject::Create("Rating View");
  // The object stays inactive while it is put together, so the view starts only once its five
  // stars are in the list.
  view->SetActive(false);
  auto* rating = view->AddComponent<Vantor::RateUsView>();
  for (int i = 0; i < 5; ++i) {
    GameObject* star = GameObject::Create("Star" + std::to_string(i + 1));
    star->transform().SetParent(&view->transform());
    // The stars sit at x = -2, -1, 0, 1 and 2. Their colliders are 0.8 wide, which leaves a gap of
    // 0.2, so a tap on a centre hits one star only.
    star->transform().setPosition({-2.0f + i, -3.0f, 0});
    star->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 1};
    GameObject::Create("Filled")->transform().SetParent(&star->transform());
    rating->_stars.push_back(star);
  }
  view->SetActive(true);
  h.Step();

  TapAt({0, -3, 0});  // the third star
  // The tap changes the view's own number at once, while the preference waits for the gate.
  EXPECT_EQ(rating->rate, 3);
  EXPECT_FALSE(Prefs::HasKey("RateUs"));
  MathUnlocker::Instance()->Close();  // nothing stored or opened without a pass
  EXPECT_FALSE(Prefs::HasKey("RateUs"));
  EXPECT_TRUE(opened.empty());

  // The same star is tapped again, which shows that a closed gate does not block a later attempt.
  TapAt({0, -3, 0});
  PassGate();
  EXPECT_EQ(Prefs::GetInt("RateUs"), 3);
  EXPECT_TRUE(Last().starts_with("mailto:"));
  TapAt({1, -3, 0});  // four stars: the catalogue's rating page
  PassGate();
  EXPECT_EQ(Prefs::GetInt("RateUs"), 4);
  EXPECT_EQ(Last(), "https://apps.corvello.example/fernhollow/review");
  EXPECT_TRUE(events->Has("App Rated 4 https://apps.corvello.example/fernhollow/review"));
  EXPECT_TRUE(Vantor::RateUsView::IsRated());
  // The source is static and would outlive this test, so it is cleared for the ones that follow.
  Vantor::RateUsView::SetRatingUrlSource({});
}

}  // namespace
}  // namespace fh::test

namespace fh::test {
namespace {

using Vantor::FamilySettings;
using Vantor::FamilySettingsPanel;

// A finger's tap on the settings form, at a point given in its canvas units from the middle of
// the screen, as the form's buttons are placed.
void TapCanvas(Harness& h, float x, float y) {
  h.StepSeconds(0.35);  // taps of a person, not one long gesture
  const IntSize screen = Renderer::Current().screenSize();
  const float scale = FindObjectOfType<FamilySettingsPanel>()->_form->GetComponent<Canvas>()->scaleFactor();
  // Screen points of touches have y up from the bottom edge.
  const float px = float(screen.width) / 2 + x * scale, py = float(screen.height) / 2 + y * scale;
  auto parsed = ParseInputScript("frame 0 tap " + std::to_string(px) + " " + std::to_string(py));
  ASSERT_TRUE(parsed.ok());
  Input::Current().Play(parsed.script, Time::frameCount);
  h.Step(3);
}

std::string Label(std::string_view path) { return Obj(path)->GetComponent<fh::Text>()->text; }

TEST_F(ParentsScreen, TheSettingsFormChangesStoresAndAppliesTheParentsChoices) {
  // The device language is fixed so that the labels below do not depend on the machine. Start() is
  // not needed, since the form works without downloaded data.
  Application::SetSystemLanguage("English");
  Open();
  GameObject* form = FindObjectOfType<FamilySettingsPanel>()->_form.get();
  ASSERT_TRUE(form && !form->activeSelf());
  TapOn("ScrollableArea/Content/Under Games Block/Settings");
  ASSERT_TRUE(form->activeSelf());
  EXPECT_EQ(Label("SettingsForm/Panel/MusicValue"), "100 %");
  EXPECT_EQ(Label("SettingsForm/Panel/Language/Label"), "Device language");

  TapCanvas(h, 40, 100);    // music down
  // This tap must not be saved up beyond full: the two taps down that follow end at 0.8, not 0.9.
  TapCanvas(h, 220, 30);    // sounds up: already full
  TapCanvas(h, 40, 30);     // sounds down
  TapCanvas(h, 40, 30);     // and again
  TapCanvas(h, 130, -40);   // reduced motion
  TapCanvas(h, 130, -180);  // the next language: the first of the table
  // The stored value and the audio level are checked separately, since a change has to be kept for
  // the next start and also be heard now.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(FamilySettings::kMusicVolumeKey), 0.9f);
  EXPECT_FLOAT_EQ(Audio::Current().MusicVolume(), 0.9f);
  EXPECT_FLOAT_EQ(Audio::Current().SoundVolume(), 0.8f);
  EXPECT_EQ(Prefs::GetInt(FamilySettings::kReducedMotionKey), 1);
  EXPECT_TRUE(Vantor::ReducedMotion::Enabled());
  EXPECT_EQ(Prefs::GetString(FamilySettings::kLanguageKey), "German");
  EXPECT_EQ(Localization::Current(), "German");
  EXPECT_EQ(Label("SettingsForm/Panel/SoundValue"), "80 %");
  EXPECT_EQ(Label("SettingsForm/Panel/ReducedMotion/Label"), "An");
  EXPECT_EQ(Label("SettingsForm/Panel/Language/Label"), "Deutsch");
  EXPECT_EQ(Label("SettingsForm/Panel/MusicLabel"), "Musik") << "the form follows the new language";

  // The page behind the open form does not act: no link leaves through the gate.
  TapOn("ScrollableArea/Content/Under Games Block/Contact");
  EXPECT_FALSE(MathUnlocker::IsShow());
  TapCanvas(h, 292, 212);  // close
  EXPECT_FALSE(form->activeSelf());
  // Reduced motion and the system language are global, so both are put back for later tests.
  Vantor::ReducedMotion::Set(false);
  Application::SetSystemLanguage({});
}

// The settings form's own rating row: the stars the parent picks, and the rate button that asks
// the gate before anything opens.
TEST_F(ParentsScreen, TheSettingsFormRatesTheAppAfterTheGate) {
  Start();
  Open();
  TapOn("ScrollableArea/Content/Under Games Block/Settings");
  auto star = [](int n) {
    return Obj("SettingsForm/Panel/Rating/Star" + std::to_string(n) + "/Filled")->GetComponent<Image>();
  };
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(star(n)->color.a, 0) << "no star chosen yet: " << n;

  // Two stars: the problem-report mail, after the gate.
  TapCanvas(h, -225 + 46, -244);
  EXPECT_EQ(star(2)->color.a, 1);
  EXPECT_EQ(star(3)->color.a, 0);
  TapCanvas(h, 130, -244);
  EXPECT_TRUE(opened.empty());
  PassGate();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(Last().starts_with("mailto:support@corvello.example?subject=Report%20a%20problem")) << Last();
  EXPECT_TRUE(events->Has("App Rated"));

  // Five stars: the store's rating page, after a gate pass of its own.
  TapCanvas(h, -225 + 4 * 46, -244);
  EXPECT_EQ(star(5)->color.a, 1);
  TapCanvas(h, 130, -244);
  EXPECT_EQ(opened.size(), 1u);
  PassGate();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(Last(), "https://apps.corvello.example/fernhollow/review?store=google");

  // Closing the gate without an answer opens nothing.
  TapCanvas(h, 130, -244);
  ASSERT_TRUE(MathUnlocker::IsShow());
  MathUnlocker::Instance()->Close();
  h.StepSeconds(0.5);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(ParentsScreen, AStartAppliesTheStoredSettingsAndMendsBadOnes) {
  Application::SetSystemLanguage("French");
  struct Case {
    float stored;
    float applied;
  } volumes[] = {{0.3f, 0.3f}, {-2, 0}, {7, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
  // Values outside 0 to 1 are pulled to the nearer end: -2 gives 0 and 7 gives 1. NaN has no
  // nearer end and becomes full volume.
  for (const Case& c : volumes) {
    // The preferences are written directly, past the setters, as a damaged store would present
    // them to Apply().
    Prefs::SetFloat(FamilySettings::kMusicVolumeKey, c.stored);
    Prefs::SetFloat(FamilySettings::kSoundVolumeKey, c.stored);
    Prefs::SetInt(FamilySettings::kReducedMotionKey, 1);
    Prefs::SetString(FamilySettings::kLanguageKey, "Klingon");  // not one of the fourteen
    FamilySettings::Apply();
    EXPECT_FLOAT_EQ(Audio::Current().MusicVolume(), c.applied) << c.stored;
    EXPECT_FLOAT_EQ(Audio::Current().SoundVolume(), c.applied) << c.stored;
    EXPECT_FLOAT_EQ(ParticleSystem::EmissionScale(), Vantor::ReducedMotion::kParticleShare);
    EXPECT_EQ(Localization::Current(), "French") << "the device's language";
  }
  // The name is checked against the known languages before anything is written, so the earlier
  // text stays in the store.
  EXPECT_FALSE(FamilySettings::SetLanguage("../English"));
  EXPECT_EQ(Prefs::GetString(FamilySettings::kLanguageKey), "Klingon") << "a refused name is not stored";
  // The cycle of the language button: the device's, then the table, then the device's again.
  EXPECT_EQ(FamilySettingsPanel::LanguageAfter(""), "German");
  EXPECT_EQ(FamilySettingsPanel::LanguageAfter("Arabic"), "");
  FamilySettings::SetMotionReduced(false);
  // Turning the setting off takes effect without another Apply(), and particles return to their
  // full share.
  EXPECT_FLOAT_EQ(ParticleSystem::EmissionScale(), 1.0f);
  Application::SetSystemLanguage({});
}

}  // namespace
}  // namespace fh::test
