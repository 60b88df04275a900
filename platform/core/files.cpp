// Files: POSIX implementation (Linux, Android, macOS, iOS all provide these calls).
#include "platform/core/files.h"

#include <fcntl.h>   // Required for: open() and its flags
#include <unistd.h>  // Required for: read(), write(), fsync(), close(), unlink()

#include <algorithm>
#include <cerrno>
#include <cstdio>  // Required for: std::rename()
#include <cstring>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

std::string Fail(std::string_view action, const fs::path& path, std::string reason) {
  Log::Errorf("Files: cannot {} \"{}\": {}", action, Paths::ForLog(path), reason);
  return reason;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Opens a file and retries on EINTR; returns -1 with errno set on failure.
// Owner-only: files of the data folder are the family's.
int OpenFile(const fs::path& path, int flags, mode_t mode = 0600) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes every byte, retrying short writes; returns 0 or an errno value.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= std::size_t(n);
  }
  return 0;
}

template <class Buffer>
FileResult<Buffer> ReadWhole(const fs::path& path, std::size_t cap) {
  FileResult<Buffer> out;
  const int fd = OpenFile(path, O_RDONLY);
  if (fd < 0) {
    out.error = Fail("read", path, ErrnoText(errno));
    return out;
  }
  Buffer data;
  // Read in chunks up to one byte past the cap: sizes reported by the file system can be wrong
  // (files still growing, /proc files), so the cap is enforced on what is actually read.
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.error = Fail("read", path, ErrnoText(errno));
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    if (data.size() + std::size_t(n) > cap) {
      out.error = Fail("read", path, "larger than the limit of " + std::to_string(cap) + " bytes");
      ::close(fd);
      return out;
    }
    data.insert(data.end(), chunk, chunk + n);
  }
  ::close(fd);
  out.value = std::move(data);
  return out;
}

}  // namespace

FileResult<Bytes> Files::ReadBytes(const fs::path& path, std::size_t cap) {
  return ReadWhole<Bytes>(path, cap);
}

FileResult<std::string> Files::ReadText(const fs::path& path, std::size_t cap) {
  return ReadWhole<std::string>(path, cap);
}

FileStatus Files::WriteAtomic(const fs::path& path, std::string_view text) {
  return WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

FileStatus Files::WriteAtomic(const fs::path& path, std::span<const std::uint8_t> data) {
  fs::path tmp = path;
  tmp += ".tmp";
  const int fd = OpenFile(tmp, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return {Fail("write", path, ErrnoText(errno))};

  int err = WriteAll(fd, data.data(), data.size());
  // The data must be on the disk before the rename makes it visible, or a power cut could leave
  // the new name pointing at an empty file.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return {Fail("write", path, ErrnoText(err))};
  }
  // Flush the folder too so the rename itself survives a power cut; failure here is harmless.
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int dirFd = OpenFile(folder, O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

FileStatus Files::Append(const fs::path& path, std::string_view text) {
  const int fd = OpenFile(path, O_WRONLY | O_CREAT | O_APPEND);
  if (fd < 0) return {Fail("append to", path, ErrnoText(errno))};
  int err = WriteAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) return {Fail("append to", path, ErrnoText(err))};
  return {};
}

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

FileStatus Files::Delete(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return {Fail("delete", path, ec.message())};
  return {};
}

FileStatus Files::CreateDirs(const fs::path& path) {
  std::error_code ec;
  const bool created = fs::create_directories(path, ec);
  if (ec) return {Fail("create folder", path, ec.message())};
  if (created) fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (!fs::is_directory(path, ec)) return {Fail("create folder", path, "a file is in the way")};
  return {};
}

FileStatus Files::Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return {Fail("rename", from, ec.message() + " (to \"" + to.string() + "\")")};
  return {};
}

FileResult<std::vector<std::string>> Files::List(const fs::path& folder) {
  FileResult<std::vector<std::string>> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    out.error = Fail("list", folder, ec.message());
    return out;
  }
  std::vector<std::string> names;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  if (ec) {
    out.error = Fail("list", folder, ec.message());
    return out;
  }
  std::sort(names.begin(), names.end());
  out.value = std::move(names);
  return out;
}

}  // namespace fh
