#include "platform/core/files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

struct ErrorLines {
  std::vector<std::string> lines;
  int id;
  ErrorLines() {
    Log::SetConsole(false);
    id = Log::AddListener([this](LogKind k, std::string_view t) {
      if (k == LogKind::Error) lines.emplace_back(t);
    });
  }
  ~ErrorLines() {
    Log::RemoveListener(id);
    Log::SetConsole(true);
  }
};

TEST(Files, WriteReadAppendListAndDelete) {
  test::TempDir dir;
  ASSERT_TRUE(Files::CreateDirs(dir / "market/pictures"));
  ASSERT_TRUE(Files::CreateDirs(dir / "market/pictures"));  // existing: fine

  ASSERT_TRUE(Files::WriteAtomic(dir / "market/versions", std::string_view("first")));
  ASSERT_TRUE(Files::WriteAtomic(dir / "market/versions", std::string_view("second")));
  EXPECT_EQ(*Files::ReadText(dir / "market/versions"), "second");

  const Bytes png = {0x89, 'P', 'N', 'G', 0x00, 0xff};
  ASSERT_TRUE(Files::WriteAtomic(dir / "market/b1", png));
  EXPECT_EQ(*Files::ReadBytes(dir / "market/b1"), png);

  ASSERT_TRUE(Files::Append(dir / "debug_log.txt", "one\n"));
  ASSERT_TRUE(Files::Append(dir / "debug_log.txt", "two\n"));
  EXPECT_EQ(*Files::ReadText(dir / "debug_log.txt"), "one\ntwo\n");

  // No temporary file is left beside the written ones.
  EXPECT_EQ(*Files::List(dir / "market"), (std::vector<std::string>{"b1", "pictures", "versions"}));

  EXPECT_TRUE(Files::Delete(dir / "market/b1"));
  EXPECT_FALSE(Files::Exists(dir / "market/b1"));
  EXPECT_TRUE(Files::Delete(dir / "market/b1"));  // already gone: nothing to do
}

TEST(Files, StaleTemporaryFromAnInterruptedWriteIsReplacedAndTheTargetKept) {
  test::TempDir dir;
  ASSERT_TRUE(Files::WriteAtomic(dir / "data", std::string_view("old")));
  // A crash between writing the temporary file and the rename leaves both behind.
  ASSERT_TRUE(Files::WriteAtomic(dir / "data.tmp", std::string_view("half of the ne")));
  EXPECT_EQ(*Files::ReadText(dir / "data"), "old");

  ASSERT_TRUE(Files::WriteAtomic(dir / "data", std::string_view("new")));
  EXPECT_EQ(*Files::ReadText(dir / "data"), "new");
  EXPECT_FALSE(Files::Exists(dir / "data.tmp"));
}

TEST(Files, FailuresAreResultsWithOneLogLineNamingThePath) {
  test::TempDir dir;
  ASSERT_TRUE(Files::WriteAtomic(dir / "big", std::string(1000, 'x')));
  ASSERT_TRUE(Files::WriteAtomic(dir / "file", std::string_view("x")));

  struct Case {
    const char* what;
    std::function<std::string()> run;  // returns the error text
    std::filesystem::path path;
  };
  const std::vector<Case> cases = {
      {"read missing", [&] { return Files::ReadText(dir / "missing").error; }, dir / "missing"},
      {"read over cap", [&] { return Files::ReadBytes(dir / "big", 999).error; }, dir / "big"},
      {"write into missing folder",
       [&] { return Files::WriteAtomic(dir / "no/such", std::string_view("x")).error; }, dir / "no/such"},
      {"append into missing folder", [&] { return Files::Append(dir / "no/log", "x").error; },
       dir / "no/log"},
      {"folder where a file is", [&] { return Files::CreateDirs(dir / "file").error; }, dir / "file"},
      {"list missing folder", [&] { return Files::List(dir / "none").error; }, dir / "none"},
      {"delete non-empty folder", [&] { return Files::Delete(dir.path()).error; }, dir.path()},
  };
  for (const auto& c : cases) {
    ErrorLines log;
    const std::string error = c.run();
    EXPECT_FALSE(error.empty()) << c.what;
    ASSERT_EQ(log.lines.size(), 1u) << c.what;
    EXPECT_NE(log.lines[0].find(c.path.string()), std::string::npos) << c.what << ": " << log.lines[0];
  }
  // The cap allows a file of exactly that size, and the failed write left nothing behind.
  EXPECT_TRUE(Files::ReadBytes(dir / "big", 1000));
  EXPECT_FALSE(Files::Exists(dir / "no"));
}

}  // namespace
}  // namespace fh
