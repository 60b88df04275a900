// A full or failing disk while the catalogue is stored: the download is logged and dropped, the
// stored catalogue, pictures and tags stay as they were, the app goes on showing them, and the
// next start on a sound disk stores the new catalogue.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "platform/core/files.h"
#include "promo/market_cache.h"
#include "promo/marketplace.h"
#include "tests/promo/market_fixture.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

class DiskFaults : public MarketFixture {};

TEST_F(DiskFaults, AFailingWriteKeepsTheStoredCatalogue) {
  StartOnline();
  ASSERT_TRUE(Vantor::Marketplace::IsLoad());
  const auto before = Snapshot(Market());
  auto xml = Files::ReadText(CatalogueFile());
  ASSERT_TRUE(xml);
  std::string changed = *xml;
  changed.replace(changed.find("bannerShowPeriod=\""), 18, "bannerShowPeriod=\"7");
  WriteCatalogue(changed);

  for (const FileStep step : {FileStep::Write, FileStep::Sync, FileStep::Rename}) {
    for (const int err : {ENOSPC, EIO, EACCES}) {
      Files::InjectFault(step, 1, err, 1000);
      StartOnline();
      Files::ClearFaults();
      EXPECT_EQ(Snapshot(Market()), before) << int(step) << " " << err;
      EXPECT_GE(h->Count(LogKind::Error), 1) << h->LogText();
      h->Step(10);  // the run goes on
    }
  }
  StartOnline();
  EXPECT_NE(Snapshot(Market()), before) << "a sound disk takes the new catalogue";
}

}  // namespace
}  // namespace fh::test

namespace fh::test {
namespace {

// A damaged market cache: the run goes on without it, names the file by its place in the data
// folder, and the next start online rebuilds it (a damaged catalogue whose tag the server still
// knows would otherwise be answered with 304 for good).
struct CacheDamage {
  const char* file;
  const char* name;
  std::string bytes;
};

void PrintTo(const CacheDamage& d, std::ostream* os) { *os << d.file << " " << d.name; }

class DamagedCache : public MarketFixture, public testing::WithParamInterface<CacheDamage> {};

TEST_P(DamagedCache, IsNamedAndRebuilt) {
  StartOnline();
  ASSERT_TRUE(Vantor::Marketplace::IsLoad());
  const fs::path file = Market() / GetParam().file;
  const auto good = Files::ReadText(file);
  ASSERT_TRUE(good);
  std::string bytes = GetParam().bytes;
  if (std::string(GetParam().name) == "Truncated") bytes = good->substr(0, good->size() / 2);
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view(bytes)));

  Start(Offline());
  h->Step(30);
  EXPECT_TRUE(h->LogContains(std::string("market/") + GetParam().file)) << h->LogText();

  StartOnline();
  EXPECT_TRUE(Vantor::Marketplace::IsLoad());
  const auto rebuilt = Files::ReadText(file);
  ASSERT_TRUE(rebuilt);
  if (std::string(GetParam().file) == "versions") {
    EXPECT_FALSE(Vantor::MarketCache(Market()).ReadVersions().empty());
  } else {
    EXPECT_EQ(*rebuilt, *good);
  }
}

std::string Random(size_t n) {
  std::string s(n, '\0');
  unsigned x = 7;
  for (char& c : s) c = char((x = x * 1103515245u + 12345u) >> 16);
  return s;
}

const CacheDamage kDamages[] = {
    {"marketplace", "RandomBytes", Random(4096)},
    {"marketplace", "Truncated", ""},
    {"marketplace", "Empty", ""},
    {"marketplace", "FiftyMegabytes", std::string(50u << 20, '<')},
    {"versions", "RandomBytes", Random(4096)},
    {"versions", "Truncated", ""},
    {"versions", "Empty", ""},
    {"versions", "FiftyMegabytes", std::string(50u << 20, '{')},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedCache, testing::ValuesIn(kDamages),
                         [](const auto& i) { return std::string(i.param.file) + "_" + i.param.name; });

}  // namespace
}  // namespace fh::test
