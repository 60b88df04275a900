/*
 * Checks where saved photos go and how a staged file gets into that folder. The folder test points
 * the environment at a made-up home and config; the others stage a file, call SaveExistingFile and
 * then compare the gallery folder with the staging place. Saving takes the staged file away on
 * success and leaves it on failure. The folder is set through static calls, so a test that sets it
 * sets an empty path again at its end, and injected file faults are cleared before the next check.
 */
#include "platform/device/gallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope.
class EnvVar {
 public:
  // Keeps the pointer and not a copy of the name, so the name must outlive this object; the
  // callers pass literals.
  EnvVar(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may make the pointer from getenv stale.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  // Empty when the variable was not set at all. The destructor then unsets it, which is not the
  // same as setting it to an empty text.
  std::optional<std::string> old_;
};

// The permission bits of p, or 0 when stat fails, so a missing file cannot match the 0700 or 0600
// expected below.
unsigned Mode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(Gallery, TheFolderComesFromTheUserDirectoriesElsePictures) {
  Harness h;
  const fs::path home = h.dataDir() / "home";
  EnvVar homeVar("HOME", home.string());
  EnvVar configVar("XDG_CONFIG_HOME", (h.dataDir() / "config").string());
  fs::create_directories(h.dataDir() / "config");
  struct Case {
    const char* file;  // user-dirs.dirs; null: none
    fs::path folder;
  } cases[] = {
      {nullptr, home / "Pictures" / "Fernhollow"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       home / "Bilder" / "Fernhollow"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"\n", fs::path("/srv/photos/Fernhollow")},
      {"# relative paths are not allowed\nXDG_PICTURES_DIR=\"Bilder\"\n", home / "Pictures" / "Fernhollow"},
      {"XDG_PICTURES_DIR=$HOME/unquoted\n", home / "Pictures" / "Fernhollow"},
  };
  for (const Case& c : cases) {
    const fs::path file = h.dataDir() / "config" / "user-dirs.dirs";
    // Removed first so that the case without a file does not read the text of an earlier case.
    fs::remove(file);
    if (c.file) {
      ASSERT_TRUE(Files::WriteAtomic(file, std::string_view(c.file)));
    }
    // The same path holds other text in each round, so Folder() has to answer from the current
    // file and not from an earlier result.
    EXPECT_EQ(Gallery::Folder(), c.folder) << (c.file ? c.file : "(no file)");
  }
  Gallery::SetFolder(h.dataDir() / "chosen");
  EXPECT_EQ(Gallery::Folder(), h.dataDir() / "chosen");

  // A failure names a folder in the home as "~/...", not with the user's name.
  fs::create_directories(home);
  // A plain file where the gallery path needs a directory: nothing can be created below it, so the
  // save has to fail.
  ASSERT_TRUE(Files::WriteAtomic(home / "file", std::string_view("x")));
  ASSERT_TRUE(Files::WriteAtomic(h.dataDir() / "p.jpg", std::string_view("photo")));
  Gallery::SetFolder(home / "file" / "Fernhollow");
  EXPECT_FALSE(Gallery::SaveExistingFile(h.dataDir() / "p.jpg"));
  EXPECT_TRUE(h.LogContains("\"~/file/Fernhollow\"")) << h.LogText();
  EXPECT_FALSE(h.LogContains(home.string()));
  Gallery::SetFolder({});
}

TEST(Gallery, SavingNeverReplacesAPhotoAndLeavesNothingBehind) {
  Harness h;
  const fs::path folder = h.dataDir() / "Pictures" / "Fernhollow";
  Gallery::SetFolder(folder);
  // Stages under the same name each time, so the second and third saves collide with a photo
  // already in the folder.
  auto stage = [&](std::string_view content) {
    const fs::path p = h.dataDir() / "a.jpg";
    EXPECT_TRUE(Files::WriteAtomic(p, content));
    return p;
  };
  auto first = Gallery::SaveExistingFile(stage("first"));
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, folder / "a.jpg");
  // The save created the folder itself; folder and photo are open to the owner only.
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(Mode(*first), 0600u);
  auto second = Gallery::SaveExistingFile(stage("second"));
  auto third = Gallery::SaveExistingFile(stage("third"));
  ASSERT_TRUE(second && third);
  // A taken name gets a number from 2 upwards before the extension: a.jpg, a_2.jpg, a_3.jpg.
  EXPECT_EQ(*second, folder / "a_2.jpg");
  EXPECT_EQ(*third, folder / "a_3.jpg");
  EXPECT_EQ(*Files::ReadText(folder / "a.jpg"), "first");
  EXPECT_EQ(*Files::ReadText(folder / "a_3.jpg"), "third");
  EXPECT_FALSE(Files::Exists(h.dataDir() / "a.jpg"));

  // A missing source fails without adding an entry: the folder still holds the three photos.
  EXPECT_FALSE(Gallery::SaveExistingFile(h.dataDir() / "gone.jpg"));
  EXPECT_EQ(Files::List(folder)->size(), 3u);
  Gallery::SetFolder({});
}

TEST(Gallery, AMoveAcrossFileSystemsCopiesThenRemoves) {
  Harness h;
  struct stat a {
  }, b{};
  // Differing device numbers mean two file systems, which a link or rename cannot cross. Without a
  // second one there is nothing to test here.
  if (::stat("/dev/shm", &a) != 0 || ::stat(h.dataDir().c_str(), &b) != 0 || a.st_dev == b.st_dev) {
    GTEST_SKIP() << "no second file system to move from";
  }
  // A writable array, because mkdtemp replaces the X characters in place with the name it made.
  char pattern[] = "/dev/shm/fh-gallery-XXXXXX";
  ASSERT_TRUE(::mkdtemp(pattern));
  const fs::path other = pattern;
  const fs::path staged = other / "b.jpg";
  ASSERT_TRUE(Files::WriteAtomic(staged, std::string_view("photo")));
  Gallery::SetFolder(h.dataDir() / "Pictures");
  auto saved = Gallery::SaveExistingFile(staged);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*Files::ReadText(*saved), "photo");
  EXPECT_FALSE(Files::Exists(staged));
  EXPECT_EQ(*Files::List(h.dataDir() / "Pictures"), std::vector<std::string>{"b.jpg"}) << "no part file left";
  Gallery::SetFolder({});
  fs::remove_all(other);
}

// A full disk while a photo is saved, on the data folder's file system (the photo is linked) and
// from another one (it is copied): the earlier photos stay, the failure is logged, nothing is left
// in the pictures and the photo is still there for another try.
TEST(Gallery, AFullDiskWhileSavingKeepsTheEarlierPhotosAndLeavesNothingBehind) {
  Harness h;
  const fs::path folder = h.dataDir() / "Pictures";
  Gallery::SetFolder(folder);
  ASSERT_TRUE(Files::WriteAtomic(h.dataDir() / "a.jpg", std::string_view("earlier")));
  // Puts a photo named a.jpg in the folder, so the saves below meet a taken name. The save also
  // moves the staged file away, which frees its path for the next one.
  ASSERT_TRUE(Gallery::SaveExistingFile(h.dataDir() / "a.jpg"));

  std::vector<fs::path> stages = {h.dataDir()};
  struct stat shm {
  }, data{};
  char pattern[] = "/dev/shm/fh-gallery-XXXXXX";
  // The mkdtemp call stands last so that it runs only when the other conditions hold: pattern
  // names a real directory exactly when the result is true, and only then is it removed at the
  // end.
  const bool otherFileSystem = ::stat("/dev/shm", &shm) == 0 && ::stat(h.dataDir().c_str(), &data) == 0 &&
                               shm.st_dev != data.st_dev && ::mkdtemp(pattern);
  if (otherFileSystem) stages.push_back(pattern);

  for (const fs::path& stage : stages) {
    const fs::path staged = stage / "a.jpg";
    // Staged once for all steps: each failed save must leave the file in place, or the next step
    // would have nothing to save.
    ASSERT_TRUE(Files::WriteAtomic(staged, std::string_view("the new photo")));
    // Two steps are tried for the linked photo and three for the copied one.
    for (FileStep step : {FileStep::Write, FileStep::Sync, FileStep::Rename}) {
      const std::string what = staged.string() + ", step " + std::to_string(int(step));
      const bool linked = stage == h.dataDir();
      if (linked && step == FileStep::Write) continue;  // a link writes no data
      // The check below wants exactly one error for this step, so earlier ones must go.
      h.ClearLog();
      // A copy is tried only after the link across file systems was refused: its own link is the
      // second one.
      Files::InjectFault(step, !linked && step == FileStep::Rename ? 2 : 1,
                         step == FileStep::Write ? ENOSPC : EIO);
      EXPECT_FALSE(Gallery::SaveExistingFile(staged)) << what;
      // Cleared before the checks, which use Files themselves and must not run into a fault left
      // over.
      Files::ClearFaults();
      EXPECT_EQ(h.Count(LogKind::Error), 1) << what << "\n" << h.LogText();
      EXPECT_EQ(*Files::List(folder), std::vector<std::string>{"a.jpg"}) << what;
      EXPECT_EQ(*Files::ReadText(folder / "a.jpg"), "earlier") << what;
      EXPECT_EQ(*Files::ReadText(staged), "the new photo") << what;
    }
    // The same staged file, after all the failures, now saves normally.
    auto saved = Gallery::SaveExistingFile(staged);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*Files::ReadText(*saved), "the new photo");
    // Brings the folder back to a.jpg alone, as the listing check for the next stage expects.
    Files::Delete(*saved);
  }
  if (otherFileSystem) fs::remove_all(pattern);
  Gallery::SetFolder({});
}

}  // namespace
}  // namespace fh::test
