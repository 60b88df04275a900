#include "platform/device/gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>  // Required for: link(), unlink(), fsync()

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace fh {

namespace fs = std::filesystem;

namespace {

fs::path& FolderOverride() {
  static fs::path folder;
  return folder;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; only "$HOME/..." and absolute paths count.
fs::path PicturesFromUserDirs(const fs::path& home) {
  const std::string config = Env("XDG_CONFIG_HOME");
  const fs::path file = (config.empty() ? home / ".config" : fs::path(config)) / "user-dirs.dirs";
  // A missing file is the usual case (no desktop session): quietly no such folder.
  if (!Files::Exists(file)) return {};
  auto text = Files::ReadText(file, 64 * 1024);
  if (!text) return {};
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return {};
    v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME/", 0) == 0) return home / v.substr(6);
    if (v == "$HOME") return {};  // the home itself stands for "no such folder" in that file
    if (!v.empty() && v.front() == '/') return v;
    return {};
  }
  return {};
}

std::string Reason(int err) { return std::strerror(err); }

// Log lines name a path in the home as "~/...", so that they do not carry the user's name.
std::string Shown(const fs::path& path) {
  const std::string home = Env("HOME"), p = path.string();
  if (home.size() > 1 && p.rfind(home + "/", 0) == 0) return "~" + p.substr(home.size());
  return p;
}

FileResult<fs::path> Failed(const fs::path& path, const std::string& what, int err) {
  FileResult<fs::path> r;
  r.error = "Gallery: cannot " + what + " \"" + Shown(path) + "\": " + Reason(err);
  Log::Error(r.error);
  return r;
}

// The first name in `folder` that nothing uses: "name.jpg", then "name_2.jpg", ...
fs::path FreeName(const fs::path& folder, const fs::path& name) {
  fs::path candidate = folder / name;
  const std::string stem = name.stem().string(), ext = name.extension().string();
  for (int n = 2; Files::Exists(candidate); ++n) candidate = folder / (stem + "_" + std::to_string(n) + ext);
  return candidate;
}

// Copies `from` to `to` (a new file) and flushes it; errno-style code, 0 on success.
int CopyFlushed(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return e;
  }
  int err = 0;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    for (ssize_t done = 0; done < n && err == 0;) {
      const ssize_t w = ::write(out, buf + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0)
        err = errno;
      else
        done += w;
    }
    if (err) break;
  }
  if (err == 0 && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  ::close(in);
  if (err) ::unlink(to.c_str());
  return err;
}

}  // namespace

fs::path Gallery::Folder() {
  if (!FolderOverride().empty()) return FolderOverride();
  std::string home = Env("HOME");
  if (home.empty()) home = ".";
  fs::path pictures = PicturesFromUserDirs(home);
  if (pictures.empty()) pictures = fs::path(home) / "Pictures";
  return pictures / "Fernhollow";
}

void Gallery::SetFolder(fs::path folder) { FolderOverride() = std::move(folder); }

FileResult<fs::path> Gallery::SaveExistingFile(const fs::path& file) {
  const fs::path folder = Folder();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return Failed(folder, "create the folder", ec.value());
    fs::permissions(folder, fs::perms::owner_all, ec);
  }
  // A finished file of our own; 0600 before it becomes visible under its gallery name.
  ::chmod(file.c_str(), 0600);
  fs::path target = FreeName(folder, file.filename());
  // link() never replaces an existing name, so a file that appeared meanwhile is kept: try the
  // next free name then.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::link(file.c_str(), target.c_str()) == 0) {
      ::unlink(file.c_str());
      return {target, {}};
    }
    const int err = errno;
    if (err == EEXIST) {
      target = FreeName(folder, file.filename());
      continue;
    }
    if (err != EXDEV && err != EPERM && err != ENOTSUP) return Failed(target, "save the photo as", err);
    // Another file system (or one without links): copy to a hidden name there, then link that.
    const fs::path part = folder / ("." + file.filename().string() + ".part");
    if (const int copyErr = CopyFlushed(file, part); copyErr != 0) {
      return Failed(target, "save the photo as", copyErr);
    }
    int linkErr = ::link(part.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (linkErr == EPERM || linkErr == ENOTSUP) {
      // No links at all there: a rename after the free-name check is the best that remains.
      linkErr = Files::Exists(target) ? EEXIST : (std::rename(part.c_str(), target.c_str()) == 0 ? 0 : errno);
    }
    ::unlink(part.c_str());
    if (linkErr == EEXIST) {
      target = FreeName(folder, file.filename());
      continue;
    }
    if (linkErr != 0) return Failed(target, "save the photo as", linkErr);
    ::unlink(file.c_str());
    return {target, {}};
  }
  return Failed(target, "find a free name for", EEXIST);
}

}  // namespace fh
