// The more-games panel over the parents' data of the stand-in server: which apps become buttons,
// and that only a gate pass opens the link of the button pressed last.
#include "promo/more_games.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "framework/config/build_config_loader.h"
#include "framework/messaging/actuators.h"
#include "framework/tracking/event_tracker.h"
#include "parents/for_parents_helper.h"
#include "parents/gated_link.h"
#include "parents/math_unlocker.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/net/http_client.h"
#include "platform/ui/image.h"
#include "tests/promo/market_fixture.h"
#include "tests/support/recorded_events.h"

namespace fh::test {
namespace {

using Vantor::MathUnlocker;
using Vantor::MoreGames;

// Two panels with the shipped button template: "All" with the default maximum (0 means 12), and
// "Few" with 3. Each holds a placeholder that drawing removes.
constexpr const char* kPanels = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "All", "components": [{"type": "RectTransform"},
        {"type": "MoreGames", "_root": "Canvas/All/Apps", "_title": "Canvas/All/Title",
         "_appButtonPrefab": "Templates/MoreGamesButton", "_max": 0}],
      "children": [{"name": "Title", "components": [{"type": "RectTransform"}]},
                   {"name": "Apps", "components": [{"type": "RectTransform"}],
                    "children": [{"name": "Placeholder", "components": [{"type": "RectTransform"}]}]}]},
    {"name": "Few", "components": [{"type": "RectTransform"},
        {"type": "MoreGames", "_root": "Canvas/Few/Apps", "_title": "Canvas/Few/Title",
         "_appButtonPrefab": "Templates/MoreGamesButton", "_max": 3}],
      "children": [{"name": "Title", "components": [{"type": "RectTransform"}]},
                   {"name": "Apps", "components": [{"type": "RectTransform"}]}]}]}]})";

using Events = test::RecordedEvents;

class MoreGamesPanel : public MarketFixture {
 protected:
  void SetUp() override {
    StartOnline();
    auto errors = h->LoadSceneText(kGateScene, "Parents");
    ASSERT_TRUE(errors.empty()) << errors.front();
    Application::SetUrlLauncher({});
    Vantor::EventTracker::Add(events);
    opened0 = Application::OpenedUrls().size();
  }
  /// One app start of the parents' data helper, run until its attempt has ended.
  Vantor::ForParentsHelper& StartHelper() {
    GameObject* object = GameObject::Create("ForParentsHelper");
    auto* helper = object->AddComponent<Vantor::ForParentsHelper>();
    h->Step();
    EXPECT_TRUE(RunUntil([&] { return helper->DownloadFinished; }));
    return *helper;
  }
  void ShowPanels() {
    auto errors = h->LoadSceneText(kPanels, "Panels");
    ASSERT_TRUE(errors.empty()) << errors.front();
    h->Step(2);
  }
  /// Serves `count` apps whose Google links are numbered; `links` replaces some of them.
  void ServeApps(int count, const std::map<int, std::string>& links = {}) {
    std::string apps;
    for (int i = 0; i < count; ++i) {
      const std::string link = links.contains(i) ? links.at(i) : Link(i);
      apps += std::string(i ? "," : "") + R"({"image": ")" + server.url("/pictures/icon_pebble_bay.png") +
              R"(", "playMarket": ")" + link + R"("})";
    }
    std::ofstream(server.content() / "apps" / "fernhollow.json")
        << R"({"dataSourceVersion": 9, "apps": [)" << apps << "]}";
  }
  static std::string Link(int i) { return "https://apps.corvello.example/app" + std::to_string(i); }

  /// An object under the canvas by its path, active or not.
  GameObject* Obj(const std::string& path) {
    Transform* t = GameObject::Find("Canvas")->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  GameObject* Button(const char* panel, int i) {
    return Obj(std::string(panel) + "/Apps/appButton_" + std::to_string(i));
  }
  void Press(const char* panel, int i) {
    Button(panel, i)->GetComponent<Vantor::DelegateProxy>()->Activate();
  }
  void Answer(bool right) {
    ASSERT_TRUE(MathUnlocker::IsShow());
    MathUnlocker& gate = *MathUnlocker::Instance();
    gate.Set(right ? gate._members[1] : gate._members[1] + 1);
    gate.Ok();
    h->Step();
  }
  void PassGate() {
    for (int i = 0; i < 5 && MathUnlocker::IsShow(); ++i) Answer(true);
    ASSERT_FALSE(MathUnlocker::IsShow());
  }
  std::vector<std::string> Opened() {
    const auto& all = Application::OpenedUrls();
    return {all.begin() + long(opened0), all.end()};
  }
  size_t opened0 = 0;
  std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST_F(MoreGamesPanel, ShowsTheFirstAppsUpToTheMaximumLeavingOutThoseWithoutAWebLink) {
  // 16 apps; the third has a placeholder link and the fifth a store scheme the desktop cannot open.
  ServeApps(16, {{2, "none"}, {4, "market://details?id=org.corvello.app4"}});
  StartHelper();
  ShowPanels();
  auto* all = GameObject::Find("Canvas/All")->GetComponent<MoreGames>();
  ASSERT_TRUE(all->_drawed);
  EXPECT_EQ(all->Data()->apps.size(), 14u);
  EXPECT_EQ(all->_max, 12) << "0 stands for the default";
  EXPECT_TRUE(Obj("All/Title")->activeSelf());
  const Transform& root = GameObject::Find("Canvas/All/Apps")->transform();
  ASSERT_EQ(root.childCount(), 12) << "the placeholder is gone, 12 buttons are left";
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(root.GetChild(i)->gameObject().name(), "appButton_" + std::to_string(i));
    auto* image = root.GetChild(i)->gameObject().GetComponent<Image>();
    ASSERT_TRUE(image->sprite) << i;
    EXPECT_EQ(image->sprite->texture->Width(), 128) << "the stored icon";
  }
  EXPECT_EQ(GameObject::Find("Canvas/Few/Apps")->transform().childCount(), 3);

  // The indices closed up: the third button is the fourth app, the fourth the sixth.
  std::string url;
  all->GetUrl(2, url);
  EXPECT_EQ(url, Link(3));
  all->GetUrl(3, url);
  EXPECT_EQ(url, Link(5));
}

TEST_F(MoreGamesPanel, OnlyAPassOpensTheLinkOfTheButtonPressedLast) {
  ServeApps(5);
  StartHelper();
  ShowPanels();
  ASSERT_NE(Button("Few", 2), nullptr);

  // A second press while the gate is up replaces the first: only its link leaves, once.
  Press("All", 1);
  EXPECT_TRUE(MathUnlocker::IsShow());
  Press("Few", 2);
  EXPECT_TRUE(MathUnlocker::Sender().Is(Button("Few", 2)));
  Answer(false);
  EXPECT_TRUE(Opened().empty()) << "a wrong answer opens nothing";
  Time::realtimeSinceStartup += MathUnlocker::CooldownLeft();  // the wrong answer locked the gate
  h->Step();
  PassGate();
  EXPECT_EQ(Opened(), std::vector<std::string>{Link(2)});
  EXPECT_TRUE(events->Has("Open Application URL: " + Link(2)));

  // A closed gate opens nothing.
  Press("All", 4);
  MathUnlocker::Instance()->Close();
  h->Step();
  EXPECT_EQ(Opened().size(), 1u);

  // Another requester's pass is not the panel's: only that requester's link leaves.
  Vantor::GatedLink::Open("https://www.corvello.example/privacy/");
  PassGate();
  EXPECT_EQ(Opened(), (std::vector<std::string>{Link(2), "https://www.corvello.example/privacy/"}));
}

TEST_F(MoreGamesPanel, WithNothingStoredThePanelStaysEmptyUntilARetryBringsTheData) {
  Vantor::BuildConfigLoader::LoadConfiguration()->Put("ParentsDataServer", Offline());
  StartHelper();
  ShowPanels();
  h->Step(10);
  auto* all = GameObject::Find("Canvas/All")->GetComponent<MoreGames>();
  EXPECT_FALSE(all->_drawed);
  EXPECT_FALSE(Obj("All/Title")->activeSelf());
  EXPECT_EQ(Obj("All/Apps/Placeholder")->name(), "Placeholder");

  Vantor::BuildConfigLoader::LoadConfiguration()->Put("ParentsDataServer", server.base());
  EXPECT_TRUE(RunUntil([&] { return all->_drawed; }, 3000));
  EXPECT_TRUE(Obj("All/Title")->activeSelf());
  EXPECT_NE(Button("All", 4), nullptr);
}

}  // namespace
}  // namespace fh::test
