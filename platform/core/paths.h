// Paths: the folders the app reads from and writes to.
//
// Persistent data folder: where the preference store, the download cache, the debug log and other
// files that outlive a run are kept. Chosen in this order:
//   1. the folder given to SetPersistentDataPath (the app's option; mobile back ends set theirs),
//   2. the environment variable FERNHOLLOW_DATA_DIR (every test points it at a temporary folder),
//   3. $XDG_DATA_HOME/fernhollow,
//   4. $HOME/.local/share/fernhollow.
// It is created when first asked for, readable by the user alone (0700; an existing folder is
// narrowed to that too), since the family's data lives there; a folder that cannot be created is
// logged once and still returned (writes into it then fail with their own log lines).
//
// Log lines name files by ForLog(path): inside the data folder as "<data>/prefs.json", elsewhere
// with the home folder as "~", so that a log never shows where the family's home is. Where one of
// the two lies inside the other, the nearer one names the path.
//
// Resources folder: the shipped, read-only data. SetResourcesPath, else FH_RESOURCES, else the
// installed layout beside the executable (InstalledResourcesPath), never the working directory.
//
// Temporary cache folder: files that may vanish between runs. SetTemporaryCachePath, else the
// "cache" folder inside an overridden persistent folder (so tests and portable runs write nowhere
// else), else $XDG_CACHE_HOME/fernhollow, else $HOME/.cache/fernhollow. Created when first asked for.
//
// Environment variables are read on every call, so a test that changes one sees the change. The
// folders set here belong to the run (run_context.h): one set before the Engine is made holds for
// that Engine's run, and the next run starts unset again.
#pragma once

#include <filesystem>
#include <string>

namespace fh {

class Paths {
 public:
  static std::filesystem::path PersistentDataPath();
  /// How log lines name `path` (see above). Never creates anything.
  static std::string ForLog(const std::filesystem::path& path);
  /// An empty path removes the override.
  static void SetPersistentDataPath(std::filesystem::path folder);

  static std::filesystem::path ResourcesPath();
  /// An empty path removes the override.
  static void SetResourcesPath(std::filesystem::path folder);

  /// The folder that holds the running executable; empty where the system cannot tell.
  static std::filesystem::path ExecutableFolder();
  /// The resources of an installed copy: `<executable folder>/../share/fernhollow` when it holds
  /// the build's scene list, else empty (a run from the build tree, which knows its own folders).
  static std::filesystem::path InstalledResourcesPath();

  static std::filesystem::path TemporaryCachePath();
  /// An empty path removes the override.
  static void SetTemporaryCachePath(std::filesystem::path folder);
};

}  // namespace fh
