// What the real app finds in its data folder at start: a named pipe or a plain file where a file
// or a folder should be, photos whose save the last run did not finish, temporary files of writes a
// crash cut short, and a second copy of the app writing the same folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/support/maker_server_fixture.h"

namespace {

namespace fs = std::filesystem;

using Outcome = fh::test::CommandOutcome;

// Nothing listens there: every request fails at once, as with no network.
constexpr const char* kOffline = "http://127.0.0.1:1";

// The real app, headless. A start that waits on a pipe would never end: `timeout` bounds it.
std::string AppCommand(const fs::path& data, const std::string& server, const std::string& extra = "") {
  return std::string("timeout 120 ") + FERNHOLLOW_EXE + " --headless --frames 240 --server-base " + server +
         " --data-dir '" + data.string() + "' " + extra + " 2>&1";
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void Age(const fs::path& file) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2));
}

TEST(DataFolder, PipesInTheMarketFolderAreNamedOnceEachAndSetAside) {
  fh::test::TempDir data;
  ASSERT_TRUE(fh::Files::CreateDirs(data / "market"));
  ASSERT_EQ(::mkfifo((data / "market/versions").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((data / "market/marketplace").c_str(), 0600), 0);
  const Outcome o = fh::test::RunCommand(AppCommand(data.path(), kOffline));
  ASSERT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(Occurrences(o.output, "market/versions\": not a regular file but a named pipe"), 1) << o.output;
  EXPECT_EQ(Occurrences(o.output, "market/marketplace\": not a regular file but a named pipe"), 1)
      << o.output;
  EXPECT_TRUE(fh::Files::Exists(data / "market/versions.corrupt"));
  EXPECT_TRUE(fh::Files::Exists(data / "market/marketplace.corrupt"));
}

TEST(DataFolder, APipeOrAPlainFileInTheWayIsNamedOnceSetAsideAndMadeAnew) {
  fh::test::TempDir data;
  ASSERT_EQ(::mkfifo((data / "prefs.json").c_str(), 0600), 0);
  ASSERT_TRUE(fh::Files::WriteAtomic(data / "market", std::string_view("not a folder")));

  const Outcome first = fh::test::RunCommand(AppCommand(data.path(), kOffline));
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_EQ(Occurrences(first.output, "a named pipe"), 1) << first.output;
  EXPECT_EQ(Occurrences(first.output, "was not a folder"), 1) << first.output;
  EXPECT_EQ(Occurrences(first.output, "Not a directory"), 0) << first.output;
  EXPECT_TRUE(fh::Files::Exists(data / "prefs.json.corrupt"));
  EXPECT_TRUE(fh::Files::IsRegularFile(data / "market.corrupt"));
  EXPECT_TRUE(fs::is_directory(data / "market"));

  const Outcome second = fh::test::RunCommand(AppCommand(data.path(), kOffline));
  ASSERT_EQ(second.code, 0) << second.output;
  EXPECT_TRUE(fh::Files::IsRegularFile(data / "prefs.json")) << second.output;
  EXPECT_EQ(second.output.find("a named pipe"), std::string::npos) << second.output;
  EXPECT_EQ(second.output.find("not a folder"), std::string::npos) << second.output;
}

TEST(DataFolder, PhotosWhoseSaveWasCutShortReachTheGalleryAndStaleTemporariesGo) {
  fh::test::TempDir data, pictures;
  const std::string jpeg = "\xff\xd8\xff\xe0 a whole photo \xff\xd9";
  ASSERT_TRUE(fh::Files::CreateDirs(data / "pending-photos"));
  // Staged, then the run was killed before the move; one from a version that staged in the data
  // folder itself; temporaries of writes a crash cut short, and one of a writer still at work.
  ASSERT_TRUE(fh::Files::WriteAtomic(data / "pending-photos/Fernhollow(2024-01-31_13-45-10).jpg", jpeg));
  ASSERT_TRUE(fh::Files::WriteAtomic(data / "Fernhollow(2024-01-30_09-00-00)_2.jpg", jpeg));
  const std::vector<std::string> stale = {"pending-photos/Fernhollow(2024-01-31_13-45-11).jpg.tmp-Ab12Cd",
                                          "Fernhollow(2024-01-30_09-00-01).jpg.tmp-x9Y8z7",
                                          "prefs.json.tmp-000000"};
  for (const auto& name : stale) {
    ASSERT_TRUE(fh::Files::WriteAtomic(data / name, std::string_view("half")));
    Age(data / name);
  }
  ASSERT_TRUE(fh::Files::WriteAtomic(data / "prefs.json.tmp-fresh0", std::string_view("at work")));

  const Outcome o = fh::test::RunCommand(
      AppCommand(data.path(), kOffline, "--pictures-dir '" + pictures.path().string() + "'"));
  ASSERT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(*fh::Files::List(pictures.path()),
            (std::vector<std::string>{"Fernhollow(2024-01-30_09-00-00)_2.jpg",
                                      "Fernhollow(2024-01-31_13-45-10).jpg"}));
  EXPECT_EQ(*fh::Files::ReadText(pictures / "Fernhollow(2024-01-31_13-45-10).jpg"), jpeg);
  for (const auto& entry : fs::recursive_directory_iterator(data.path())) {
    EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();
  }
  for (const auto& name : stale) EXPECT_FALSE(fh::Files::Exists(data / name)) << name;
  EXPECT_TRUE(fh::Files::Exists(data / "prefs.json.tmp-fresh0"));

  // Without the permission to write to the pictures, a staged photo waits for a start that has it.
  ASSERT_TRUE(fh::Files::WriteAtomic(data / "pending-photos/Fernhollow(2024-02-01_08-00-00).jpg", jpeg));
  const Outcome denied = fh::test::RunCommand(
      AppCommand(data.path(), kOffline, "--deny storage --pictures-dir '" + pictures.path().string() + "'"));
  ASSERT_EQ(denied.code, 0) << denied.output;
  EXPECT_TRUE(fh::Files::Exists(data / "pending-photos/Fernhollow(2024-02-01_08-00-00).jpg"));
}

TEST(DataFolder, TwoCopiesRewritingTheMarketFolderAtOnceLeaveEachOtherAlone) {
  fh::test::MakerServerFixture server;
  fh::test::TempDir data;
  const fs::path catalogue = server.content() / "market" / "fernhollow.xml";
  auto original = fh::Files::ReadText(catalogue);
  ASSERT_TRUE(original);
  // Three copies, started together, over several rounds: their commits of the folder meet.
  constexpr int kCopies = 3;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    // A new catalogue each round, so that every copy stores it anew and clears the folder.
    std::string changed = *original;
    const auto at = changed.find("bannerShowPeriod=\"");
    ASSERT_NE(at, std::string::npos);
    changed.insert(at + 18, std::to_string(round + 1));
    ASSERT_TRUE(fh::Files::WriteAtomic(catalogue, changed));
    std::string line, logs;
    for (int copy = 0; copy < kCopies; ++copy) {
      const std::string log = "'" + (data / ("copy" + std::to_string(copy) + ".log")).string() + "'";
      line += "(" + AppCommand(data.path(), server.base()) + " > " + log + ") & ";
      logs += " " + log;
    }
    const Outcome all = fh::test::RunCommand(line + "wait; cat" + logs);
    EXPECT_EQ(all.output.find("cannot write"), std::string::npos) << all.output;
    EXPECT_EQ(all.output.find("could not be written"), std::string::npos) << all.output;
  }
  EXPECT_TRUE(fh::Files::IsRegularFile(data / "market/marketplace"));
}

}  // namespace
