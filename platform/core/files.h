// Files: whole-file reads, atomic replaces, appends and folder helpers on the local file system.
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
// Files and folders that these calls create are private to the user (0600 and 0700): the data
// folder is the family's.
//
// Reads take a size cap (bytes), kMaxFileBytes unless the caller knows a smaller bound: a larger
// file is refused rather than loaded, since files in the data folder can be damaged or filled by
// downloads.
//
// Tests can make the Nth write, flush or rename fail with an errno value of their choice
// (InjectFault), to show that a writer keeps the previous file on a full or failing disk.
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
  Write,   ///< write() of the data (WriteAtomic and Append)
  Sync,    ///< fsync() of the temporary file or of its folder (WriteAtomic)
  Rename,  ///< the rename of the temporary file over the target (WriteAtomic)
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
  /// Replaces the file with `data` atomically and durably (see above). The folder must exist.
  static FileStatus WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> data);
  static FileStatus WriteAtomic(const std::filesystem::path& path, std::string_view text);
  /// Appends `text` at the end of the file, creating the file when missing. The folder must exist.
  /// Appends are not flushed to the disk one by one (a log must stay cheap). Of a run of failing
  /// appends to one file only the first is logged, until an append there succeeds again.
  static FileStatus Append(const std::filesystem::path& path, std::string_view text);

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

  // Testing
  /// Makes `count` attempts of `step`, from the `nth` one on (1 = the next one), fail with the errno
  /// value `err` (ENOSPC, EIO, EACCES...), as a full or failing disk would. One fault per step is
  /// pending at a time; a new one replaces it. Main thread only.
  static void InjectFault(FileStep step, int nth, int err, int count = 1);
  /// Forgets every pending fault.
  static void ClearFaults();
};

}  // namespace fh
