/*
 * Exercises the Prefs store against real files in a temporary folder: typed values, saving and
 * reopening, failed writes and damaged files. Prefs is one static store, so the tests share it and
 * the fixture closes it after each of them. The usual path is Open, some Set calls, Save or Close,
 * then a second Open whose reads show what reached the disk. Logged errors are collected on the
 * way, because how often a problem is reported is part of what is checked.
 */
#include "platform/core/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  // Collects error texts in errors for the tests to count. The console is turned off because many
  // tests provoke errors on purpose.
  PrefsTest() {
    Log::SetConsole(false);
    listener_ = Log::AddListener([this](LogKind k, std::string_view t) {
      if (k == LogKind::Error) errors.emplace_back(t);
    });
  }
  // Close comes first, while the listener and the folder still exist: it may save pending values
  // and log an error. The listener captures this, so it has to be removed before the fixture's
  // members go.
  ~PrefsTest() override {
    Prefs::Close();
    Log::RemoveListener(listener_);
    Log::SetConsole(true);
  }
  // Closing drops the values held in memory, after saving pending ones, so reads that follow show
  // what the file holds.
  void Reopen() {
    Prefs::Close();
    Prefs::Open(file);
  }

  // Declared before file, whose initialiser uses it.
  test::TempDir dir;
  fs::path file = dir / "prefs.json";
  std::vector<std::string> errors;

 private:
  int listener_ = 0;
};

TEST_F(PrefsTest, ValuesSurviveReopenWithTheirTypes) {
  Prefs::Open(file);
  EXPECT_FALSE(Prefs::HasKey("first_start"));  // no file yet: an empty store
  Prefs::SetInt("first_start", 1);
  Prefs::SetInt("min", INT32_MIN);
  Prefs::SetFloat("volume", 0.1f);
  // NaN is unequal to itself, hence the isnan check after reopening. JSON has no number for NaN or
  // infinity, so these two need their own form in the file.
  Prefs::SetFloat("odd", NAN);
  Prefs::SetFloat("far", -INFINITY);
  Prefs::SetString("ForParentsSubscribeEmail", "mum@example.org");
  Prefs::SetString("text", "Grüße \"quoted\"\n\xe4\xb8\xad");
  Prefs::SetString("empty", "");
  ASSERT_TRUE(Prefs::Save());
  Reopen();

  EXPECT_EQ(Prefs::GetInt("first_start"), 1);
  EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);  // exact, not merely close
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("odd")));
  EXPECT_EQ(Prefs::GetFloat("far"), -INFINITY);
  EXPECT_EQ(Prefs::GetString("ForParentsSubscribeEmail"), "mum@example.org");
  EXPECT_EQ(Prefs::GetString("text"), "Grüße \"quoted\"\n\xe4\xb8\xad");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "default"), "");
  EXPECT_TRUE(errors.empty());

  // The file keeps the type beside each value.
  const auto doc = nlohmann::json::parse(*Files::ReadText(file));
  // The nested braces build the object {"int": 1}, as nlohmann::json reads a list of string-first
  // pairs as an object.
  EXPECT_EQ(doc["values"]["first_start"], nlohmann::json({{"int", 1}}));
  EXPECT_EQ(doc["values"]["ForParentsSubscribeEmail"], nlohmann::json({{"string", "mum@example.org"}}));
}

TEST_F(PrefsTest, TypeMismatchReadsTheDefaultAndASetReplacesTheType) {
  Prefs::Open(file);
  // The text looks like a number on purpose: GetInt must still give its default, not 4.
  Prefs::SetString("RateUs", "4");
  EXPECT_TRUE(Prefs::HasKey("RateUs"));  // existence counts whatever the type
  EXPECT_EQ(Prefs::GetInt("RateUs", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("RateUs", 2.5f), 2.5f);
  EXPECT_EQ(Prefs::GetInt("missing", 7), 7);

  Prefs::SetInt("RateUs", 4);
  EXPECT_EQ(Prefs::GetInt("RateUs", -1), 4);
  EXPECT_EQ(Prefs::GetString("RateUs", "none"), "none");
  Prefs::SetInt("count", 3);
  EXPECT_EQ(Prefs::GetFloat("count", 9.0f), 9.0f);  // no silent int-to-float conversion
}

TEST_F(PrefsTest, DeletesAndUnsavedChangesReachTheFileAtClose) {
  Prefs::Open(file);
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetInt("c", 3);
  ASSERT_TRUE(Prefs::Save());
  Prefs::DeleteKey("a");
  Prefs::DeleteKey("never-there");
  Reopen();  // Close saves the pending delete
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);

  Prefs::DeleteAll();
  Prefs::Open(dir / "other.json");  // switching stores saves the old one first
  Prefs::Open(file);
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
}

TEST_F(PrefsTest, FirstUseOpensPrefsJsonInThePersistentFolder) {
  // Has to come before the first SetInt, which opens the store by itself because no test leaves
  // one open.
  Paths::SetPersistentDataPath(dir / "data");
  Prefs::SetInt("first_start", 1);
  EXPECT_EQ(Prefs::File(), dir / "data/prefs.json");
  // Close writes the file while the folder is still set; the path is static and is then put back
  // for later tests.
  Prefs::Close();
  Paths::SetPersistentDataPath({});
  EXPECT_TRUE(Files::Exists(dir / "data/prefs.json"));
}

TEST_F(PrefsTest, CrashedSaveLeavesTheLastCompleteStore) {
  Prefs::Open(file);
  Prefs::SetInt("RateUs", 3);
  ASSERT_TRUE(Prefs::Save());
  // A save cut off before its rename leaves a half-written temporary file next to the store.
  ASSERT_TRUE(
      Files::WriteAtomic(dir / "prefs.json.tmp", std::string_view(R"({"prefs": 1, "values": {"Rat)")));
  // Nothing is pending here, so the next Open has to choose between the good store and the
  // leftover. Reading 3 with no error shows that the leftover is ignored, and the save after it
  // that it does not get in the way.
  Prefs::Close();

  Prefs::Open(file);
  EXPECT_EQ(Prefs::GetInt("RateUs"), 3);
  EXPECT_TRUE(errors.empty());
  Prefs::SetInt("RateUs", 5);
  ASSERT_TRUE(Prefs::Save());
  Reopen();
  EXPECT_EQ(Prefs::GetInt("RateUs"), 5);
}

TEST_F(PrefsTest, FailedSaveReportsFalseAndKeepsTheValues) {
  // The folder "gone" is never made, so the write itself fails.
  Prefs::Open(dir / "gone/prefs.json");
  Prefs::SetInt("RateUs", 2);
  EXPECT_FALSE(Prefs::Save());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("gone/prefs.json"), std::string::npos);
  EXPECT_EQ(Prefs::GetInt("RateUs"), 2);
}

TEST_F(PrefsTest, FailingDisksLoseNoSavedValue) {
  Prefs::Open(file);
  Prefs::SetInt("RateUs", 3);
  ASSERT_TRUE(Prefs::Save());
  // Nine rounds, three steps by three error codes. Each injected fault is used up by the one Save
  // that fails.
  for (FileStep step : {FileStep::Write, FileStep::Sync, FileStep::Rename}) {
    for (int err : {ENOSPC, EIO, EACCES}) {
      errors.clear();
      Prefs::SetInt("RateUs", 4);
      Files::InjectFault(step, 1, err);
      EXPECT_FALSE(Prefs::Save());
      EXPECT_EQ(errors.size(), 1u);
      EXPECT_EQ(Prefs::GetInt("RateUs"), 4);  // the run goes on with its values
      // Back to 3 before closing, so every round starts from the same file. The successful save at
      // close also lets the next round's failure be logged again, which the count of one error per
      // round relies on.
      Prefs::SetInt("RateUs", 3);
      Reopen();  // closing saves the pending value, now that the disk works again
    }
  }
  // The file on the disk is still the last good save.
  Prefs::SetInt("RateUs", 4);
  Files::InjectFault(FileStep::Rename, 1, EIO);
  EXPECT_FALSE(Prefs::Save());
  // Read straight from the disk, since Prefs itself would answer with the unsaved 4.
  const auto stored = nlohmann::json::parse(*Files::ReadText(file));
  EXPECT_EQ(stored["values"]["RateUs"]["int"], 3);
  // A failed rename must not leave its temporary file behind, nor may any round have set a store
  // aside.
  EXPECT_EQ(*Files::List(dir.path()), (std::vector<std::string>{"prefs.json"}));
}

TEST_F(PrefsTest, AFullDiskIsReportedOnceUntilASaveSucceedsAgain) {
  Prefs::Open(file);
  // The fault is made to last through all five saves, unlike the single failures in the test
  // above.
  Files::InjectFault(FileStep::Write, 1, ENOSPC, 1000);
  for (int i = 0; i < 5; ++i) {
    Prefs::SetInt("RateUs", i);
    EXPECT_FALSE(Prefs::Save());
  }
  EXPECT_EQ(errors.size(), 1u);
  Files::InjectFault(FileStep::Write, 1, ENOSPC, 0);  // space again
  EXPECT_TRUE(Prefs::Save());
  Files::InjectFault(FileStep::Write, 1, ENOSPC, 1000);
  // No value was set since the good save, so this also expects Save to write when nothing has
  // changed.
  EXPECT_FALSE(Prefs::Save());
  EXPECT_EQ(errors.size(), 2u) << "a fault that came back is said again";
  // Faults outlive the test body, and the fixture's Close may still want to write.
  Files::ClearFaults();
}

TEST_F(PrefsTest, APipeOrAFolderInTheFilesPlaceIsSetAsideAndTheFileMadeAnew) {
  for (const char* kind : {"a named pipe", "a folder"}) {
    SCOPED_TRACE(kind);
    // A fresh folder each round, so the backup name is free again. The store is closed before the
    // round ends and the folder goes.
    test::TempDir here;
    const fs::path f = here / "prefs.json";
    if (kind == std::string("a named pipe")) {
      ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
    } else {
      // The folder is given content, so it cannot be dealt with as an empty one.
      ASSERT_TRUE(Files::CreateDirs(f / "inside"));
    }
    errors.clear();
    Prefs::Open(f);  // would wait for a writer for good on a pipe opened the usual way
    EXPECT_FALSE(Prefs::HasKey("RateUs"));
    ASSERT_EQ(errors.size(), 1u);
    // kind doubles as the wording the error has to contain.
    EXPECT_NE(errors[0].find(kind), std::string::npos) << errors[0];
    EXPECT_TRUE(Files::Exists(here / "prefs.json.corrupt"));
    Prefs::SetInt("RateUs", 5);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    Prefs::Open(f);
    EXPECT_EQ(Prefs::GetInt("RateUs"), 5);
    EXPECT_EQ(errors.size(), 1u);
    Prefs::Close();
  }
}

// The store must be able to read what it writes: a store at the size limit saves and loads back, and
// one past it is refused with an error that keeps the last good file.
TEST_F(PrefsTest, AStoreAtItsSizeLimitLoadsBackAndOnePastItIsNotSaved) {
  Prefs::SetSizeLimit(64 * 1024);
  Prefs::Open(file);
  int keys = 0;
  do {
    for (int i = 0; i < 100; ++i, ++keys) Prefs::SetInt("key" + std::to_string(keys), keys);
    ASSERT_TRUE(Prefs::Save()) << keys;
  } while (fs::file_size(file) < 60 * 1024);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("key" + std::to_string(keys - 1), -1), keys - 1);
  EXPECT_TRUE(errors.empty()) << errors.front();

  const auto goodSize = fs::file_size(file);
  // At least 60 KiB are stored already; 8 KiB more makes 68, past the limit of 64.
  Prefs::SetString("big", std::string(8 * 1024, 'x'));
  EXPECT_FALSE(Prefs::Save());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("over the limit"), std::string::npos) << errors[0];
  EXPECT_EQ(fs::file_size(file), goodSize);
  // Without this the save at close would be refused as well and log a second error.
  Prefs::DeleteKey("big");
  Reopen();
  EXPECT_EQ(Prefs::GetInt("key0", -1), 0);
  EXPECT_EQ(errors.size(), 1u);
  // The limit is static, so the small one would otherwise carry over to later tests.
  Prefs::SetSizeLimit(0);
}

TEST_F(PrefsTest, DamagedFilesAreKeptAsideLoggedOnceAndTheStoreStartsEmpty) {
  // One bad entry condemns the whole file: the cut-short text holds a complete RateUs, yet it must
  // not be read. 4294967296 is 2^32, which would become 0 if it were merely cut to 32 bits.
  const std::string cases[] = {
      "",                                                          // empty
      "\x01\x02 not json",                                         // garbage
      R"({"prefs": 1, "values": {"RateUs": {"int": 4}, "first_)",  // cut short
      R"([1, 2, 3])",                                              // not an object
      R"({"values": {"a": {"int": 1}}})",                          // no format number
      R"({"prefs": 1, "values": {"a": {"int": "1"}}})",            // value of the wrong type
      R"({"prefs": 1, "values": {"a": {"int": 4294967296}}})",     // int out of range
      R"({"prefs": 1, "values": {"a": {"bool": true}}})",          // unknown type tag
      R"({"prefs": 1, "values": {"a": 5}})",                       // untyped value
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    test::TempDir here;
    const fs::path f = here / "prefs.json";
    ASSERT_TRUE(Files::WriteAtomic(f, text));
    errors.clear();

    Prefs::Open(f);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("RateUs"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(f.string()), std::string::npos) << errors[0];
    // The backup has to match byte for byte, so that nothing of the damaged file is lost.
    EXPECT_EQ(*Files::ReadText(here / "prefs.json.corrupt"), text);

    // The store works normally afterwards, without further complaints.
    Prefs::SetInt("RateUs", 1);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    Prefs::Open(f);
    EXPECT_EQ(Prefs::GetInt("RateUs"), 1);
    // Still the one error from the first Open: the file written since then loads cleanly.
    EXPECT_EQ(errors.size(), 1u);
    Prefs::Close();
  }
}

TEST_F(PrefsTest, ASecondDamagedFileDoesNotOverwriteTheFirstBackup) {
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("first damage")));
  Prefs::Open(file);
  // Closed before the second damage is written, so the open store cannot save over it.
  Prefs::Close();
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("second damage")));
  Prefs::Open(file);
  EXPECT_EQ(*Files::ReadText(dir / "prefs.json.corrupt"), "first damage");
  EXPECT_EQ(*Files::ReadText(dir / "prefs.json.corrupt.1"), "second damage");
}

TEST_F(PrefsTest, InvalidUtf8InAStringDoesNotLoseTheSave) {
  Prefs::Open(file);
  // The bytes ff and fe never occur in UTF-8. Each becomes the three bytes ef bf bd, so the
  // four-byte string comes back as eight, and the other key is saved along with it.
  Prefs::SetString("bad", "ok\xff\xfe");
  Prefs::SetInt("other", 9);
  ASSERT_TRUE(Prefs::Save());
  Reopen();
  EXPECT_EQ(Prefs::GetString("bad"), "ok\xef\xbf\xbd\xef\xbf\xbd");  // U+FFFD per bad byte
  EXPECT_EQ(Prefs::GetInt("other"), 9);
}

}  // namespace
}  // namespace fh
