// Bad pictures in the catalogue: a picture that is missing (404), bytes that are no picture, a
// PNG cut short, a picture over the size the views need, or pictures over the memory budget.
// Every good banner still shows (from the stored copy where needed), only the bad ones are left
// out, and a stored picture is never replaced by a bad one: online, on the next start, offline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/files.h"
#include "platform/render/texture.h"
#include "promo/marketplace.h"
#include "tests/promo/market_fixture.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;
using Vantor::Marketplace;

std::vector<std::string> Ids(const std::vector<Vantor::Banner>& list) {
  std::vector<std::string> ids;
  for (const auto& b : list) ids.push_back(b.Id);
  return ids;
}

std::string Read(const fs::path& p) {
  auto text = Files::ReadText(p);
  return text ? *text : std::string();
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Png(int width, int height) {
  const auto png =
      Texture::Create({.width = width, .height = height, .fill = {40, 160, 90, 255}})->EncodePng();
  return std::string(png.begin(), png.end());
}

class BadPictures : public MarketFixture {
 protected:
  // The banners each view shows: the carousel's big ones and every category page.
  std::map<std::string, std::vector<std::string>> Shown() {
    std::map<std::string, std::vector<std::string>> shown;
    if (Marketplace::BigBanners()) shown["big"] = Ids(*Marketplace::BigBanners());
    for (const auto& c : Marketplace::Categories()) shown[c.Id] = Ids(c.Banners);
    return shown;
  }
  // Adds a banner to the "general_games" page.
  void AddBanner(std::string& xml, const std::string& id, const std::string& picture) {
    const std::string at = "  <category id=\"general_games\">\n";
    xml.insert(xml.find(at) + at.size(), "    <banner id=\"" + id +
                                             "\" url=\"https://apps.corvello.example/" + id +
                                             "\" src=\"{server}/pictures/" + picture + "\"/>\n");
  }
};

TEST_F(BadPictures, OnlyTheBadBannersAreLeftOutAndStoredPicturesStay) {
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  const auto before = Shown();
  const std::string storedStars = Read(Market() / "star_lanterns");
  const std::string storedBand = Read(Market() / "burrow_band");

  // A new banner whose picture is missing, another whose PNG is cut short; random bytes for a
  // known banner's picture, and a known banner's picture cut short.
  std::string xml = Read(CatalogueFile());
  AddBanner(xml, "lost_game", "no_such_picture.png");
  const std::string png = Read(server.content() / "pictures" / "icon_moss_kitchen.png");
  Write(server.content() / "pictures" / "half.png", png.substr(0, png.size() / 2));
  AddBanner(xml, "half_game", "half.png");
  WriteCatalogue(xml);
  std::mt19937 random(25);
  std::string noise(4000, '\0');
  for (char& c : noise) c = char(random());
  Write(server.content() / "pictures" / "icon_star_lanterns.png", noise);
  const std::string band = Read(server.content() / "pictures" / "icon_burrow_band.png");
  Write(server.content() / "pictures" / "icon_burrow_band.png", band.substr(0, band.size() - 40));

  for (const char* start : {"online", "next start", "offline"}) {
    SCOPED_TRACE(start);
    if (std::string_view(start) == "offline") {
      Start(Offline());
    } else {
      StartOnline();
    }
    ASSERT_TRUE(Marketplace::IsLoad());
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Read(Market() / "star_lanterns"), storedStars);
    EXPECT_EQ(Read(Market() / "burrow_band"), storedBand);
    EXPECT_FALSE(fs::exists(Market() / "lost_game"));
    EXPECT_FALSE(fs::exists(Market() / "half_game"));
    EXPECT_GT(Marketplace::Texture("star_lanterns")->Width(), 1);
    EXPECT_NE(Read(Market() / "marketplace").find("lost_game"), std::string::npos)
        << "the new catalogue is kept";
  }
}

// A first start (nothing stored) with one missing picture shows the rest at once.
TEST_F(BadPictures, AFirstStartShowsEveryBannerWhosePictureArrived) {
  std::string xml = Read(CatalogueFile());
  AddBanner(xml, "lost_game", "no_such_picture.png");
  WriteCatalogue(xml);
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  const auto shown = Shown();
  EXPECT_EQ(shown.at("general_games"),
            (std::vector<std::string>{"star_lanterns", "cloud_garden", "moss_kitchen_icon"}));
  EXPECT_EQ(shown.at("big").size(), 3u);
  EXPECT_GT(Marketplace::Texture("moss_kitchen")->Width(), 1);
}

// Pictures over 2048 pixels a side are refused by their header; the catalogue's pictures together
// stay within Marketplace::kPictureBudgetBytes decoded, in catalogue order, and every view shares
// one texture per picture.
TEST_F(BadPictures, PicturesStayWithinTheirSizeAndTheBudget) {
  Write(server.content() / "pictures" / "full.png", Png(2048, 2048));  // 16 MiB decoded
  Write(server.content() / "pictures" / "wide.png", Png(2049, 16));
  std::string banners;
  for (int i = 0; i < 5; ++i)
    banners += "<banner id=\"full" + std::to_string(i) +
               "\" url=\"https://a.example/\" src=\"{server}/pictures/full.png\"/>";
  WriteCatalogue("<marketplace bannerShowPeriod=\"1\"><category id=\"big\">" + banners +
                 "<banner id=\"wide\" url=\"https://a.example/\" src=\"{server}/pictures/wide.png\"/>"
                 "</category></marketplace>");
  StartOnline();
  ASSERT_TRUE(Marketplace::IsLoad());
  ASSERT_TRUE(Marketplace::BigBanners());
  EXPECT_EQ(Ids(*Marketplace::BigBanners()), (std::vector<std::string>{"full0", "full1", "full2", "full3"}));
  EXPECT_FALSE(fs::exists(Market() / "wide"));
  EXPECT_FALSE(fs::exists(Market() / "full4"));
  std::size_t held = 0;
  for (const auto& b : *Marketplace::BigBanners()) {
    const TexturePtr t = Marketplace::Texture(b.Id);
    EXPECT_EQ(t, Marketplace::Texture(b.Id)) << "one texture per picture";
    held += std::size_t(t->Width()) * std::size_t(t->Height()) * 4;
  }
  EXPECT_LE(held, Marketplace::kPictureBudgetBytes);
  // A stored picture over the side limit (from an older version, say) is refused as well; no view
  // holds the old texture any more.
  Write(Market() / "full0", Png(4096, 8));
  EXPECT_EQ(Marketplace::Texture("full0")->Width(), 1);
}

}  // namespace
}  // namespace fh::test
