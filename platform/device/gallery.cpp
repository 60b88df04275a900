#include "platform/device/gallery.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/run_context.h"

namespace fh {

namespace fs = std::filesystem;

namespace {

struct GalleryFolder {
  fs::path folder;
};
fs::path& FolderOverride() { return RunContext::Get<GalleryFolder>().folder; }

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

// The first name in `folder` that nothing uses: "name.jpg", then "name_2.jpg", ...
fs::path FreeName(const fs::path& folder, const fs::path& name) {
  fs::path candidate = folder / name;
  const std::string stem = name.stem().string(), ext = name.extension().string();
  for (int n = 2; Files::Exists(candidate); ++n) candidate = folder / (stem + "_" + std::to_string(n) + ext);
  return candidate;
}

FileResult<fs::path> Failed(std::string error) {
  FileResult<fs::path> r;
  r.error = std::move(error);
  return r;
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
  if (FileStatus made = Files::CreateDirs(folder); !made) return Failed(made.error);
  fs::path target = FreeName(folder, file.filename());
  // Another file system: the photo's bytes, copied into a new file there.
  std::optional<Bytes> copy;
  // A name taken meanwhile is kept: the next free name is tried then.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const FileStatus saved = copy ? Files::WriteNew(target, *copy) : Files::MoveNoReplace(file, target);
    if (saved) {
      if (copy) Files::Delete(file);
      return {target, {}};
    }
    if (saved.code == EEXIST) {
      target = FreeName(folder, file.filename());
    } else if (saved.code == EXDEV && !copy) {
      auto bytes = Files::ReadBytes(file);
      if (!bytes) return Failed(bytes.error);
      copy = std::move(*bytes);
    } else {
      return Failed(saved.error);
    }
  }
  Log::Errorf("Gallery: cannot find a free name for \"{}\"", Paths::ForLog(target));
  return Failed("no free name");
}

}  // namespace fh
