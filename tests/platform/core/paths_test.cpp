/*
 * Checks how data, cache and resource folders are chosen when program options, environment
 * variables and defaults compete. Each test changes variables through the fixture's Set, asks
 * Paths for a folder, and compares it with one below a temporary directory. Variables and path
 * options belong to the whole process, so TearDown must restore both or later tests would see this
 * test's folders.
 */
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back afterwards.
class PathsTest : public ::testing::Test {
 protected:
  void Set(const char* name, const std::optional<fs::path>& value) {
    // Only the first call for a name saves the old value; a second save would record what the test
    // itself had set. nullopt means the variable was unset, which differs from set but empty.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // An empty path withdraws the option, so lookup falls back to the environment, as the
    // persistent folder test shows.
    Paths::SetPersistentDataPath({});
    Paths::SetResourcesPath({});
    Paths::SetTemporaryCachePath({});
  }
  test::TempDir dir;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(PathsTest, PersistentFolderOrderIsOptionThenEnvironmentThenXdgThenHome) {
  Set("HOME", dir / "home");
  Set("XDG_DATA_HOME", std::nullopt);
  Set("FERNHOLLOW_DATA_DIR", std::nullopt);
  EXPECT_EQ(Paths::PersistentDataPath(), dir / "home/.local/share/fernhollow");

  // Each step adds a source of higher rank and leaves the lower ones set, so the result proves the
  // order.
  Set("XDG_DATA_HOME", dir / "xdg");
  EXPECT_EQ(Paths::PersistentDataPath(), dir / "xdg/fernhollow");

  Set("FERNHOLLOW_DATA_DIR", dir / "env");
  EXPECT_EQ(Paths::PersistentDataPath(), dir / "env");

  Paths::SetPersistentDataPath(dir / "option");
  EXPECT_EQ(Paths::PersistentDataPath(), dir / "option");
  Paths::SetPersistentDataPath({});
  EXPECT_EQ(Paths::PersistentDataPath(), dir / "env");

  // Every folder asked for was created.
  for (const char* made : {"home/.local/share/fernhollow", "xdg/fernhollow", "env", "option"}) {
    EXPECT_TRUE(fs::is_directory(dir / made)) << made;
  }
}

TEST_F(PathsTest, CacheStaysInsideAnOverriddenDataFolder) {
  Set("HOME", dir / "home");
  Set("XDG_CACHE_HOME", std::nullopt);
  Set("FERNHOLLOW_DATA_DIR", std::nullopt);
  EXPECT_EQ(Paths::TemporaryCachePath(), dir / "home/.cache/fernhollow");

  Set("FERNHOLLOW_DATA_DIR", dir / "env");
  // The data folder override wins over the home cache, which HOME would still give.
  EXPECT_EQ(Paths::TemporaryCachePath(), dir / "env/cache");
  EXPECT_TRUE(fs::is_directory(dir / "env/cache"));

  Paths::SetTemporaryCachePath(dir / "tmpcache");
  EXPECT_EQ(Paths::TemporaryCachePath(), dir / "tmpcache");
}

TEST_F(PathsTest, ResourcesFolderFromOptionOrEnvironment) {
  Set("FH_RESOURCES", dir / "shipped");
  EXPECT_EQ(Paths::ResourcesPath(), dir / "shipped");
  Paths::SetResourcesPath(dir / "other");
  EXPECT_EQ(Paths::ResourcesPath(), dir / "other");
  EXPECT_FALSE(fs::exists(dir / "other"));  // read-only data: never created
}

}  // namespace
}  // namespace fh
