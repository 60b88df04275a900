#include "platform/core/paths.h"

#include <cstdlib>
#include <set>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

fs::path persistentOverride;
fs::path resourcesOverride;
fs::path cacheOverride;

// Folders whose creation failed, each logged once.
std::set<fs::path> failed;

fs::path Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fs::path();
}

fs::path Ensure(fs::path folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return folder;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec) && failed.insert(folder).second) {
    Log::Errorf("Paths: cannot create the folder \"{}\"", folder.string());
  }
  return folder;
}

// The overridden persistent folder (option or environment), or empty when the default applies.
fs::path PersistentOverride() {
  if (!persistentOverride.empty()) return persistentOverride;
  return Env("FERNHOLLOW_DATA_DIR");
}

fs::path UserFolder(const char* xdgVar, const char* homeRelative) {
  if (fs::path xdg = Env(xdgVar); !xdg.empty()) return xdg / "fernhollow";
  if (fs::path home = Env("HOME"); !home.empty()) return home / homeRelative / "fernhollow";
  // No home at all (a stripped service account): keep the data beside the working directory.
  return fs::path("fernhollow-data");
}

}  // namespace

fs::path Paths::PersistentDataPath() {
  fs::path p = PersistentOverride();
  if (p.empty()) p = UserFolder("XDG_DATA_HOME", ".local/share");
  return Ensure(std::move(p));
}

void Paths::SetPersistentDataPath(fs::path folder) { persistentOverride = std::move(folder); }

fs::path Paths::ResourcesPath() {
  if (!resourcesOverride.empty()) return resourcesOverride;
  if (fs::path env = Env("FH_RESOURCES"); !env.empty()) return env;
  return InstalledResourcesPath();
}

fs::path Paths::ExecutableFolder() {
#if defined(__linux__)
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
#endif
  return {};
}

fs::path Paths::InstalledResourcesPath() {
  fs::path bin = ExecutableFolder();
  if (bin.empty()) return {};
  fs::path share = (bin.parent_path() / "share" / "fernhollow").lexically_normal();
  std::error_code ec;
  return fs::is_regular_file(share / "Scenes" / "BuildList.json", ec) ? share : fs::path();
}

void Paths::SetResourcesPath(fs::path folder) { resourcesOverride = std::move(folder); }

fs::path Paths::TemporaryCachePath() {
  if (!cacheOverride.empty()) return Ensure(cacheOverride);
  if (fs::path p = PersistentOverride(); !p.empty()) return Ensure(p / "cache");
  return Ensure(UserFolder("XDG_CACHE_HOME", ".cache"));
}

void Paths::SetTemporaryCachePath(fs::path folder) { cacheOverride = std::move(folder); }

}  // namespace fh
