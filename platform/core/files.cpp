// Files: POSIX implementation (Linux, Android, macOS, iOS all provide these calls).
#include "platform/core/files.h"

#include <fcntl.h>     // Required for: open() and its flags
#include <stdlib.h>    // Required for: mkostemp()
#include <sys/stat.h>  // Required for: mkdir()
#include <unistd.h>    // Required for: read(), write(), pwrite(), fsync(), ftruncate(), link(), unlink()

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>  // Required for: std::rename(), renameat2()
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

#include "platform/core/detail/persist_change.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// A stale temporary file younger than this may belong to a writer still at work.
constexpr auto kStaleTemporaryAge = std::chrono::hours(1);
constexpr std::string_view kTemporaryMark = ".tmp";

std::string Fail(std::string_view action, const fs::path& path, std::string reason) {
  Log::Errorf("Files: cannot {} \"{}\": {}", action, Paths::ForLog(path), reason);
  return reason;
}

std::string ErrnoText(int err) { return std::strerror(err); }

void CloseFileQuietly(int& fd) {
  ::close(fd);
  fd = -1;
}

// [SECTION] Fault seam: one pending fault per step, counted down on each attempt of that step.
struct Fault {
  int skip = 0;   // attempts that still go ahead before the failing ones
  int count = 0;  // failing attempts left; 0 = none pending
  int err = 0;
};
std::array<Fault, 3> faults;

// 0 when the step may go ahead, or the injected errno value.
int InjectedFault(FileStep step) {
  Fault& f = faults[std::size_t(step)];
  if (f.count == 0) return 0;
  if (f.skip > 0) {
    --f.skip;
    return 0;
  }
  --f.count;
  return f.err;
}

// [SECTION] System calls with EINTR retries; each returns 0 or an errno value.

// What stands at a path that should hold a regular file, for the log ("a named pipe").
std::string KindText(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "an entry of an unknown kind";
}

// The outcome of opening a file: 0, or an errno value and its reason for the log.
struct OpenError {
  int code = 0;
  std::string reason;
  explicit operator bool() const { return code != 0; }
};

OpenError WrongKind(mode_t mode) { return {EINVAL, "not a regular file but " + KindText(mode)}; }

// Opens a regular file. Anything else is refused and never blocks: a named pipe without a writer
// would hold open() (and read()) forever, and a device could be anything. O_NONBLOCK does nothing
// to a regular file.
OpenError OpenFile(const fs::path& path, int flags, int& fd) {
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  struct stat st {};
  if (fd < 0) {
    const int err = errno;
    // A pipe opened for writing without a reader fails with ENXIO, a folder with EISDIR, a socket
    // with ENXIO: a wrong kind of entry rather than a fault of the disk.
    if ((err == ENXIO || err == EISDIR) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      return WrongKind(st.st_mode);
    }
    return {err, ErrnoText(err)};
  }
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    CloseFileQuietly(fd);
    return {err, ErrnoText(err)};
  }
  if (!S_ISREG(st.st_mode)) {
    CloseFileQuietly(fd);
    return WrongKind(st.st_mode);
  }
  return {};
}

int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  if (int err = InjectedFault(FileStep::Write)) return err;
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

// Writes all of `data` at `offset` without moving the file position.
int WriteAllAt(int fd, const std::uint8_t* data, std::size_t size, std::uint64_t offset) {
  if (int err = InjectedFault(FileStep::Write)) return err;
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, off_t(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= std::size_t(n);
    offset += std::uint64_t(n);
  }
  return 0;
}

int Sync(int fd) {
  if (int err = InjectedFault(FileStep::Sync)) return err;
  return ::fsync(fd) == 0 ? 0 : errno;
}

int CloseFile(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

// Flushes a folder's entries, so that a rename in it survives a power cut.
int SyncFolder(const fs::path& path) {
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  int err = Sync(fd);
  // A file system that cannot flush a folder (EINVAL) keeps its entries as well as it can.
  if (err == EINVAL) err = 0;
  CloseFile(fd);
  if (err == 0) detail::PersistChange(path);
  return err;
}

// The start of the names of `path`'s temporary files; `hidden` ones begin with a dot (in a folder
// that people look into, such as their pictures).
std::string TemporaryPrefix(const fs::path& path, bool hidden) {
  return (hidden ? "." : "") + path.filename().string() + std::string(kTemporaryMark) + "-";
}

// Creates a temporary file of a name of its own beside `path`; returns 0 or an errno value.
int CreateTemporary(const fs::path& path, fs::path& tmp, int& fd, bool hidden = false) {
  std::string name = (path.parent_path() / TemporaryPrefix(path, hidden)).string();
  name += "XXXXXX";
  do {
    fd = ::mkostemp(name.data(), O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  tmp = name;
  return 0;
}

// Removes what interrupted writes of `path` left behind: the fixed name earlier versions used,
// and unique ones old enough that no writer can still be at work on them.
void RemoveStaleTemporariesOf(const fs::path& path, bool hidden = false) {
  std::error_code ec;
  if (!hidden) fs::remove(fs::path(path.string() + std::string(kTemporaryMark)), ec);
  const std::string prefix = TemporaryPrefix(path, hidden);
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    std::error_code timeError;
    const auto written = fs::last_write_time(it->path(), timeError);
    if (!timeError && now - written > kStaleTemporaryAge) fs::remove(it->path(), timeError);
  }
}

// Puts the file `from` under the name `to` as well, never replacing what is there (EEXIST). A file
// system without hard links (a memory card's) gets a rename that refuses a taken name instead;
// `moved` tells that `from` is gone then. Returns 0 or an errno value.
int LinkNoReplace(const fs::path& from, const fs::path& to, bool& moved) {
  moved = false;
  if (int err = InjectedFault(FileStep::Rename)) return err;
  if (::link(from.c_str(), to.c_str()) == 0) return 0;
  int err = errno;
  if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP) return err;
#if defined(__GLIBC__)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    moved = true;
    return 0;
  }
  err = errno;
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
#endif
  // Neither: a rename after a look is the best that remains (a file made in between is lost).
  if (Files::Exists(to)) return EEXIST;
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno;
  moved = true;
  return 0;
}

// Creates each missing folder of `path` private to the user.
std::error_code MakeFolders(const fs::path& path) {
  std::error_code ec;
  if (path.empty() || fs::is_directory(path, ec)) return {};
  if (const fs::path parent = path.parent_path(); parent != path) {
    if (auto err = MakeFolders(parent)) return err;
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
  return {};
}

template <class Buffer>
FileResult<Buffer> ReadWhole(const fs::path& path, std::size_t cap) {
  FileResult<Buffer> out;
  int fd;
  if (OpenError err = OpenFile(path, O_RDONLY, fd)) {
    out.error = Fail("read", path, err.reason);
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
      CloseFile(fd);
      return out;
    }
    if (n == 0) break;
    if (data.size() + std::size_t(n) > cap) {
      out.error = Fail("read", path, "larger than the limit of " + std::to_string(cap) + " bytes");
      CloseFile(fd);
      return out;
    }
    data.insert(data.end(), chunk, chunk + n);
  }
  CloseFile(fd);
  out.value = std::move(data);
  return out;
}

// The last failure of appends to each file, so that a full disk does not log every line.
std::map<fs::path, std::string>& FailingAppends() {
  static std::map<fs::path, std::string> failing;
  return failing;
}

// The last failure of replacing each file: a store saved again and again on a full disk (the
// preferences at every change) is named once, and again only once a write of it has succeeded or
// the reason has changed.
std::map<fs::path, std::string>& FailingReplaces() {
  static std::map<fs::path, std::string> failing;
  return failing;
}

std::string FailReplace(const fs::path& path, std::string reason) {
  auto [it, fresh] = FailingReplaces().try_emplace(path, reason);
  if (!fresh && it->second == reason) return reason;
  it->second = reason;
  return Fail("write", path, std::move(reason));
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
  fs::path tmp;
  int fd;
  if (int err = CreateTemporary(path, tmp, fd)) return {FailReplace(path, ErrnoText(err))};

  int err = WriteAll(fd, data.data(), data.size());
  // The data must be on the disk before the rename makes it visible, or a power cut could leave
  // the new name pointing at an empty file.
  if (err == 0) err = Sync(fd);
  if (int closeErr = CloseFile(fd); err == 0) err = closeErr;
  if (err == 0) err = InjectedFault(FileStep::Rename);
  if (err == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return {FailReplace(path, ErrnoText(err))};
  }
  // The new content is in place; until the folder is flushed a power cut can still bring the old
  // one back, so the write is not done before that.
  if (int syncErr = SyncFolder(path))
    return {FailReplace(path, "the folder could not be flushed: " + ErrnoText(syncErr))};
  if (auto& failing = FailingReplaces(); !failing.empty()) failing.erase(path);
  RemoveStaleTemporariesOf(path);
  return {};
}

FileStatus Files::Append(const fs::path& path, std::string_view text) {
  int fd;
  OpenError opened = OpenFile(path, O_WRONLY | O_CREAT | O_APPEND, fd);
  int err = opened.code;
  if (err == 0) {
    err = WriteAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (int closeErr = CloseFile(fd); err == 0) err = closeErr;
  }
  auto& failing = FailingAppends();
  if (err == 0) {
    if (!failing.empty()) failing.erase(path);
    return {};
  }
  std::string reason = opened ? opened.reason : ErrnoText(err);
  if (auto [it, fresh] = failing.try_emplace(path, reason); fresh || it->second != reason) {
    it->second = reason;
    Fail("append to", path, reason);
  }
  return {std::move(reason)};
}

FileStatus Files::WriteNew(const fs::path& path, std::span<const std::uint8_t> data) {
  fs::path tmp;
  int fd;
  // Hidden: a new file is mostly a picture or a document in a folder that people look into.
  if (int err = CreateTemporary(path, tmp, fd, true)) return {Fail("write", path, ErrnoText(err)), err};
  int err = WriteAll(fd, data.data(), data.size());
  if (err == 0) err = Sync(fd);
  if (int closeErr = CloseFile(fd); err == 0) err = closeErr;
  bool moved = false;
  if (err == 0) err = LinkNoReplace(tmp, path, moved);
  if (!moved) ::unlink(tmp.c_str());
  if (err == EEXIST) return {ErrnoText(err), err};
  if (err != 0) return {Fail("write", path, ErrnoText(err)), err};
  // Not done before the new entry is on the disk; a file that might vanish again is taken back,
  // so that the caller's "failed" holds.
  if (int syncErr = SyncFolder(path)) {
    ::unlink(path.c_str());
    return {Fail("write", path, "the folder could not be flushed: " + ErrnoText(syncErr)), syncErr};
  }
  RemoveStaleTemporariesOf(path, true);
  return {};
}

FileStatus Files::MoveNoReplace(const fs::path& from, const fs::path& to) {
  const auto failed = [&](int err) -> FileStatus {
    return {Fail("move", from, ErrnoText(err) + " (to \"" + Paths::ForLog(to) + "\")"), err};
  };
  // The file is private before it becomes visible under its new name.
  if (::chmod(from.c_str(), 0600) != 0) return failed(errno);
  bool moved = false;
  if (int err = LinkNoReplace(from, to, moved)) {
    if (err == EEXIST || err == EXDEV) return {ErrnoText(err), err};
    return failed(err);
  }
  if (int err = SyncFolder(to)) {
    // Taken back, so that the file stands where it was, as the failure says.
    if (moved) {
      if (std::rename(to.c_str(), from.c_str()) != 0) Fail("move back", to, ErrnoText(errno));
    } else {
      ::unlink(to.c_str());
    }
    return failed(err);
  }
  if (!moved && ::unlink(from.c_str()) != 0) Fail("delete", from, ErrnoText(errno));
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
  if (!ec) detail::PersistChange(path);
  return {};
}

FileStatus Files::CreateDirs(const fs::path& path) {
  if (std::error_code ec = MakeFolders(path)) return {Fail("create folder", path, ec.message())};
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return {Fail("create folder", path, "a file is in the way")};
  return {};
}

FileStatus Files::Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return {Fail("rename", from, ec.message() + " (to \"" + Paths::ForLog(to) + "\")"), ec.value()};
  detail::PersistChange(to);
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

bool Files::IsRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

FileResult<fs::path> Files::SetAside(const fs::path& path) {
  FileResult<fs::path> out;
  fs::path aside = path;
  aside += ".corrupt";
  for (int i = 1; Exists(aside); ++i) {
    aside = path;
    aside += ".corrupt." + std::to_string(i);
  }
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    out.error = Fail("set aside", path, ec.message() + " (to \"" + Paths::ForLog(aside) + "\")");
    return out;
  }
  out.value = std::move(aside);
  return out;
}

bool Files::IsTemporaryName(std::string_view name) {
  if (name.ends_with(kTemporaryMark) && name.size() > kTemporaryMark.size()) return true;
  const std::string mark = std::string(kTemporaryMark) + "-";
  const std::size_t at = name.rfind(mark);
  // The six characters mkostemp fills in, after a target's name of at least one character.
  return at != std::string_view::npos && at > 0 && name.size() == at + mark.size() + 6;
}

bool Files::IsFreshTemporary(const fs::path& path) {
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  // A file that vanished or cannot be dated is left to whoever holds it.
  if (ec) return true;
  return fs::file_time_type::clock::now() - written <= kStaleTemporaryAge;
}

void Files::RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path();
    std::error_code kindError;
    if (!IsTemporaryName(entry.filename().string()) || !it->is_regular_file(kindError)) continue;
    if (!IsFreshTemporary(entry)) fs::remove(entry, kindError);
  }
}

FileResult<FileStream> Files::OpenStream(const fs::path& path, StreamMode mode, std::uint64_t cap) {
  FileResult<FileStream> out;
  fs::path tmp;
  int fd = -1;
  OpenError err;
  if (mode == StreamMode::Atomic) {
    if (int e = CreateTemporary(path, tmp, fd)) err = {e, ErrnoText(e)};
  } else if (!(err = OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC, fd)) && ::fchmod(fd, 0600) != 0) {
    // An existing file keeps its mode through O_TRUNC; one that cannot be made private is not used.
    err = {errno, ErrnoText(errno)};
    CloseFile(fd);
  }
  if (err) {
    out.error = Fail("write", path, err.reason);
    return out;
  }
  out.value = FileStream(path, std::move(tmp), fd, mode, cap);
  return out;
}

// [SECTION] FileStream

FileStream::FileStream(fs::path path, fs::path temporary, int fd, StreamMode mode, std::uint64_t cap)
    : path_(std::move(path)),
      temporary_(std::move(temporary)),
      fd_(fd),
      mode_(mode),
      cap_(cap),
      live_(true) {}

FileStream::FileStream(FileStream&& other) noexcept { *this = std::move(other); }

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this == &other) return *this;
  GiveUp();
  path_ = std::move(other.path_);
  temporary_ = std::move(other.temporary_);
  fd_ = std::exchange(other.fd_, -1);
  mode_ = other.mode_;
  cap_ = other.cap_;
  size_ = other.size_;
  kept_ = other.kept_;
  checkpointed_ = other.checkpointed_;
  live_ = std::exchange(other.live_, false);
  error_ = std::move(other.error_);
  code_ = other.code_;
  return *this;
}

FileStream::~FileStream() { GiveUp(); }

// Leaves the file as a failure does (see StreamMode) and closes the stream.
void FileStream::GiveUp() {
  if (fd_ >= 0 && live_ && mode_ == StreamMode::InPlace && checkpointed_) {
    if (::ftruncate(fd_, off_t(kept_)) != 0) {
      // Nothing better remains: the file keeps its tail, past what its own header (if any) says.
    }
  }
  if (fd_ >= 0) CloseFile(std::exchange(fd_, -1));
  if (!std::exchange(live_, false)) return;
  if (mode_ == StreamMode::Atomic) {
    ::unlink(temporary_.c_str());
  } else if (!checkpointed_) {
    ::unlink(path_.c_str());
  }
}

FileStatus FileStream::Failed(int err, std::string reason) {
  GiveUp();
  error_ = Fail("write", path_, reason.empty() ? ErrnoText(err) : std::move(reason));
  code_ = err;
  return {error_, code_};
}

FileStatus FileStream::Closed() const {
  return {error_.empty() ? std::string("the stream is finished") : error_, error_.empty() ? EBADF : code_};
}

FileStatus FileStream::Write(std::string_view text) {
  return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

FileStatus FileStream::Write(std::span<const std::uint8_t> data) {
  if (!live_) return Closed();
  if (data.empty()) return {};
  if (data.size() > cap_ - size_) {
    return Failed(EFBIG, "larger than the limit of " + std::to_string(cap_) + " bytes");
  }
  if (int err = WriteAll(fd_, data.data(), data.size())) return Failed(err);
  size_ += data.size();
  return {};
}

FileStatus FileStream::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
  if (!live_) return Closed();
  if (offset > size_ || data.size() > size_ - offset) {
    return Failed(EINVAL, "a write at " + std::to_string(offset) + " past the end of the " +
                              std::to_string(size_) + " bytes written");
  }
  if (data.empty()) return {};
  if (int err = WriteAllAt(fd_, data.data(), data.size(), offset)) return Failed(err);
  return {};
}

FileStatus FileStream::Checkpoint() {
  if (!live_) return Closed();
  kept_ = size_;
  checkpointed_ = true;
  return {};
}

FileStatus FileStream::Finish() {
  if (!live_) return Closed();
  if (int err = Sync(fd_)) return Failed(err);
  if (mode_ == StreamMode::Atomic) {
    if (int err = CloseFile(std::exchange(fd_, -1))) return Failed(err);
    if (int err = InjectedFault(FileStep::Rename)) return Failed(err);
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return Failed(errno);
    // The new content stands under its name: nothing is left to give up, but the write is not
    // done before its folder is flushed.
    live_ = false;
    if (int err = SyncFolder(path_)) return Failed(err, "the folder could not be flushed: " + ErrnoText(err));
    RemoveStaleTemporariesOf(path_);
    return {};
  }
  if (int err = SyncFolder(path_)) return Failed(err, "the folder could not be flushed: " + ErrnoText(err));
  live_ = false;
  if (int err = CloseFile(std::exchange(fd_, -1))) return Failed(err);
  return {};
}

void Files::InjectFault(FileStep step, int nth, int err, int count) {
  faults[std::size_t(step)] = {std::max(nth - 1, 0), std::max(count, 0), err};
}

void Files::ClearFaults() {
  faults = {};
  FailingAppends().clear();
  FailingReplaces().clear();
}

}  // namespace fh
