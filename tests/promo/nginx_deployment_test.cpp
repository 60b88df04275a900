// The deployment the README describes, tried as a maker would: the repository's nginx file in
// front of the stand-in server, and the app's own downloads through it (parents data and icons,
// catalogue and banners, the corner advertisement, a newsletter sign-up and its removal), then a
// second start that finds everything unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "parents/for_parents_helper.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/net/http_client.h"
#include "promo/marketplace.h"
#include "tests/promo/market_fixture.h"
#include "tests/tools/support/nginx_fixture.h"

namespace fh::test {
namespace {

using Vantor::ForParentsHelper;

constexpr const char* kAdvertisementScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [{"name": "Adv", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Ads", "components": [{"type": "Advertisement", "_image": "Canvas/Corner/Adv"}]}]}]})";

class NginxDeployment : public MarketFixture {
 protected:
  // One start of the app against `base`: the catalogue, then the corner advertisement and the
  // parents data; a part that does not arrive fails the test.
  void StartEverything(const std::string& base) {
    Start(base);
    EXPECT_TRUE(Vantor::Marketplace::IsLoad()) << "the catalogue";
    auto errors = h->LoadSceneText(kAdvertisementScene, "Parents");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(RunUntil(
        [] {
          GameObject* adv = GameObject::Find("Canvas/Corner/Adv");  // found once it is shown
          return adv && adv->activeSelf();
        },
        600))
        << "the advertisement";
    helper_ = GameObject::Create("ForParentsHelper")->AddComponent<ForParentsHelper>();
    h->Step();
    EXPECT_TRUE(RunUntil([&] { return helper_->DownloadFinished && HttpClient::Main().Active() == 0; }));
    const auto data = ForParentsHelper::GetData();
    ASSERT_TRUE(data) << "the parents data";
    EXPECT_FALSE(data->apps.empty());
  }

  struct Answer {
    int status = 0;
    long bytes = 0;  ///< of the body
  };
  // The answers nginx logged since line `from` to targets that start with `target`.
  static std::vector<Answer> Answers(const std::vector<std::string>& log, std::size_t from,
                                     const std::string& target) {
    std::vector<Answer> answers;
    for (std::size_t i = from; i < log.size(); ++i) {
      char uri[512];
      Answer a;
      if (std::sscanf(log[i].c_str(), "%*s %511s %d %ld", uri, &a.status, &a.bytes) == 3 &&
          std::string_view(uri).starts_with(target))
        answers.push_back(a);
    }
    return answers;
  }
  static int Count(const std::vector<Answer>& answers, bool (*which)(const Answer&)) {
    return static_cast<int>(std::count_if(answers.begin(), answers.end(), which));
  }
  static bool Sent(const Answer& a) { return a.status == 200 && a.bytes > 0; }
  // 304, or (a POST answered like GET) logged as 200 without a body.
  static bool Unchanged(const Answer& a) { return (a.status == 304 || a.status == 200) && a.bytes == 0; }
  static bool Failed(const Answer& a) { return a.status >= 400; }

  ForParentsHelper* helper_ = nullptr;
};

TEST_F(NginxDeployment, TheAppDownloadsThroughTheShippedNginxFileAndFindsItUnchangedAtTheNextStart) {
  NginxFixture nginx(MakerServerFixture::BuiltContent(), server.port());
  if (!nginx.available()) GTEST_SKIP() << nginx.why();

  StartEverything(nginx.base());
  auto log = nginx.AccessLog();
  for (const char* document : {"/apps?name=fernhollow", "/market?name=fernhollow", "/adv2/fernhollow"}) {
    EXPECT_EQ(Count(Answers(log, 0, document), Sent), 1) << document;
  }
  EXPECT_GE(Count(Answers(log, 0, "/pictures/"), Sent), 5);
  EXPECT_EQ(Count(Answers(log, 0, "/"), Failed), 0);

  // The newsletter goes through nginx to the server, which sees nothing else.
  Prefs::SetString(helper_->PrefKeySubscribeEmail(), "parent@example.org");
  helper_->Subscribe();
  ASSERT_TRUE(RunUntil([&] { return Prefs::GetInt(helper_->PrefKeySubscribed(), 0) == 1; }));
  EXPECT_TRUE(server.server().FindSubscription("parent@example.org", "fernhollow"));
  helper_->ForgetEmail();
  ASSERT_TRUE(RunUntil([&] { return !Prefs::HasKey("ForParentsForgetEmail"); }));
  EXPECT_EQ(server.server().SubscriptionCount(), 0);
  EXPECT_EQ(server.server().RequestCount("/"), 2);

  // The next start: the documents and pictures the app holds are unchanged.
  const std::size_t before = nginx.AccessLog().size();
  StartEverything(nginx.base());
  log = nginx.AccessLog();
  EXPECT_EQ(Count(Answers(log, before, "/market?name=fernhollow"), Unchanged), 1);
  // The parents data is compared by its version, and an unchanged one fetches no icon.
  EXPECT_EQ(Count(Answers(log, before, "/apps?name=fernhollow"), Sent), 1);
  // The catalogue's pictures are unchanged; only the advertisement, which keeps nothing on disk,
  // fetches its picture again.
  const auto pictures = Answers(log, before, "/pictures/");
  EXPECT_GE(Count(pictures, Unchanged), 5);
  EXPECT_EQ(Count(pictures, Sent), Count(Answers(log, before, "/pictures/adv_"), Sent));
  EXPECT_EQ(Count(Answers(log, before, "/"), Failed), 0);
  EXPECT_EQ(server.server().RequestCount("/"), 2);
}

}  // namespace
}  // namespace fh::test
