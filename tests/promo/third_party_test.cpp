// Downloads reach only the maker's servers. A listening socket on 127.0.0.3 plays a third party
// that a hostile or intercepted document names: a catalogue picture, a redirect from one of the
// maker's servers, and the corner advertisement's picture. No connection may reach it, and the
// good banners still show.
#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "promo/marketplace.h"
#include "tests/promo/market_fixture.h"
#include "tests/support/http_fixture.h"
#include "tests/support/loopback_sockets.h"

namespace fh::test {
namespace {

using Vantor::Marketplace;

TEST_F(MarketFixture, NoDownloadReachesAThirdParty) {
  Bystander stranger;
  // Another of the maker's servers (the advertisement's), whose answers lead to the stranger.
  HttpFixture other;
  other.Get("/hop", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(stranger.url("/p.png"));
  });
  other.Post("/adv2/.*", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"(<advs><adv imageipad="/away.png" imageipadhd="/away.png" galink="g"
        linuxstandartalone="https://apps.corvello.example/x"/></advs>)",
                    "text/xml");
  });
  other.Get("/away.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(stranger.url("/ad.png"));
  });
  WriteCatalogue(
      "<marketplace bannerShowPeriod=\"1\"><category id=\"big\">"
      "<banner id=\"good\" url=\"https://a.example/\" src=\"{server}/pictures/banner_moss_kitchen.png\"/>"
      "<banner id=\"direct\" url=\"https://a.example/\" src=\"" +
      stranger.url("/direct.png") +
      "\"/>"
      "<banner id=\"hop\" url=\"https://a.example/\" src=\"" +
      other.url("/hop") + "\"/></category></marketplace>");
  Start(server.base(), other.url(""));
  ASSERT_TRUE(Marketplace::IsLoad());
  ASSERT_TRUE(Marketplace::BigBanners());
  ASSERT_EQ(Marketplace::BigBanners()->size(), 1u);
  EXPECT_EQ(Marketplace::BigBanners()->front().Id, "good");

  auto errors = h->LoadSceneText(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Adv", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Ads", "components": [{"type": "Advertisement", "_image": "Canvas/Adv"}]}]}]})",
                                 "Parents");
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(RunUntil([&] { return other.requestCount() >= 3; }, 600)) << "the advertisement was asked for";
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(GameObject::Find("Canvas/Adv"), nullptr) << "no advertisement picture shows";
  EXPECT_EQ(stranger.Accepted(), 0);
}

// An entity tag goes back only to the host that gave it: a picture that moves to another of the
// maker's servers is asked for there without the old host's tag, and then with the new one's.
TEST_F(MarketFixture, AStoredTagGoesBackOnlyToItsHost) {
  StartOnline();
  ASSERT_TRUE(Marketplace::Version("moss_kitchen"));
  const std::string picture = *Files::ReadText(server.content() / "pictures" / "banner_moss_kitchen.png");
  HttpFixture other;
  other.Get("/moss.png", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("If-None-Match") == "\"other-1\"") {
      res.status = 304;
      return;
    }
    res.set_header("ETag", "\"other-1\"");
    res.set_content(picture, "image/png");
  });
  std::string xml = *Files::ReadText(CatalogueFile());
  const std::string old = "{server}/pictures/banner_moss_kitchen.png";
  xml.replace(xml.find(old), old.size(), other.url("/moss.png"));
  WriteCatalogue(xml);

  for (int start = 0; start < 2; ++start) {
    Start(server.base(), other.url(""));
    ASSERT_TRUE(Marketplace::IsLoad());
  }
  const auto seen = other.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].hasHeader("If-None-Match")) << seen[0].header("If-None-Match");
  EXPECT_EQ(seen[1].header("If-None-Match"), "\"other-1\"");
  EXPECT_EQ(Marketplace::Version("moss_kitchen"), "\"other-1\"");
}

}  // namespace
}  // namespace fh::test
