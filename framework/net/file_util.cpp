/*
 * Builds file addresses and passes whole-file operations on to the platform's file layer.
 */
#include "framework/net/file_util.h"

#include "platform/core/paths.h"

namespace Vantor {

std::string FileUtil::Path(std::string_view path) { return "file://" + std::string(path); }

std::string FileUtil::StreamingPath(std::string_view fileName) {
  return Path(fh::Paths::ResourcesPath().string() + "/" + std::string(fileName));
}

void FileUtil::Delete(const std::filesystem::path& fileName) {
  // The result is dropped on purpose, so a caller cannot learn here that a deletion failed.
  if (fh::Files::Exists(fileName)) (void)fh::Files::Delete(fileName);
}

fh::FileStatus FileUtil::WriteAllBytes(const std::filesystem::path& path,
                                       std::span<const std::uint8_t> data) {
  return fh::Files::WriteAtomic(path, data);
}

fh::FileStatus FileUtil::WriteAllText(const std::filesystem::path& path, std::string_view text) {
  return fh::Files::WriteAtomic(path, text);
}

void FileUtil::SetNoBackupFlagForDir(const std::filesystem::path& /*directory*/) {}

}  // namespace Vantor
