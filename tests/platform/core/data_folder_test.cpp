// The data folder is the family's: only the user may read it, and logs do not show where it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "tests/support/temp_dir.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

unsigned Mode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0xFFFF;
}

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetPersistentDataPath(data); }
  void TearDown() override {
    Prefs::Close();
    Paths::SetPersistentDataPath({});
  }
  TempDir dir;
  fs::path data = dir / "data";
};

TEST_F(DataFolder, FoldersAreOwnerOnlyAndFilesToo) {
  EXPECT_EQ(Mode(Paths::PersistentDataPath()), 0700u);
  ASSERT_TRUE(Files::CreateDirs(data / "market"));
  EXPECT_EQ(Mode(data / "market"), 0700u);
  ASSERT_TRUE(Files::WriteAtomic(data / "market" / "versions", "{}"));
  EXPECT_EQ(Mode(data / "market" / "versions"), 0600u);
  ASSERT_TRUE(Files::Append(data / "debug_log.txt", "line\n"));
  EXPECT_EQ(Mode(data / "debug_log.txt"), 0600u);
  Prefs::Open(data / "prefs.json");
  Prefs::SetString("ForParentsSubscribeEmail", "parent@example.org");
  ASSERT_TRUE(Prefs::Save());
  EXPECT_EQ(Mode(data / "prefs.json"), 0600u);

  // A folder an earlier version made readable by everyone is narrowed when the app first uses it.
  const fs::path older = dir / "older";
  fs::create_directories(older);
  fs::permissions(older, fs::perms(0755), fs::perm_options::replace);
  Paths::SetPersistentDataPath(older);
  Paths::PersistentDataPath();
  EXPECT_EQ(Mode(older), 0700u);
}

TEST_F(DataFolder, LogLinesNameFilesInsideIt) {
  EXPECT_EQ(Paths::ForLog(data / "market" / "marketplace"), "<data>/market/marketplace");
  EXPECT_EQ(Paths::ForLog(data), "<data>");
  EXPECT_EQ(Paths::ForLog("/etc/hosts"), "/etc/hosts");
  // Where one of the data folder and the home lies inside the other, the nearer one names a path.
  const char* home = std::getenv("HOME");
  const std::string oldHome = home ? home : "";
  struct Case {
    fs::path home, path;
    const char* shown;
  } cases[] = {{dir.path(), data / "prefs.json", "<data>/prefs.json"},
               {dir.path(), dir / "Pictures" / "a.jpg", "~/Pictures/a.jpg"},
               {data / "home", data / "home" / "Pictures", "~/Pictures"}};
  for (const Case& c : cases) {
    ::setenv("HOME", c.home.c_str(), 1);
    EXPECT_EQ(Paths::ForLog(c.path), c.shown);
  }
  home ? ::setenv("HOME", oldHome.c_str(), 1) : ::unsetenv("HOME");

  std::vector<std::string> lines;
  const int listener = Log::AddListener([&](LogKind, std::string_view text) { lines.emplace_back(text); });
  Files::ReadText(data / "missing.json");
  Log::RemoveListener(listener);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"<data>/missing.json\""), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find(dir.path().string()), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace fh::test
