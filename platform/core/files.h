// Files: whole-file reads, atomic replaces, appends and folder helpers on the local file system.
//
// Every call reports its outcome as a value and never throws. A failure is also logged once, as an
// error line that names the path and the reason ("Files: cannot read \"/x/y\": No such file"), so
// callers only decide what to do next. Quiet queries (Exists) log nothing.
//
// WriteAtomic is the way to store anything that must survive a crash or a power cut: the bytes go
// to "<path>.tmp" in the same folder, are flushed to the disk, and the temporary file is renamed
// over the target. A reader sees the old content or the new one, never a mix. An interrupted write
// leaves at most a stale "<path>.tmp", which the next WriteAtomic of that path overwrites.
//
// Reads take a size cap (bytes): a larger file is refused rather than loaded, since files in the
// data folder can be damaged or filled by downloads.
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

class Files {
 public:
  /// Default read cap: 64 MiB.
  static constexpr std::size_t kDefaultReadCap = std::size_t(64) << 20;

  // Reading
  /// The whole file as bytes; fails on a missing or unreadable file or one larger than `cap` bytes.
  static FileResult<Bytes> ReadBytes(const std::filesystem::path& path, std::size_t cap = kDefaultReadCap);
  /// The whole file as text (bytes unchanged, no decoding); same failures as ReadBytes.
  static FileResult<std::string> ReadText(const std::filesystem::path& path,
                                          std::size_t cap = kDefaultReadCap);

  // Writing
  /// Replaces the file with `data` atomically (see above). The folder must exist.
  static FileStatus WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> data);
  static FileStatus WriteAtomic(const std::filesystem::path& path, std::string_view text);
  /// Appends `text` at the end of the file, creating the file when missing. The folder must exist.
  static FileStatus Append(const std::filesystem::path& path, std::string_view text);

  // Folders and entries
  /// True when something (file or folder) exists at the path. Never logs.
  static bool Exists(const std::filesystem::path& path);
  /// Removes a file or an empty folder. A path where nothing exists counts as success.
  static FileStatus Delete(const std::filesystem::path& path);
  /// Creates the folder and any missing parents. An existing folder counts as success.
  static FileStatus CreateDirs(const std::filesystem::path& path);
  /// Moves a file or folder to a new name in the same file system, replacing a file there.
  static FileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  /// The names of the entries (files and folders) of a folder, sorted by name.
  static FileResult<std::vector<std::string>> List(const std::filesystem::path& folder);
};

}  // namespace fh
