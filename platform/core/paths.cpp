#include "platform/core/paths.h"

#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/run_context.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// The run's choices (run_context.h): a new run starts from the environment and the defaults.
struct Chosen {
  fs::path persistentOverride;
  fs::path resourcesOverride;
  fs::path cacheOverride;
  // Folders whose creation failed, each logged once; folders already made private.
  std::set<fs::path> failed;
  std::set<fs::path> narrowed;
};
Chosen& C() { return RunContext::Get<Chosen>(); }

fs::path Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fs::path();
}

// Creates a missing folder (private to the user, through Files); a folder that could not be made
// is tried and logged once, not at every lookup. `privateFolder`: the folder holds the family's
// data, so an existing one made by an older version is closed to other users too.
fs::path Ensure(fs::path folder, bool privateFolder = false) {
  std::error_code ec;
  if (C().failed.contains(folder)) return folder;
  if (!fs::is_directory(folder, ec) && !Files::CreateDirs(folder)) {
    C().failed.insert(folder);
    return folder;
  }
  // Once per folder and run: the data folder is asked for on every file operation.
  if (privateFolder && C().narrowed.insert(folder).second) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  return folder;
}

// The overridden persistent folder (option or environment), or empty when the default applies.
fs::path PersistentOverride() {
  if (!C().persistentOverride.empty()) return C().persistentOverride;
  return Env("FERNHOLLOW_DATA_DIR");
}

fs::path UserFolder(const char* xdgVar, const char* homeRelative) {
  if (fs::path xdg = Env(xdgVar); !xdg.empty()) return xdg / "fernhollow";
  if (fs::path home = Env("HOME"); !home.empty()) return home / homeRelative / "fernhollow";
  // No home at all (a stripped service account): keep the data beside the working directory.
  return fs::path("fernhollow-data");
}

// The persistent folder as chosen, without creating it.
fs::path PersistentFolder() {
  fs::path p = PersistentOverride();
  if (p.empty()) p = UserFolder("XDG_DATA_HOME", ".local/share");
  return p;
}

bool Inside(const fs::path& path, const fs::path& folder, fs::path& rest) {
  if (folder.empty()) return false;
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return false;
  rest = relative == "." ? fs::path() : relative;
  return true;
}

}  // namespace

fs::path Paths::PersistentDataPath() { return Ensure(PersistentFolder(), true); }

std::string Paths::ForLog(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = path.is_absolute() ? path : fs::absolute(path, ec);
  fs::path data = PersistentFolder();
  if (!data.is_absolute()) data = fs::absolute(data, ec);
  fs::path inData, inHome;
  const bool isData = Inside(absolute, data, inData);
  const bool isHome = Inside(absolute, Env("HOME"), inHome);
  // Where one folder lies inside the other, the nearer one names the path.
  const auto depth = [](const fs::path& p) { return std::distance(p.begin(), p.end()); };
  if (isData && (!isHome || depth(inData) <= depth(inHome))) {
    return inData.empty() ? "<data>" : "<data>/" + inData.generic_string();
  }
  if (isHome) return inHome.empty() ? "~" : "~/" + inHome.generic_string();
  return path.string();
}

void Paths::SetPersistentDataPath(fs::path folder) { C().persistentOverride = std::move(folder); }

fs::path Paths::ResourcesPath() {
  if (!C().resourcesOverride.empty()) return C().resourcesOverride;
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

void Paths::SetResourcesPath(fs::path folder) { C().resourcesOverride = std::move(folder); }

fs::path Paths::TemporaryCachePath() {
  if (!C().cacheOverride.empty()) return Ensure(C().cacheOverride);
  if (fs::path p = PersistentOverride(); !p.empty()) return Ensure(p / "cache", true);
  return Ensure(UserFolder("XDG_CACHE_HOME", ".cache"));
}

void Paths::SetTemporaryCachePath(fs::path folder) { C().cacheOverride = std::move(folder); }

}  // namespace fh
