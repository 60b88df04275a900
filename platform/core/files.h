// Files: whole-file reads, atomic replaces, appends, streams, publishing without replacing and folder
// helpers on the local file system.
// Every read and write of the app goes through here, so that one size cap, one log format and one
// way of replacing a file hold everywhere.
//
// Every call reports its outcome as a value and never throws. A failure is also logged once, as an
// error line that names the path and the reason ("Files: cannot read \"/x/y\": No such file"), so
// callers only decide what to do next. Quiet queries (Exists) log nothing.
//
// WriteAtomic is the way to store anything that must survive a crash or a power cut: the bytes go
// to a temporary file of a name of its own ("<name>.tmp-XXXXXX") in the same folder, are flushed
// to the disk, the temporary file is renamed over the target and the folder is flushed too; only
// then does the write count as done. A reader sees the old content or the new one, never a mix,
// and two writers of one file (two processes, or two stores) never share a temporary file: the
// last rename wins whole. A failed write removes its temporary file and leaves the target as it
// was. A write interrupted by a crash leaves a stale temporary file; later writes of the same
// target remove those older than an hour (younger ones may belong to a writer still at work).
//
// A stream (OpenStream) writes a file chunk by chunk, for files too large or too long in the
// making to hold whole: a recording, an export. It has two modes:
//   Atomic   the chunks go to a temporary file as WriteAtomic's do; Finish flushes it and renames
//            it over the target. Until then the target keeps its previous content; a failure, or a
//            stream dropped unfinished, removes the temporary file and leaves the target as it was.
//   InPlace  the target itself, emptied at open and growing as it is written, for a file that must
//            be usable while it grows (a recording whose header is patched as it goes, so that a
//            crash leaves everything up to that point). Checkpoint marks a length that is whole;
//            a failure, or a stream dropped unfinished, cuts the file back to its last Checkpoint
//            (or removes it, before the first one). Finish flushes the file and its folder.
// A stream's first failure is logged once and returned by that call and by every later one; the
// stream is closed then. A stream grows up to its size cap (kMaxFileBytes unless the caller gives
// one): the write that would pass it fails with EFBIG, as a full disk would with ENOSPC.
//
// Publishing without replacing: WriteNew creates a file whole, and MoveNoReplace gives a finished
// file a new name, only where nothing is yet; a taken name fails with the code EEXIST and is not
// logged (it is an answer, not a fault: the caller picks the next free name). A file appears under
// its new name whole or not at all, and both flush the folder before they count as done. The
// temporary file of WriteNew is hidden (".<name>.tmp-XXXXXX"): new files mostly land in folders
// that people look into, such as their pictures.
//
// Files reads and writes regular files only. Where a named pipe, a device, a socket or a folder
// stands in a file's place, a read or write of it fails at once (it never waits on a pipe) with a
// reason naming what is there ("not a regular file but a named pipe"); SetAside moves such an
// entry, like a damaged file, out of the way so that the file can be made anew.
//
// Files and folders that these calls create are private to the user (0600 and 0700): the data
// folder is the family's.
//
// Reads take a size cap (bytes), kMaxFileBytes unless the caller knows a smaller bound: a larger
// file is refused rather than loaded, since files in the data folder can be damaged or filled by
// downloads.
//
// Tests can make the Nth write, flush or rename fail with an errno value of their choice
// (InjectFault), to show that a writer keeps the previous file on a full or failing disk. Every
// writing call goes through the same seam: whole-file writes, appends, streams and publishing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fh {

using Bytes = std::vector<std::uint8_t>;

/// Success, or the reason of a failure (already logged with the path).
struct FileStatus {
  std::string error;  ///< Empty on success.
  int code = 0;       ///< The errno value of a failure where one applies (EEXIST: the name is taken).
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

/// A value, or the reason it could not be had (already logged with the path).
template <class T>
struct FileResult {
  std::optional<T> value;
  std::string error;  ///< Empty on success.

  bool ok() const { return value.has_value(); }
  explicit operator bool() const { return ok(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

/// The steps of a write that a test can make fail (see Files::InjectFault).
enum class FileStep {
  Write,   ///< each write() of data (WriteAtomic, WriteNew, Append, every FileStream write)
  Sync,    ///< each fsync() of a file or of its folder (WriteAtomic, WriteNew, MoveNoReplace, Finish)
  Rename,  ///< the rename or link that puts a file under its final name (WriteAtomic, WriteNew,
           ///< MoveNoReplace, an Atomic stream's Finish)
};

/// How a stream's file comes to stand under its name (see above).
enum class StreamMode {
  Atomic,   ///< beside the target until Finish renames it over the target
  InPlace,  ///< the target itself, growing; cut back to its last Checkpoint on a failure
};

/// A file being written chunk by chunk (Files::OpenStream). Move-only; main thread only. Every
/// call after the first failure or after Finish does nothing and returns that failure (or a
/// "finished" one) without logging again.
class FileStream {
 public:
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&& other) noexcept;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  /// A stream dropped unfinished is given up as a failure would leave it, without a log line.
  ~FileStream();

  const std::filesystem::path& path() const { return path_; }
  /// Open: neither finished nor failed.
  bool IsOpen() const { return live_; }
  /// The first failure's reason; empty while none happened.
  const std::string& error() const { return error_; }
  /// Bytes written so far (the file's length once finished).
  std::uint64_t Size() const { return size_; }

  /// Adds `data` at the end.
  FileStatus Write(std::span<const std::uint8_t> data);
  FileStatus Write(std::string_view text);
  /// Writes `data` over bytes already written from `offset` on (a header patched with the sizes
  /// known at the end); a range past Size() fails (EINVAL).
  FileStatus WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data);
  /// InPlace: what has been written so far is whole; a later failure cuts the file back to here.
  /// It is not flushed to the disk (cheap enough for every frame). Atomic: nothing to do.
  FileStatus Checkpoint();
  /// Flushes the file to the disk and completes it (see StreamMode); the stream is closed then.
  FileStatus Finish();

 private:
  friend class Files;
  FileStream(std::filesystem::path path, std::filesystem::path temporary, int fd, StreamMode mode,
             std::uint64_t cap);
  FileStatus Failed(int err, std::string reason = {});
  FileStatus Closed() const;
  void GiveUp();

  std::filesystem::path path_;
  std::filesystem::path temporary_;  // Atomic: the file being written
  int fd_ = -1;
  StreamMode mode_ = StreamMode::Atomic;
  std::uint64_t cap_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t kept_ = 0;  // InPlace: the length at the last Checkpoint
  bool checkpointed_ = false;
  bool live_ = false;  // holds an unfinished file (the temporary one, or the target in place)
  std::string error_;
  int code_ = 0;
};

class Files {
 public:
  /// The size cap of the app's reads: 64 MiB. Stores that are read back whole must stay below it.
  static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
  /// Same as kMaxFileBytes (the name callers used first).
  static constexpr std::size_t kDefaultReadCap = kMaxFileBytes;

  // Reading
  /// The whole file as bytes; fails on a missing or unreadable file or one larger than `cap` bytes.
  static FileResult<Bytes> ReadBytes(const std::filesystem::path& path, std::size_t cap = kMaxFileBytes);
  /// The whole file as text (bytes unchanged, no decoding); same failures as ReadBytes.
  static FileResult<std::string> ReadText(const std::filesystem::path& path, std::size_t cap = kMaxFileBytes);

  // Writing
  /// Replaces the file with `data` atomically and durably (see above). The folder must exist. Of
  /// a run of writes of one file failing for one reason only the first is logged, until a write
  /// there succeeds again.
  static FileStatus WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> data);
  static FileStatus WriteAtomic(const std::filesystem::path& path, std::string_view text);
  /// Appends `text` at the end of the file, creating the file when missing. The folder must exist.
  /// Appends are not flushed to the disk one by one (a log must stay cheap). Of a run of failing
  /// appends to one file only the first is logged, until an append there succeeds again.
  static FileStatus Append(const std::filesystem::path& path, std::string_view text);
  /// Opens a stream that writes `path` chunk by chunk (see above), at most `cap` bytes long. The
  /// folder must exist. Fails (logged) when the file cannot be made.
  static FileResult<FileStream> OpenStream(const std::filesystem::path& path,
                                           StreamMode mode = StreamMode::Atomic,
                                           std::uint64_t cap = kMaxFileBytes);
  /// Creates the file with `data`, whole and durably, only where nothing is at `path`: a taken
  /// name fails with code EEXIST, not logged, and is never replaced. The folder must exist.
  static FileStatus WriteNew(const std::filesystem::path& path, std::span<const std::uint8_t> data);
  /// Gives the finished file `from` the name `to` in the same file system, only where nothing is
  /// at `to` (code EEXIST, not logged, otherwise), and flushes the folder; the file is made private
  /// (0600) first. When `to` is on another file system it fails with code EXDEV, not logged either:
  /// copy with ReadBytes and WriteNew then. On any failure `from` is left as it was. Once the new
  /// name stands, the old one is removed (a failure there is logged; the file counts as moved).
  static FileStatus MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

  // Folders and entries
  /// True when something (file or folder) exists at the path. Never logs.
  static bool Exists(const std::filesystem::path& path);
  /// Removes a file or an empty folder. A path where nothing exists counts as success.
  static FileStatus Delete(const std::filesystem::path& path);
  /// Creates the folder and any missing parents (0700). An existing folder counts as success.
  static FileStatus CreateDirs(const std::filesystem::path& path);
  /// Moves a file or folder to a new name in the same file system, replacing a file there.
  static FileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  /// The names of the entries (files and folders) of a folder, sorted by name.
  static FileResult<std::vector<std::string>> List(const std::filesystem::path& folder);
  /// True when a regular file stands at the path (a link to one counts). Never logs.
  static bool IsRegularFile(const std::filesystem::path& path);
  /// Moves whatever stands at `path` (a damaged file; a pipe, folder, socket or device where a
  /// file should be; a file where a folder should be) out of the way as "<path>.corrupt" (then
  /// ".corrupt.1", ... when taken), keeping it for inspection; the name it now has. Quiet on
  /// success (the caller says why in its own line); a failure is logged.
  static FileResult<std::filesystem::path> SetAside(const std::filesystem::path& path);

  // Temporary files
  /// True for the name of a temporary file these calls make ("<name>.tmp-XXXXXX", hidden
  /// ".<name>.tmp-XXXXXX", and the older fixed "<name>.tmp").
  static bool IsTemporaryName(std::string_view name);
  /// True while a temporary file may still belong to a writer at work (younger than an hour);
  /// older ones were left by an interrupted write.
  static bool IsFreshTemporary(const std::filesystem::path& path);
  /// Removes every temporary file in `folder` that an interrupted write left (of any target, in
  /// either form), keeping those another writer may still be at work on. For the app's own
  /// folders at start-up; quiet.
  static void RemoveStaleTemporaries(const std::filesystem::path& folder);

  // Testing
  /// Makes `count` attempts of `step`, from the `nth` one on (1 = the next one), fail with the errno
  /// value `err` (ENOSPC, EIO, EACCES...), as a full or failing disk would. One fault per step is
  /// pending at a time; a new one replaces it. Main thread only.
  static void InjectFault(FileStep step, int nth, int err, int count = 1);
  /// Forgets every pending fault, and which failing writes were already logged.
  static void ClearFaults();
};

}  // namespace fh
