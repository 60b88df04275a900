#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/util/base64.h"
#include "parents/for_parents_helper.h"
#include "platform/core/prefs.h"
#include "platform/render/texture.h"
#include "tests/parents/parents_data_fixture.h"
#include "tests/support/fault_server.h"
#include "tests/support/http_fixture.h"
#include "tests/support/loopback_sockets.h"

namespace fh::test {
namespace {

using Vantor::ForParentsData;
using Vantor::ForParentsHelper;

constexpr const char* kData = "CorvelloForParentsData";
constexpr const char* kVersion = "CorvelloForParentsDataVersion";

class ParentsData : public ParentsDataFixture {
 protected:
  void WriteApps(const std::string& json) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a following Start() can request it.
    std::ofstream(server.content() / "apps" / "fernhollow.json") << json;
  }
  int IconRequests() { return server.server().RequestCount("/pictures/"); }
};

// Every stored icon unpacks into a picture of the recorded size.
void ExpectIconsDecode(const ForParentsData& data) {
  for (const auto& app : data.apps) {
    // An icon is wrapped twice: Base64 text around a container, which holds the size and the PNG.
    // The layers come off in that order, and each assertion guards the dereference after it.
    auto bytes = Vantor::Base64::Decode(app.image);
    ASSERT_TRUE(bytes);
    auto parts = ForParentsHelper::DivideDimensionedPngToComponents(*bytes);
    ASSERT_TRUE(parts);
    auto picture = Texture::Decode(parts->png, "stored icon");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), parts->width);
    EXPECT_EQ(picture->Height(), parts->height);
  }
}

TEST_F(ParentsData, OfflineThenOnlineThenOfflineAgainKeepsTheStoredCopy) {
  PointAt(Offline());
  Start();
  EXPECT_FALSE(Prefs::HasKey(kVersion));
  EXPECT_FALSE(ForParentsHelper::GetData());

  PointAt(server.base());
  Start();
  auto stored = ForParentsHelper::GetData();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->dataSourceVersion, 3);
  EXPECT_EQ(Prefs::GetInt(kVersion), 3);
  ASSERT_EQ(stored->apps.size(), 5u);
  EXPECT_EQ(IconRequests(), 5);
  ExpectIconsDecode(*stored);
  const std::string copy = Prefs::GetString(kData);

  PointAt(Offline());
  Start();
  EXPECT_EQ(Prefs::GetString(kData), copy);
  ASSERT_TRUE(ForParentsHelper::GetData());
}

TEST_F(ParentsData, TheSameVersionAgainFetchesNoIconAndANewEmptyVersionIsStored) {
  Start();
  const std::string copy = Prefs::GetString(kData);
  ASSERT_EQ(IconRequests(), 5);

  Start();
  // The count is cumulative: still 5 after two starts means the second fetched no icon, while
  // "/apps" was asked both times.
  EXPECT_EQ(IconRequests(), 5);
  EXPECT_EQ(server.server().RequestCount("/apps"), 2);
  EXPECT_EQ(Prefs::GetString(kData), copy);

  // Version 4 differs from the stored 3, which is enough to replace the copy even though the list
  // is empty. The unknown key must not make the answer unreadable.
  WriteApps(R"({"dataSourceVersion": 4, "reviewLinks": {}, "apps": [], "unknown": 1})");
  Start();
  auto stored = ForParentsHelper::GetData();
  ASSERT_TRUE(stored);
  EXPECT_EQ(Prefs::GetInt(kVersion), 4);
  EXPECT_TRUE(stored->apps.empty());
}

TEST_F(ParentsData, AnIconThatFailsStoresNothingAndKeepsTheEarlierCopy) {
  // One missing icon out of five discards the whole download; the other four are not stored as a
  // partial copy.
  std::filesystem::remove(server.content() / "pictures" / "icon_cloud_garden.png");
  Start();
  EXPECT_FALSE(Prefs::HasKey(kVersion));
  EXPECT_FALSE(Prefs::HasKey(kData));

  // With an earlier copy: a newer version whose icon is not a picture leaves that copy alone.
  std::filesystem::copy_file(MakerServerFixture::BuiltContent() / "pictures" / "icon_cloud_garden.png",
                             server.content() / "pictures" / "icon_cloud_garden.png");
  // With the icon back in place this start succeeds and stores version 3, the copy that the
  // failing update below must leave alone.
  Start();
  const std::string copy = Prefs::GetString(kData);
  // Unlike the removed file above, this one can still be served; it fails only when its bytes are
  // decoded.
  std::ofstream(server.content() / "pictures" / "icon_cloud_garden.png") << "not a picture";
  WriteApps(R"({"dataSourceVersion": 5, "apps": [{"image": ")" +
            server.url("/pictures/icon_cloud_garden.png") + R"("}]})");
  Start();
  EXPECT_EQ(Prefs::GetInt(kVersion), 3);
  EXPECT_EQ(Prefs::GetString(kData), copy);
}

// The parents data names its icons' addresses; one on a third party (127.0.0.3 here) is never
// connected to, and one over 2048 pixels a side is not decoded. An unchanged answer (304) keeps
// the stored copy and is no error.
TEST_F(ParentsData, AnIconElsewhereOrTooLargeIsNotTakenAndA304KeepsTheStoredCopy) {
  Start();
  const std::string copy = Prefs::GetString(kData);
  ASSERT_EQ(Prefs::GetInt(kVersion), 3);

  Bystander stranger;
  WriteApps(R"({"dataSourceVersion": 9, "apps": [{"image": ")" + stranger.url("/icon.png") + R"("}]})");
  Start();
  EXPECT_EQ(stranger.Accepted(), 0);
  EXPECT_EQ(Prefs::GetInt(kVersion), 3);
  EXPECT_EQ(Prefs::GetString(kData), copy);
  // An icon over the size the views need is refused by its header, before decoding.
  const auto wide = Texture::Create({.width = 2049, .height = 8})->EncodePng();
  std::ofstream(server.content() / "pictures" / "wide.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(wide.data()), std::streamsize(wide.size()));
  WriteApps(R"({"dataSourceVersion": 10, "apps": [{"image": ")" + server.url("/pictures/wide.png") +
            R"("}]})");
  Start();
  EXPECT_EQ(Prefs::GetInt(kVersion), 3);
  EXPECT_TRUE(h.LogContains("larger than 2048 pixels a side"));

  FaultServer unchanged(FaultServer::Raw("HTTP/1.1 304 Not Modified\r\nETag: \"3\"\r\n\r\n"));
  PointAt(unchanged.url(""));
  Start();
  EXPECT_GE(unchanged.connections(), 1);
  EXPECT_FALSE(h.LogContains("cannot be read")) << "a 304 is not a broken answer";
  EXPECT_EQ(Prefs::GetString(kData), copy);
}

TEST_F(ParentsData, BadAnswersStoreNothingAndAreRetriedEveryFiveSecondsUntilOneIsGood) {
  HttpFixture faulty;
  int answer = 0;  // which bad answer comes next
  // Each request takes the next answer: status 500, then HTML, then JSON cut short, and good data
  // from the fourth on.
  faulty.Get("/apps", [&](const httplib::Request&, httplib::Response& res) {
    switch (answer++) {
      case 0:
        res.status = 500;
        return;
      case 1:
        res.set_content("<html>garbage", "text/html");
        return;
      case 2:
        res.set_content(R"({"dataSourceVersion": 7, "apps": [)", "application/json");  // cut short
        return;
      default:
        res.set_content(R"({"dataSourceVersion": 7, "apps": []})", "application/json");
    }
  });
  PointAt(faulty.url(""));
  ForParentsHelper& helper = Start();
  // Start() made the first attempt, so each pass first checks the result of attempt 1, 2 or 3 and
  // then lets the next one happen. The pass with attempt 3 ends after the fourth request, the
  // first good one.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    EXPECT_FALSE(Prefs::HasKey(kVersion)) << attempt;
    EXPECT_FALSE(ForParentsHelper::GetData()) << attempt;
    // DownloadFinished is still true from the previous attempt at this point, so the retry delay
    // has to pass first; waiting on the flag alone would return at once.
    Run(ForParentsHelper::kRetrySeconds + 0.1);
    RunUntil([&] { return helper.DownloadFinished; });
  }
  EXPECT_EQ(faulty.requestCount(), 4u);
  EXPECT_EQ(Prefs::GetInt(kVersion), 7);

  // Once a copy is stored the checks stop for the run.
  Run(3 * ForParentsHelper::kRetrySeconds);
  // Three more retry periods would have raised the count if the checks were still running.
  EXPECT_EQ(faulty.requestCount(), 4u);
  EXPECT_FALSE(helper._ping);
}

TEST_F(ParentsData, ADamagedStoredCopyIsIgnoredAndReplacedByTheNextDownload) {
  Prefs::SetInt(kVersion, 3);  // the server's version: only the damage makes it download again
  // The number 12 stands where the icon's text belongs, so the JSON parses but the data does not
  // fit.
  Prefs::SetString(kData, R"({"dataSourceVersion": 3, "apps": [{"image": 12}]})");
  Start();
  auto stored = ForParentsHelper::GetData();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->apps.size(), 5u);
  EXPECT_TRUE(h.LogContains("cannot be read"));
}

TEST_F(ParentsData, ASubscriptionReachesTheServerOnceAndAFailedOneGoesOutAtTheNextStart) {
  Prefs::SetString("ForParentsSubscribeEmail", "Parent.Name@Example.org");
  PointAt(Offline());
  Start();
  RunUntil([&] { return h.LogContains("!!!!!!!!!!!!!!!!!!"); });
  EXPECT_FALSE(Prefs::HasKey("ForParentsSubscribed"));
  EXPECT_FALSE(h.LogContains("Parent.Name"));  // the address is never logged

  PointAt(server.base());
  Start();
  RunUntil([&] { return Prefs::GetInt("ForParentsSubscribed") == 1; });
  EXPECT_EQ(server.server().SubscriptionCount("fernhollow"), 1);

  Start();  // subscribed: nothing more is sent
  Run(0.5);
  EXPECT_EQ(server.server().RequestCount("/subscribe"), 1);

  Vantor::ForParentsHelper::Instance()->ForgetEmail();
  EXPECT_FALSE(Prefs::HasKey("ForParentsSubscribeEmail"));
  EXPECT_FALSE(Prefs::HasKey("ForParentsSubscribed"));
}

// Removing the address once left it on the server for good.
TEST_F(ParentsData, RemovingASignedUpAddressAsksTheServerToForgetItUntilItHasAnswered) {
  Prefs::SetString("ForParentsSubscribeEmail", "Parent.Name@Example.org");
  PointAt(server.base());
  Start();
  RunUntil([&] { return Prefs::GetInt("ForParentsSubscribed") == 1; });
  ASSERT_TRUE(server.server().FindSubscription("Parent.Name@Example.org", "fernhollow"));

  // Offline: removed from the device at once, the request waits for the next start.
  PointAt(Offline());
  ForParentsHelper::Instance()->ForgetEmail();
  EXPECT_FALSE(Prefs::HasKey("ForParentsSubscribeEmail"));
  RunUntil([&] { return h.LogContains("the next start asks again"); });
  EXPECT_EQ(Prefs::GetString("ForParentsForgetEmail"), "Parent.Name@Example.org");
  EXPECT_FALSE(h.LogContains("Parent.Name"));

  PointAt(server.base());
  Start();
  RunUntil([&] { return !Prefs::HasKey("ForParentsForgetEmail"); });
  EXPECT_EQ(server.server().RequestCount("/unsubscribe"), 1);
  EXPECT_EQ(server.server().SubscriptionCount(), 0);

  // Nothing stored, or an address never signed up: nothing is sent.
  Prefs::SetString("ForParentsSubscribeEmail", "other@example.org");
  ForParentsHelper::Instance()->ForgetEmail();
  Start();
  Run(0.5);
  EXPECT_EQ(server.server().RequestCount("/unsubscribe"), 1);
}

// A removal while the sign-up is on its way: the address reaches the server, so it must go again.
TEST_F(ParentsData, AnAddressRemovedWhileItsSignUpRunsIsForgottenByTheServerToo) {
  PointAt(server.base());
  ForParentsHelper& helper = Start();
  Prefs::SetString("ForParentsSubscribeEmail", "parent@example.org");
  helper.Subscribe();
  helper.ForgetEmail();  // the sign-up has been sent; its answer is read at a later frame
  RunUntil([&] {
    return server.server().RequestCount("/unsubscribe") == 1 && !Prefs::HasKey("ForParentsForgetEmail");
  });
  EXPECT_EQ(server.server().RequestCount("/subscribe"), 1);
  EXPECT_EQ(server.server().SubscriptionCount(), 0);
  EXPECT_FALSE(Prefs::HasKey("ForParentsSubscribed"));
}

TEST(ParentsEmail, ThePatternAcceptsAndRefusesTheseAddresses) {
  struct Case {
    const char* address;
    bool valid;
  };
  const Case cases[] = {
      {"parent@example.org", true},
      {"Parent.Name@Example.ORG", true},  // letter case does not matter
      {"first.last+news@mail.example.co.uk", true},
      {"o'brien@example.ie", true},
      {"\"quoted name\"@example.org", true},
      {"a_b-c@sub-domain.example.com", true},
      {"@example.org", true},  // the pattern lets the local part be empty
      {"two..dots@example.org", false},
      {".start@example.org", false},
      {"end.@example.org", false},
      {"parent@example.o", false},  // a one-letter ending
      {"parent@example", false},
      {"parent@-example.org", false},
      {"parent@example.org.", false},
      {"parent example@example.org", false},
      {"parent@exa mple.org", false},
      {"parent@example.org\n", false},  // "$" is the very end of the text
      {"parent@@example.org", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ForParentsHelper::IsValidEmail(c.address), c.valid) << c.address;
}

TEST(DimensionedPng, PacksTheSizeBeforeThePngAndRefusesContainersThatDoNotAddUp) {
  auto picture = Texture::FromPixels(3, 2, std::vector<Color32>(6, Color32{10, 20, 30, 255}));
  const auto png = picture->EncodePng();
  const auto packed = ForParentsHelper::AppendDimensionsToPng(png, 3, 2);
  ASSERT_EQ(packed.size(), png.size() + 4);
  // Width and height take two bytes each, low byte first: 3 becomes 3, 0 and 2 becomes 2, 0. The
  // PNG follows from offset 4.
  EXPECT_EQ((std::vector<uint8_t>(packed.begin(), packed.begin() + 4)), (std::vector<uint8_t>{3, 0, 2, 0}));
  auto parts = ForParentsHelper::DivideDimensionedPngToComponents(packed);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->width, 3);
  EXPECT_EQ(parts->height, 2);
  EXPECT_EQ(parts->png, png);

  // Three bytes cannot even hold the four-byte size.
  const std::vector<uint8_t> shorter(packed.begin(), packed.begin() + 3);
  EXPECT_FALSE(ForParentsHelper::DivideDimensionedPngToComponents(shorter));
  // The PNG itself is 3 by 2, so a container that claims a width of 4, or below a height of 9,
  // contradicts its own picture and is refused.
  EXPECT_FALSE(
      ForParentsHelper::DivideDimensionedPngToComponents(ForParentsHelper::AppendDimensionsToPng(png, 4, 2)));
  EXPECT_FALSE(
      ForParentsHelper::DivideDimensionedPngToComponents(ForParentsHelper::AppendDimensionsToPng(png, 3, 9)));
  std::vector<uint8_t> notPng = packed;
  // Offset 5 is the second byte of the PNG, the "P" of its signature. The size in front stays
  // correct, so only the signature can cause the refusal.
  notPng[5] = 'X';
  EXPECT_FALSE(ForParentsHelper::DivideDimensionedPngToComponents(notPng));
}

}  // namespace
}  // namespace fh::test
