/*
 * Drives the marketplace through successive app starts and compares its lists, its stored files
 * and the server's request counts. A typical test fills the market folder with one online start,
 * changes the served catalogue, a stored file or the reachable address, and starts again.
 * Marketplace is read through static calls, so each check speaks of the latest start, while the
 * server's counts keep adding up over the whole test. The link tests at the end add the parental
 * gate to a loaded run and watch which addresses are recorded as opened.
 */
#include "promo/marketplace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "localization/localization.h"
#include "parents/math_unlocker.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/time.h"
#include "promo/catalogue.h"
#include "tests/promo/market_fixture.h"
#include "tests/support/fault_server.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;
using Vantor::Marketplace;

// A null list gives the same result as an empty one, so a missing category shows up as a failed
// comparison and not as a crash.
std::vector<std::string> Ids(const std::vector<Vantor::Banner>* list) {
  std::vector<std::string> ids;
  if (list)
    for (const auto& b : *list) ids.push_back(b.Id);
  return ids;
}

// An unreadable file and an empty one both give an empty string; where presence itself matters,
// the tests ask fs::exists.
std::string Read(const fs::path& p) {
  auto text = Files::ReadText(p);
  return text ? *text : std::string();
}

class MarketplaceTest : public MarketFixture {};

// Online, then on the server's 304s, then with no network: the same catalogue every time, and the
// pictures are sent once.
TEST_F(MarketplaceTest, OnlineThenUnchangedThenOfflineShowTheSameCatalogue) {
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  const std::vector<std::string> big{"moss_kitchen", "cloud_garden_big", "star_lanterns_big"};
  EXPECT_EQ(Ids(Marketplace::BigBanners()), big);
  EXPECT_EQ(Ids(Marketplace::Buttons()), std::vector<std::string>{"pebble_bay"});
  EXPECT_EQ(Ids(Marketplace::Banners()), std::vector<std::string>{"cloud_garden_wide"});
  ASSERT_EQ(Marketplace::Categories().size(), 2u);
  EXPECT_EQ(Marketplace::Categories()[0].Id, "general_games");
  EXPECT_EQ(Marketplace::Title("moss_kitchen"), "Moss Kitchen");
  // The title is also a localization text, under the key "market_" plus the banner's id.
  EXPECT_EQ(Localization::Get("market_moss_kitchen"), "Moss Kitchen");
  EXPECT_EQ(Marketplace::Title("no_such_banner"), "");
  EXPECT_EQ(Marketplace::Buttons()->front().Param("external"), "1");
  // Kept as the baseline for the second start: the server's counts are totals, so an equal total
  // later means that no further body was sent.
  const int sent = PicturesSent();
  EXPECT_EQ(sent, 11);  // ten banners' pictures and the backdrop
  EXPECT_TRUE(Marketplace::UseBackground());
  for (const char* file : {"marketplace", "versions", "moss_kitchen", "pebble_bay", "star_lanterns",
                           "burrow_band", "background"})
    EXPECT_TRUE(fs::exists(Market() / file)) << file;
  // Asserted before the comparison below, since two empty versions would also be equal.
  const auto version = Marketplace::Version("moss_kitchen");
  ASSERT_TRUE(version);
  EXPECT_EQ(Marketplace::BigBanners()->front().Version(), version);
  EXPECT_GT(Marketplace::Texture("moss_kitchen")->Width(), 1);

  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  EXPECT_EQ(server.server().AnswerCount("/market", 304), 1);
  EXPECT_EQ(PicturesSent(), sent) << "no picture body is sent again";
  // The same 11 pictures, each asked for again and answered with 304 this time.
  EXPECT_EQ(PicturesUnchanged(), 11);
  EXPECT_EQ(Ids(Marketplace::BigBanners()), big);

  // Nothing answers here, not even with a 304, so whatever shows now comes from the data folder.
  Start(Offline());
  ASSERT_TRUE(Marketplace::IsLoad());
  EXPECT_EQ(Ids(Marketplace::BigBanners()), big);
  EXPECT_GT(Marketplace::Texture("moss_kitchen")->Width(), 1);
}

// With the catalogue's host unreachable the stored pictures are not asked for, even where their
// own server could answer, and the cache shows at once. A server that answers with an error is
// not "no network": the pictures are still asked for.
TEST_F(MarketplaceTest, NoNetworkShowsTheCacheWithoutAskingForPictures) {
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  const int asked = server.server().RequestCount("/pictures/");

  Start(Offline());
  ASSERT_TRUE(Marketplace::IsLoad());
  // A wait that ended on Start's idle count would take more than 30 frames, so this bound also
  // shows that the load ended by itself.
  EXPECT_LE(Time::frameCount, 3) << "frames from the start to the loaded cache";
  EXPECT_EQ(server.server().RequestCount("/pictures/"), asked);
  EXPECT_EQ(Ids(Marketplace::BigBanners()),
            (std::vector<std::string>{"moss_kitchen", "cloud_garden_big", "star_lanterns_big"}));
  EXPECT_EQ(Marketplace::Categories().size(), 2u);
  EXPECT_EQ(Marketplace::Title("moss_kitchen"), "Moss Kitchen");
  EXPECT_TRUE(Marketplace::BigBanners()->front().Version());
  EXPECT_GT(Marketplace::Texture("moss_kitchen")->Width(), 1);

  FaultServer failing(
      FaultServer::Raw("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\nboom"));
  Start(failing.url(""), server.base());  // the pictures' host is another of the maker's servers
  ASSERT_TRUE(Marketplace::IsLoad());
  // The catalogue request got the 500, so the list of pictures comes from the stored copy.
  // RequestCount is not tied to an answer code: all 11 stored pictures are asked for once more,
  // whether the answer is 200 or 304.
  EXPECT_EQ(server.server().RequestCount("/pictures/"), asked + 11);
}

TEST_F(MarketplaceTest, AChangedCatalogueReplacesWhatChangedAndDropsWhatIsGone) {
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  // The big banner now shows another picture; one game is gone.
  std::string xml = Read(CatalogueFile());
  // 23 is the length of the name being replaced; the new name has 21 characters and the text
  // closes up. If the served file no longer held the old name, find would give npos and replace
  // would throw.
  xml.replace(xml.find("banner_moss_kitchen.png"), 23, "icon_cloud_garden.png");
  const size_t gone = xml.find("    <banner id=\"burrow_band\"");
  // Removes the whole line with its line break: with gone at 100 and the break at 180, 181 - 100 =
  // 81 characters go.
  xml.erase(gone, xml.find('\n', gone) + 1 - gone);
  WriteCatalogue(xml);
  // Both pictures are read before the next start, which may write over the files.
  const auto keptPicture = Read(Market() / "pebble_bay");
  const auto oldBig = Read(Market() / "moss_kitchen");

  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  EXPECT_NE(Read(Market() / "moss_kitchen"), oldBig);
  EXPECT_EQ(Read(Market() / "pebble_bay"), keptPicture);
  EXPECT_FALSE(fs::exists(Market() / "burrow_band"));
  EXPECT_NE(Read(Market() / "marketplace").find("icon_cloud_garden"), std::string::npos);
  ASSERT_EQ(Marketplace::Categories().size(), 2u);
  // The erased banner leaves its category standing with the one banner that remains.
  EXPECT_EQ(Ids(&Marketplace::Categories()[1].Banners), std::vector<std::string>{"pebble_bay_icon"});
}

// A new catalogue that cannot be used leaves the previous cache as it was and the views waiting.
TEST_F(MarketplaceTest, ABrokenCatalogueKeepsTheStoredCopy) {
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  // Taken once, before the loop: the cases share one data folder, so each is compared with the
  // first good state and not with what the case before it left.
  const std::string stored = Read(Market() / "marketplace");
  const std::string versions = Read(Market() / "versions");
  // A document that arrives but cannot be used leaves the views waiting; one that does not arrive
  // (over the size limit, like a network failure) shows the stored copy.
  struct Case {
    const char* what;
    std::string xml;
    // Only the oversized case sets this. Its padding alone is kMaxCatalogueBytes long, so the tags
    // around it carry the document over the limit whatever that limit is.
    bool showsStoredCopy = false;
  } cases[] = {
      {"not XML", "<marketplace bannerShowPeriod=\"5\"><category id=\"big\">"},
      {"no categories", "<marketplace bannerShowPeriod=\"5\"></marketplace>"},
      {"no period", "<marketplace><category id=\"big\"/></marketplace>"},
      {"a picture that is not one",
       "<marketplace bannerShowPeriod=\"1\"><category id=\"big\"><b id=\"fake\" url=\"https://x.example/\" "
       "src=\"{server}/apps?name=fernhollow\"/></category></marketplace>"},
      {"a picture that is missing",
       "<marketplace bannerShowPeriod=\"1\"><category id=\"big\"><b id=\"gone\" url=\"https://x.example/\" "
       "src=\"{server}/pictures/no_such.png\"/></category></marketplace>"},
      {"too large",
       "<marketplace bannerShowPeriod=\"1\">" + std::string(Marketplace::kMaxCatalogueBytes, ' ') +
           "<category id=\"big\"/></marketplace>",
       true},
  };
  for (const Case& c : cases) {
    WriteCatalogue(c.xml);
    // Where no catalogue gets loaded, this returns through Start's idle count, so IsLoad can still
    // be false afterwards.
    StartOnline();
    EXPECT_EQ(Marketplace::IsLoad(), c.showsStoredCopy) << c.what;
    EXPECT_EQ(Read(Market() / "marketplace"), stored) << c.what;
    EXPECT_EQ(Read(Market() / "versions"), versions) << c.what;
    EXPECT_TRUE(fs::exists(Market() / "moss_kitchen")) << c.what;
  }
  // Offline afterwards, the good copy still shows.
  Start(Offline());
  EXPECT_TRUE(Marketplace::IsLoad());
}

// A banner id names a file of the market folder: ids that could reach outside it, or over the
// folder's own files, are refused.
TEST_F(MarketplaceTest, BannerIdsThatCouldNameOtherFilesAreSkipped) {
  // All five banners name the same good picture, so only the id decides which are kept; the last
  // one gives the load something valid to finish with.
  WriteCatalogue(R"(<marketplace bannerShowPeriod="1"><category id="big">
      <b id="../../escaped" url="https://x.example/" src="{server}/pictures/icon_pebble_bay.png"/>
      <b id="a/b" url="https://x.example/" src="{server}/pictures/icon_pebble_bay.png"/>
      <b id=".hidden" url="https://x.example/" src="{server}/pictures/icon_pebble_bay.png"/>
      <b id="versions" url="https://x.example/" src="{server}/pictures/icon_pebble_bay.png"/>
      <b id="ok" url="https://x.example/" src="{server}/pictures/icon_pebble_bay.png"/>
    </category></marketplace>)");
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  EXPECT_EQ(Ids(Marketplace::BigBanners()), std::vector<std::string>{"ok"});
  EXPECT_FALSE(fs::exists(data.path() / "escaped"));
  // Taken as a path, the id "a/b" would need a folder named a.
  EXPECT_FALSE(fs::exists(Market() / "a"));
  EXPECT_FALSE(fs::exists(Market() / ".hidden"));
  EXPECT_NE(Read(Market() / "versions").find("\"ok\""), std::string::npos)
      << "versions is still the tag file";

  // Asked directly, without a catalogue: an empty id, the parent folder, a backslash, a control
  // character and two names the market folder uses itself.
  for (const char* id : {"", "..", "a\\b", "tab\there", "marketplace", "background"})
    EXPECT_FALSE(Vantor::Catalogue::IsSafeId(id)) << id;
  // The length limit from both sides: 101 characters are refused, 100 are accepted.
  EXPECT_FALSE(Vantor::Catalogue::IsSafeId(std::string(101, 'a')));
  EXPECT_TRUE(Vantor::Catalogue::IsSafeId(std::string(100, 'a')));
}

TEST_F(MarketplaceTest, AVersionsFileThatDoesNotParseIsRebuilt) {
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  // Only the tag file is damaged; the stored catalogue and the pictures stay as the first start
  // left them.
  ASSERT_TRUE(Files::WriteAtomic(Market() / "versions", std::string_view("{not json")));
  StartOnline();
  EXPECT_TRUE(Marketplace::IsLoad());
  // A version can be looked up again, so the tags were restored within this one start.
  EXPECT_TRUE(Marketplace::Version("moss_kitchen"));
  EXPECT_TRUE(h->LogContains("market/versions does not parse"));
}

// Works on text alone, with no engine or server. The marketplace element sits below another root,
// and one category is nested a level deeper, so both must be found at any of these depths.
TEST(Catalogue, ReadsBannersParametersAndTheSpecialCategories) {
  const auto c =
      Vantor::Catalogue::Parse(R"xml(<root><marketplace bannerShowPeriod="3" ratingUrl="https://r.example/">
      <language id="English"><t id="market_a">Apple</t></language>
      <language id="German"><t id="market_a">Apfel</t></language>
      <x><category id="big"><b id="a" url="https://a.example/" src="s" size="2"><p name="external" value="1"/><p name="size" value="3"/></b></category></x>
      <category id="big"><b id="z" url="javascript:alert(1)" src="s"/></category>
      <category><b id="ignored"/></category>
    </marketplace></root>)xml",
                               "German");
  ASSERT_TRUE(c.ok()) << c.error;
  EXPECT_EQ(c.BannerShowPeriod, 3);
  EXPECT_EQ(c.RatingUrl, "https://r.example/");
  // The second argument of Parse picks the language block; with "German" the key market_a gives
  // Apfel and not Apple.
  EXPECT_EQ(c.Texts.at("market_a"), "Apfel");
  // Three category elements are in the text; the one without an id is left out, banner included.
  ASSERT_EQ(c.Categories.size(), 2u);
  const auto& a = c.Categories[0].Banners[0];
  EXPECT_EQ(a.Param("external"), "1");
  EXPECT_EQ(a.Param("size"), "3") << "a child parameter replaces the attribute";
  EXPECT_EQ(c.Categories[1].Banners[0].Url, "") << "only http and https links are kept";
}

}  // namespace
}  // namespace fh::test

namespace fh::test {
namespace {

class MarketLinks : public MarketFixture {
 protected:
  // The order matters: Start creates the engine that the gate's scene is then loaded into.
  void SetUp() override {
    StartOnline();
    ASSERT_TRUE(Marketplace::IsLoad());
    auto errors = h->LoadSceneText(kGateScene, "Parents");
    ASSERT_TRUE(errors.empty()) << errors.front();
    Application::SetUrlLauncher({});
    // The list of opened addresses may already hold entries, so Opened() counts from this length
    // on.
    opened0 = Application::OpenedUrls().size();
  }
  // Answers until the gate lets the request through (it may ask more than one question).
  void PassGate() {
    // The limit of five turns a gate that never lets go into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 5 && Vantor::MathUnlocker::IsShow(); ++i) {
      Vantor::MathUnlocker& gate = *Vantor::MathUnlocker::Instance();
      // The member at index 1 is the value the gate accepts as the right answer. The step after Ok
      // lets the frame loop act on the pass before the gate is looked at again.
      gate.Set(gate._members[1]);
      gate.Ok();
      h->Step();
    }
    ASSERT_FALSE(Vantor::MathUnlocker::IsShow());
  }
  std::vector<std::string> Opened() {
    const auto& all = Application::OpenedUrls();
    // With 2 entries recorded at SetUp and 3 now, this returns just the third.
    return {all.begin() + long(opened0), all.end()};
  }
  const Vantor::Banner& Find(const std::string& id) {
    for (const auto& b : Marketplace::AllBanners())
      if (b.Id == id) return b;
    // A reference cannot stand for "not found", so an unknown id throws, which the test framework
    // reports as a failure.
    throw std::runtime_error("no banner " + id);
  }
  size_t opened0 = 0;
};

TEST_F(MarketLinks, EveryOpenedLinkFollowsAGatePassAndTheNextBannerAsksAgain) {
  const auto& moss = Find("moss_kitchen");
  const auto& pebble = Find("pebble_bay");
  // Open only raises the gate; the address leaves after the pass.
  Marketplace::Open(moss);
  EXPECT_TRUE(Vantor::MathUnlocker::IsShow());
  EXPECT_TRUE(Opened().empty());
  // A second banner while the first waits at the gate does nothing.
  Marketplace::Open(pebble);
  PassGate();
  // The second banner was dropped, not queued: one pass gives one link, that of the first.
  EXPECT_EQ(Opened(), std::vector<std::string>{moss.Url});
  EXPECT_TRUE(Marketplace::IsLocked()) << "locked again after the link";

  Marketplace::Open(pebble);
  EXPECT_TRUE(Vantor::MathUnlocker::IsShow());
  EXPECT_EQ(Opened().size(), 1u);
  Vantor::MathUnlocker::Instance()->Close();
  // A frame is stepped after closing so that a link released late would still be caught by the
  // next check.
  h->Step();
  EXPECT_EQ(Opened().size(), 1u) << "closing the gate opens nothing";

  // The callback form asks every time too, and refuses addresses that are not web pages.
  Marketplace::Open("file:///etc/passwd", {});
  // The address is refused before the gate comes up, so no question is asked for it.
  EXPECT_FALSE(Vantor::MathUnlocker::IsShow());
  bool called = false;
  Marketplace::Open("https://apps.example/page", [&] { called = true; });
  // Still false here: the callback waits for the pass just as the link does.
  EXPECT_FALSE(called);
  PassGate();
  EXPECT_TRUE(called);
  EXPECT_EQ(Opened().back(), "https://apps.example/page");
}

}  // namespace
}  // namespace fh::test
