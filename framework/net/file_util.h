// FileUtil: file addresses and whole-file writes for the download cache and its callers.
//
// Writes replace the file atomically (see platform/core/files.h): a crash leaves the old content
// or the new, never a mix. Failures come back to the caller as a FileStatus (and are logged with
// the path by the file layer); nothing throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/files.h"

namespace Vantor {

class FileUtil {
 public:
  /// "file://" + `path`.
  static std::string Path(std::string_view path);
  /// Path(the read-only data folder shipped with the app + "/" + `fileName`).
  static std::string StreamingPath(std::string_view fileName);
  /// Deletes the file if it exists; nothing otherwise.
  static void Delete(const std::filesystem::path& fileName);
  /// Creates or overwrites the file with the whole content.
  [[nodiscard]] static fh::FileStatus WriteAllBytes(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> data);
  [[nodiscard]] static fh::FileStatus WriteAllText(const std::filesystem::path& path, std::string_view text);
  /// Keeps a folder out of device backups where the platform has such a flag; none here.
  static void SetNoBackupFlagForDir(const std::filesystem::path& directory);
};

}  // namespace Vantor
