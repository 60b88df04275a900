/*
 * Runs the file layer on real files, pipes, sockets and processes in a temporary folder and checks
 * content, permissions, results and log lines. Disk failures are planted with Files::InjectFault,
 * which makes a chosen coming occurrence of a step fail with a given errno; the test then looks at
 * what is left on disk. Planted faults are shared by the whole process, so the order of planting
 * and calling matters. ErrorLines gathers error lines only while it lives, so its scope decides
 * which calls are counted. Streams, publishing under a new name and competing writers build on the
 * same checks.
 */
#include "platform/core/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

// Collects the error lines logged during its lifetime, with the console muted. Other kinds of line
// are ignored, so the counts in the tests are of errors alone.
struct ErrorLines {
  std::vector<std::string> lines;
  int id;
  ErrorLines() {
    Log::SetConsole(false);
    // The listener keeps a pointer to this object, so the object must stay where it was built and
    // must not be copied or moved while it is registered.
    id = Log::AddListener([this](LogKind k, std::string_view t) {
      if (k == LogKind::Error) lines.emplace_back(t);
    });
  }
  ~ErrorLines() {
    // Unregistered before the lines are destroyed, or a later log call would write into a dead
    // vector.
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

  // Holds a zero byte and 0xff, so content that was cut at a terminator or treated as text would
  // not compare equal.
  const Bytes png = {0x89, 'P', 'N', 'G', 0x00, 0xff};
  ASSERT_TRUE(Files::WriteAtomic(dir / "market/b1", png));
  EXPECT_EQ(*Files::ReadBytes(dir / "market/b1"), png);

  // The first append also creates the file.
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

  // The leftover was written a moment ago and still goes: a temporary with the plain ".tmp" name
  // is replaced whatever its age.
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
    // Run inside the loop, after the log listener is in place, so that the line it causes is
    // caught.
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
    // A new collector for each case, so the single line counted below belongs to this call.
    ErrorLines log;
    const std::string error = c.run();
    EXPECT_FALSE(error.empty()) << c.what;
    // ASSERT rather than EXPECT, because lines[0] is read next.
    ASSERT_EQ(log.lines.size(), 1u) << c.what;
    EXPECT_NE(log.lines[0].find(c.path.string()), std::string::npos) << c.what << ": " << log.lines[0];
  }
  // The cap allows a file of exactly that size, and the failed write left nothing behind.
  EXPECT_TRUE(Files::ReadBytes(dir / "big", 1000));
  // Neither the failed write nor the failed append created the missing parent folder.
  EXPECT_FALSE(Files::Exists(dir / "no"));
}

TEST(Files, EveryFailingStepOfAWriteKeepsThePreviousFileAndLeavesNoTemporary) {
  test::TempDir dir;
  const auto file = dir / "prefs.json";
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("old")));
  // Three steps with three errors each: nine failing writes, every one starting from the same
  // "old" file because none may change it.
  for (FileStep step : {FileStep::Write, FileStep::Sync, FileStep::Rename}) {
    for (int err : {ENOSPC, EIO, EACCES}) {
      const std::string what = "step " + std::to_string(int(step)) + ", " + std::strerror(err);
      ErrorLines log;
      // 1 means that the very next occurrence of the step fails.
      Files::InjectFault(step, 1, err);
      const FileStatus status = Files::WriteAtomic(file, std::string_view("new"));
      EXPECT_FALSE(status) << what;
      EXPECT_EQ(status.error, std::strerror(err)) << what;
      ASSERT_EQ(log.lines.size(), 1u) << what;
      EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
      EXPECT_EQ(*Files::ReadText(file), "old") << what;
      // The listing also shows that the temporary file was removed after the failure.
      EXPECT_EQ(*Files::List(dir.path()), (std::vector<std::string>{"prefs.json"})) << what;
    }
  }
  // The folder's flush comes after the rename: the new content is there, but the write is not done.
  Files::InjectFault(FileStep::Sync, 2, EIO);
  {
    ErrorLines log;
    // A write syncs twice, first the file and then its folder, and the planted fault hits the
    // second. The call must report failure even though the rename has already happened.
    EXPECT_FALSE(Files::WriteAtomic(file, std::string_view("new")));
    EXPECT_EQ(log.lines.size(), 1u);
  }
  // A fault waits for its turn, and ends.
  Files::InjectFault(FileStep::Rename, 2, ENOSPC);
  // The fault is set for the second rename: "one" passes, "two" fails, and "three" passes because
  // the fault is used up.
  EXPECT_TRUE(Files::WriteAtomic(file, std::string_view("one")));
  EXPECT_FALSE(Files::WriteAtomic(file, std::string_view("two")));
  EXPECT_TRUE(Files::WriteAtomic(file, std::string_view("three")));
  EXPECT_EQ(*Files::ReadText(file), "three");
  Files::ClearFaults();
}

TEST(Files, AFullDiskUnderAppendsIsLoggedOnceUntilAnAppendSucceeds) {
  test::TempDir dir;
  const auto file = dir / "debug_log.txt";
  ASSERT_TRUE(Files::Append(file, "a\n"));
  ErrorLines log;
  // The last argument is how many times in a row the step fails, here three, one for each append
  // in the loop.
  Files::InjectFault(FileStep::Write, 1, ENOSPC, 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Files::Append(file, "lost\n"));
  EXPECT_EQ(log.lines.size(), 1u);
  // This success ends the run of failures, which is what allows the next failure to be logged
  // again.
  EXPECT_TRUE(Files::Append(file, "b\n"));
  // None of the failed appends left part of a line behind.
  EXPECT_EQ(*Files::ReadText(file), "a\nb\n");
  Files::InjectFault(FileStep::Write, 1, ENOSPC);
  EXPECT_FALSE(Files::Append(file, "lost\n"));
  EXPECT_EQ(log.lines.size(), 2u);  // a new run of failures is logged again
}

TEST(Files, WrittenFilesAndCreatedFoldersArePrivate) {
  test::TempDir dir;
  ASSERT_TRUE(Files::CreateDirs(dir / "data/market"));
  ASSERT_TRUE(Files::WriteAtomic(dir / "data/market/versions", std::string_view("x")));
  ASSERT_TRUE(Files::Append(dir / "data/debug_log.txt", "x"));
  // Keeps only the permission bits, since st_mode also holds the file type.
  const auto mode = [](const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
  };
  // "data" was created only on the way to "data/market", and such folders in between must be
  // private too.
  EXPECT_EQ(mode(dir / "data"), 0700u);
  EXPECT_EQ(mode(dir / "data/market"), 0700u);
  EXPECT_EQ(mode(dir / "data/market/versions"), 0600u);
  EXPECT_EQ(mode(dir / "data/debug_log.txt"), 0600u);
}

TEST(Files, OnlyOldTemporariesOfInterruptedWritesAreSweptAway) {
  test::TempDir dir;
  const auto file = dir / "store";
  // Three leftovers that differ in one respect each: an old one of this file, a fresh one of this
  // file and an old one of another file. Only the first may go.
  ASSERT_TRUE(Files::WriteAtomic(dir / "store.tmp-aaaaaa", std::string_view("old crash")));
  ASSERT_TRUE(Files::WriteAtomic(dir / "store.tmp-bbbbbb", std::string_view("a writer at work")));
  ASSERT_TRUE(Files::WriteAtomic(dir / "other.tmp-cccccc", std::string_view("another file's")));
  // Age is what tells a crash from a writer still at work, so the times are set back by hand
  // instead of waiting.
  const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  std::filesystem::last_write_time(dir / "store.tmp-aaaaaa", twoHoursAgo);
  std::filesystem::last_write_time(dir / "other.tmp-cccccc", twoHoursAgo);
  // The write does the sweep itself, and only for temporaries of its own target.
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("new")));
  EXPECT_EQ(*Files::List(dir.path()),
            (std::vector<std::string>{"other.tmp-cccccc", "store", "store.tmp-bbbbbb"}));
}

TEST(Files, TheFolderSweepFindsEveryKindOfTemporaryAndKeepsFreshOnesAndOtherFiles) {
  test::TempDir dir;
  // The three shapes of a temporary name: the target's name with ".tmp-" and six letters or
  // digits, the same for a hidden file, and a plain ".tmp".
  const std::vector<std::string> stale = {"prefs.json.tmp-a1b2c3", ".photo.jpg.tmp-Zz09xy", "versions.tmp"};
  // Each stays for its own reason: the first is fresh, "notes.tmp-long-name" does not end in six
  // letters or digits, and the other two have no temporary suffix at all.
  const std::vector<std::string> kept = {"prefs.json.tmp-fresh1", "photo.jpg", "notes.tmp-long-name",
                                         "prefs.json"};
  const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  for (const auto& name : stale) {
    ASSERT_TRUE(Files::WriteAtomic(dir / name, std::string_view("left by a crash")));
    std::filesystem::last_write_time(dir / name, twoHoursAgo);
  }
  for (const auto& name : kept) ASSERT_TRUE(Files::WriteAtomic(dir / name, std::string_view("x")));
  // These two are made old so that they survive by their names and not by being new.
  std::filesystem::last_write_time(dir / "photo.jpg", twoHoursAgo);
  std::filesystem::last_write_time(dir / "notes.tmp-long-name", twoHoursAgo);
  Files::RemoveStaleTemporaries(dir.path());
  auto expected = kept;
  // List is compared as a sorted listing, so the expected names are put in the same order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(*Files::List(dir.path()), expected);
}

// A reader that opened the pipe without O_NONBLOCK would wait for a writer for good; this thread
// is that writer, so that a blocking open ends (and the test fails) instead of hanging. Dropping it
// opens the pipe's reading end, which releases a writer still waiting because nothing read.
class PipeWriter {
 public:
  explicit PipeWriter(std::filesystem::path fifo)
      : fifo_(std::move(fifo)), thread_([this] {
          // Opening a pipe for writing blocks until someone opens it for reading, which is why
          // this needs a thread of its own.
          const int fd = ::open(fifo_.c_str(), O_WRONLY);
          if (fd >= 0) ::close(fd);
        }) {}
  ~PipeWriter() {
    // With O_NONBLOCK, opening for reading returns at once even without a writer, so the
    // destructor cannot get stuck here.
    const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    // Joined while the reading end is still open. Closing it first could leave a writer that had
    // not yet reached its open waiting for good.
    thread_.join();
    if (fd >= 0) ::close(fd);
  }

 private:
  // Declared before the thread because members are built in that order and the thread reads the
  // path as soon as it starts.
  std::filesystem::path fifo_;
  std::thread thread_;
};

TEST(Files, APipeAFolderOrASocketInAFilesPlaceIsRefusedAtOnceNamingWhatIsThere) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_TRUE(Files::CreateDirs(dir / "folder"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir / "socket").string();
  // sun_path is a short fixed array that strcpy does not check. Strictly less leaves room for the
  // terminating zero, so a long temporary path stops the test here.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* name;
    const char* kind;
  } cases[] = {{"pipe", "a named pipe"}, {"folder", "a folder"}, {"socket", "a socket"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / c.name;
    ErrorLines errors;
    {
      // Lives only around the read, the call that could hang on a pipe, and only in the pipe's
      // case.
      std::optional<PipeWriter> writer;
      if (c.name == std::string("pipe")) writer.emplace(path);
      const auto read = Files::ReadText(path);
      EXPECT_FALSE(read.ok());
      EXPECT_NE(read.error.find(c.kind), std::string::npos) << read.error;
    }
    EXPECT_FALSE(Files::Append(path, "line\n").ok());
    EXPECT_FALSE(Files::OpenStream(path, StreamMode::InPlace).ok());
    // One line each for the refused read, append and stream.
    ASSERT_EQ(errors.lines.size(), 3u);
    for (const auto& line : errors.lines) {
      EXPECT_NE(line.find(path.filename().string()), std::string::npos) << line;
      EXPECT_NE(line.find(c.kind), std::string::npos) << line;
    }
    // Set aside, the path takes a file again.
    EXPECT_FALSE(Files::IsRegularFile(path));
    // Renames the entry to its own name with ".corrupt" added, whatever kind it is, so that the
    // name is free for the write below.
    const auto aside = Files::SetAside(path);
    ASSERT_TRUE(aside.ok());
    EXPECT_EQ(aside->filename(), std::string(c.name) + ".corrupt");
    EXPECT_TRUE(Files::WriteAtomic(path, std::string_view("anew")));
    EXPECT_EQ(*Files::ReadText(path), "anew");
    EXPECT_TRUE(Files::IsRegularFile(path));
  }
  ::close(sock);
  // A second entry set aside under the same name takes the next free one.
  ASSERT_EQ(::mkfifo((dir / "pipe2").c_str(), 0600), 0);
  // After the loop "pipe" is an ordinary file, so it moves out of the way and the second pipe
  // takes its name. "pipe.corrupt" still exists from the loop, hence the number in the expected
  // name.
  Files::Rename(dir / "pipe", dir / "pipe.old");
  Files::Rename(dir / "pipe2", dir / "pipe");
  EXPECT_EQ(Files::SetAside(dir / "pipe")->filename(), "pipe.corrupt.1");
}

// Returns 0 when the path cannot be read, a value that none of the checks expects, so a missing
// file fails them.
unsigned Mode(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A view of the same memory, not a copy, so the text has to outlive its use. The callers pass
// string literals, which do.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(FileStreams, AnAtomicStreamAppearsWholeAtFinishAndAnyFailingStepKeepsThePreviousFile) {
  test::TempDir dir;
  const auto file = dir / "export.json";
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("old")));
  {
    auto stream = Files::OpenStream(file);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->Write("ne"));
    ASSERT_TRUE(stream->Write("w!"));
    // The two pieces make "new!", and offset 3 is the last character, so the result is "new?".
    // Writing at an offset replaces bytes already written.
    ASSERT_TRUE(stream->WriteAt(3, AsBytes("?")));
    EXPECT_EQ(*Files::ReadText(file), "old") << "nothing shows before Finish";
    ASSERT_TRUE(stream->Finish());
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_FALSE(stream->Write("late")) << "a finished stream takes nothing more";
  }
  EXPECT_EQ(*Files::ReadText(file), "new?");
  EXPECT_EQ(Mode(file), 0600u);

  struct Case {
    FileStep step;
    // Which occurrence of the step fails: with 2, the first write passes and the second one fails.
    int nth, err;
  } cases[] = {{FileStep::Write, 2, ENOSPC},
               {FileStep::Write, 1, EIO},
               {FileStep::Sync, 1, EIO},
               {FileStep::Rename, 1, EACCES}};
  for (const Case& c : cases) {
    const std::string what = "step " + std::to_string(int(c.step)) + ", " + std::strerror(c.err);
    ErrorLines log;
    auto stream = Files::OpenStream(file);
    ASSERT_TRUE(stream);
    // Planted after the stream is open, so the count begins with the stream's own writes.
    Files::InjectFault(c.step, c.nth, c.err);
    // The results are ignored on purpose: the stream remembers its first error, and Finish has to
    // return it however many calls came between.
    stream->Write("one");
    stream->Write("two");
    const FileStatus finished = stream->Finish();
    EXPECT_FALSE(finished) << what;
    EXPECT_EQ(finished.code, c.err) << what;
    EXPECT_EQ(stream->error(), std::strerror(c.err)) << what;
    ASSERT_EQ(log.lines.size(), 1u) << what << ": reported once, however many calls follow";
    EXPECT_NE(log.lines[0].find("\"" + file.string() + "\""), std::string::npos) << log.lines[0];
    EXPECT_EQ(*Files::ReadText(file), "new?") << what;
    // Only the old file remains, so the stream's temporary is gone after each failure.
    EXPECT_EQ(*Files::List(dir.path()), std::vector<std::string>{"export.json"}) << what;
  }
  // Dropped unfinished: given up quietly.
  {
    ErrorLines log;
    auto stream = Files::OpenStream(file);
    // Never finished: the assignment below gives this stream up, and its replacement is dropped in
    // turn at the end of the block. Neither may leave a file, as the listing afterwards shows.
    stream->Write("abandoned");
    *stream = std::move(*Files::OpenStream(dir / "other"));
    EXPECT_TRUE(log.lines.empty());
  }
  EXPECT_EQ(*Files::List(dir.path()), std::vector<std::string>{"export.json"});
  Files::ClearFaults();
}

TEST(FileStreams, AnInPlaceStreamFallsBackToItsLastCheckpoint) {
  test::TempDir dir;
  const auto file = dir / "take.wav";
  ASSERT_TRUE(Files::WriteAtomic(file, std::string_view("an older recording")));
  ::chmod(file.c_str(), 0644);

  ErrorLines log;
  // The last argument caps the file at 12 bytes. In this mode the stream writes under the final
  // name from the start, with no temporary.
  auto stream = Files::OpenStream(file, StreamMode::InPlace, 12);
  ASSERT_TRUE(stream);
  EXPECT_EQ(Files::ReadText(file)->size(), 0u) << "emptied at open";
  EXPECT_EQ(Mode(file), 0600u);
  ASSERT_TRUE(stream->Write("H0abc"));
  // Changes "H0abc" to "H3abc", the way a header is corrected once the size is known. The
  // checkpoint then fixes these five bytes as the state to fall back to.
  ASSERT_TRUE(stream->WriteAt(1, AsBytes("3")));
  ASSERT_TRUE(stream->Checkpoint());
  ASSERT_TRUE(stream->Write("def"));
  EXPECT_EQ(*Files::ReadText(file), "H3abcdef") << "readable while it grows";

  // The file is 8 bytes long, and two bytes at offset 7 would reach 9. The refusal also drops
  // "def", which came after the checkpoint.
  EXPECT_FALSE(stream->WriteAt(7, AsBytes("xy")));  // past the end: refused, the stream ends
  EXPECT_EQ(*Files::ReadText(file), "H3abc");
  EXPECT_EQ(log.lines.size(), 1u);

  // Over the cap, and a full disk: cut back to the checkpoint, reported once.
  struct Case {
    // Three bytes are already there when this is written. Ten more make 13, over the cap of 12,
    // while the single byte fits and fails only through the planted error.
    std::string write;
    int err;  // injected; 0 = none
    int code;
  } cases[] = {{"0123456789", 0, EFBIG}, {"0", ENOSPC, ENOSPC}};
  for (const Case& c : cases) {
    ErrorLines caseLog;
    auto s = Files::OpenStream(file, StreamMode::InPlace, 12);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->Write("ab"));
    ASSERT_TRUE(s->Checkpoint());
    ASSERT_TRUE(s->Write("c"));
    if (c.err) Files::InjectFault(FileStep::Write, 1, c.err);
    EXPECT_EQ(s->Write(c.write).code, c.code) << c.write;
    // Finishing after a failure repeats the first error instead of reporting success.
    EXPECT_EQ(s->Finish().code, c.code);
    // The "c" was written without trouble but came after the checkpoint, so it is cut off too.
    EXPECT_EQ(*Files::ReadText(file), "ab") << c.write;
    EXPECT_EQ(caseLog.lines.size(), 1u) << c.write;
  }
  // A failure before the first checkpoint leaves nothing under the name.
  {
    auto s = Files::OpenStream(file, StreamMode::InPlace);
    Files::InjectFault(FileStep::Write, 1, EIO);
    // With no checkpoint there is nothing to fall back to, so the file is removed instead of being
    // left empty.
    EXPECT_FALSE(s->Write("x"));
    EXPECT_FALSE(Files::Exists(file));
  }
  // Finished: whole, and its flush through the seam too.
  auto s = Files::OpenStream(file, StreamMode::InPlace);
  ASSERT_TRUE(s->Write("done"));
  ASSERT_TRUE(s->Finish());
  EXPECT_EQ(*Files::ReadText(file), "done");
  EXPECT_FALSE(Files::OpenStream(dir / "no" / "such.wav", StreamMode::InPlace));
  Files::ClearFaults();
}

TEST(Files, PublishingNeverReplacesAnExistingFile) {
  test::TempDir dir;
  const auto taken = dir / "photo.jpg";
  ASSERT_TRUE(Files::WriteAtomic(taken, std::string_view("the first photo")));
  ASSERT_TRUE(Files::WriteAtomic(dir / "staged", std::string_view("a new photo")));
  ::chmod((dir / "staged").c_str(), 0644);
  {
    ErrorLines log;
    // Both ways of publishing are tried on the taken name: writing new content and moving a
    // finished file.
    const FileStatus written = Files::WriteNew(taken, AsBytes("other"));
    const FileStatus moved = Files::MoveNoReplace(dir / "staged", taken);
    EXPECT_EQ(written.code, EEXIST);
    EXPECT_EQ(moved.code, EEXIST);
    EXPECT_TRUE(log.lines.empty()) << "a taken name is an answer, not a fault";
  }
  EXPECT_EQ(*Files::ReadText(taken), "the first photo");
  EXPECT_EQ(*Files::List(dir.path()), (std::vector<std::string>{"photo.jpg", "staged"}));

  ASSERT_TRUE(Files::MoveNoReplace(dir / "staged", dir / "photo_2.jpg"));
  ASSERT_TRUE(Files::WriteNew(dir / "photo_3.jpg", AsBytes("a third")));
  EXPECT_EQ(*Files::ReadText(dir / "photo_2.jpg"), "a new photo");
  EXPECT_EQ(*Files::ReadText(dir / "photo_3.jpg"), "a third");
  // The staged file was opened up to 0644 above, so this shows that the move narrows the
  // permissions as well.
  EXPECT_EQ(Mode(dir / "photo_2.jpg"), 0600u);
  EXPECT_EQ(Mode(dir / "photo_3.jpg"), 0600u);
  EXPECT_EQ(*Files::List(dir.path()), (std::vector<std::string>{"photo.jpg", "photo_2.jpg", "photo_3.jpg"}));

  // A full or failing disk at any step: nothing new appears, a moved file stays where it was.
  ASSERT_TRUE(Files::WriteAtomic(dir / "staged", std::string_view("a fourth")));
  // Taken with the staged file in place, so one comparison shows both that no new name appeared
  // and that the file to be moved is still there.
  const std::vector<std::string> before = *Files::List(dir.path());
  struct Case {
    // Chooses between moving the staged file and writing a new one; both aim at the same free
    // name.
    bool move;
    FileStep step;
    int err;
  } cases[] = {{false, FileStep::Write, ENOSPC},
               {false, FileStep::Sync, EIO},
               {false, FileStep::Rename, ENOSPC},
               {true, FileStep::Rename, ENOSPC},
               {true, FileStep::Sync, EIO}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.move ? "move" : "write") + ", step " + std::to_string(int(c.step));
    ErrorLines log;
    Files::InjectFault(c.step, 1, c.err);
    const FileStatus status = c.move ? Files::MoveNoReplace(dir / "staged", dir / "photo_4.jpg")
                                     : Files::WriteNew(dir / "photo_4.jpg", AsBytes("a fourth"));
    EXPECT_EQ(status.code, c.err) << what;
    EXPECT_EQ(log.lines.size(), 1u) << what;
    // This holds for the failed flush of a move as well, so the move must have been undone.
    EXPECT_EQ(*Files::List(dir.path()), before) << what;
    EXPECT_EQ(*Files::ReadText(dir / "staged"), "a fourth") << what;
  }
  // The folder's flush comes after the new name stands: the file is taken back.
  Files::InjectFault(FileStep::Sync, 2, EIO);
  // The first sync is the file's and the second the folder's. WriteAtomic keeps the new content at
  // this point, but here the new name is removed, so a failed call never leaves a file under it.
  EXPECT_EQ(Files::WriteNew(dir / "photo_4.jpg", AsBytes("a fourth")).code, EIO);
  EXPECT_EQ(*Files::List(dir.path()), before);
  Files::ClearFaults();
}

// Two processes replace one file over and over while this one reads it: every read is one whole
// version, since no two writes share a temporary file.
TEST(Files, TwoWritingProcessesNeverLeaveAMixedFile) {
  test::TempDir dir;
  const auto file = dir / "prefs.json";
  // Different letters and different lengths, so a mixed or cut-off read equals neither text.
  const std::string a(20000, 'a'), b(30000, 'b');
  // Written before the fork so that the very first read already finds a whole version.
  ASSERT_TRUE(Files::WriteAtomic(file, a));
  Log::SetConsole(false);
  std::vector<pid_t> writers;
  for (const std::string* text : {&a, &b}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, which skips destructors and exit handlers, so its copies of
    // the test's objects do not act on the shared folder.
    if (pid == 0) {
      bool ok = true;
      // The write stands to the left of &&, so all 150 are made even after one has failed.
      for (int i = 0; i < 150; ++i) ok = Files::WriteAtomic(file, *text).ok() && ok;
      ::_exit(ok ? 0 : 1);
    }
    writers.push_back(pid);
  }
  int reads = 0, bad = 0;
  for (;;) {
    int status = 0;
    bool running = false;
    for (pid_t& pid : writers) {
      // WNOHANG makes the wait return at once, so reading goes on while the writers work.
      if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Marks the writer as collected, so it is neither waited for again nor counted as running.
        pid = 0;
      }
      running = running || pid > 0;
    }
    // Read after looking at the writers, so the last round, with both ended, still checks the
    // final content.
    auto text = Files::ReadText(file);
    ++reads;
    // A failed read counts as bad too: replacing by rename means that the name is never absent.
    bad += !text || (*text != a && *text != b);
    if (!running) break;
  }
  Log::SetConsole(true);
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  // Only the target is left after 300 writes, with no temporary from either process.
  EXPECT_EQ(Files::List(dir.path())->size(), 1u);
}

}  // namespace
}  // namespace fh
