// What stands in the market folder is not always what the app wrote there: a plain file where the
// folder should be, a named pipe or a folder in a stored file's place, or the temporary files of
// another copy of the app that writes the same folder at this moment.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/files.h"
#include "promo/marketplace.h"
#include "tests/promo/market_fixture.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

class MarketFolder : public MarketFixture {};

TEST_F(MarketFolder, AWrongKindOfEntryIsNamedOnceSetAsideAndMadeAnew) {
  struct Case {
    const char* entry;  // below the data folder
    const char* kind;   // as the log names it
    void (*make)(const fs::path&);
  } cases[] = {
      {"market", "not a folder",
       [](const fs::path& p) { ASSERT_TRUE(Files::WriteAtomic(p, std::string_view("x"))); }},
      {"market/marketplace", "a named pipe",
       [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"market/versions", "a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"market/marketplace", "a folder",
       [](const fs::path& p) { ASSERT_TRUE(Files::CreateDirs(p / "inside")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    fs::remove_all(Market());
    if (fs::path(c.entry).has_parent_path()) {
      StartOnline();
      ASSERT_TRUE(Vantor::Marketplace::IsLoad());
      fs::remove(data.path() / c.entry);
    }
    c.make(data.path() / c.entry);

    // The start is not held up; the entry is named and set aside.
    StartOnline();
    EXPECT_TRUE(h->LogContains(c.kind)) << h->LogText();
    EXPECT_TRUE(Files::Exists(data.path() / (std::string(c.entry) + ".corrupt"))) << h->LogText();
    EXPECT_TRUE(fs::is_directory(Market()));

    // By the next start at the latest the folder is whole again, and nothing more is said.
    StartOnline();
    EXPECT_TRUE(Vantor::Marketplace::IsLoad()) << h->LogText();
    EXPECT_TRUE(Files::IsRegularFile(Market() / "marketplace"));
    EXPECT_TRUE(Files::IsRegularFile(Market() / "versions"));
    StartOnline();
    EXPECT_TRUE(Vantor::Marketplace::IsLoad());
    EXPECT_EQ(h->Count(LogKind::Error), 0) << h->LogText();
    fs::remove_all(data.path() / (std::string(c.entry) + ".corrupt"));
  }
}

TEST_F(MarketFolder, AnotherWritersTemporaryFilesOutliveTheCleanUpUntilTheyAreStale) {
  StartOnline();
  ASSERT_TRUE(Vantor::Marketplace::IsLoad());
  // Another copy is writing a picture and the catalogue right now; a third crashed long ago.
  const fs::path fresh1 = Market() / "b1.tmp-Ab12Cd", fresh2 = Market() / "marketplace.tmp-x9Y8z7";
  const fs::path stale = Market() / "b2.tmp-Zz00Zz";
  for (const auto& p : {fresh1, fresh2, stale}) ASSERT_TRUE(Files::WriteAtomic(p, std::string_view("half")));
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));

  // A changed catalogue is stored anew, which clears what it no longer lists.
  auto xml = Files::ReadText(CatalogueFile());
  ASSERT_TRUE(xml);
  std::string changed = *xml;
  changed.replace(changed.find("bannerShowPeriod=\""), 18, "bannerShowPeriod=\"7");
  WriteCatalogue(changed);
  ASSERT_TRUE(Files::WriteAtomic(Market() / "unlisted", std::string_view("an old picture")));
  StartOnline();
  ASSERT_TRUE(Vantor::Marketplace::IsLoad());
  EXPECT_FALSE(Files::Exists(Market() / "unlisted"));
  EXPECT_TRUE(Files::Exists(fresh1));
  EXPECT_TRUE(Files::Exists(fresh2));
  EXPECT_FALSE(Files::Exists(stale));
}

}  // namespace
}  // namespace fh::test
