// Gallery: the folder of the user's pictures that saved photos go into.
//
//   auto saved = fh::Gallery::SaveExistingFile(dataFolder / "Fernhollow(2024-01-31_13-45-10).jpg");
//   if (saved) Log::Info("photo saved as " + saved->filename().string());
//
// The folder is, in this order: the one given to SetFolder (the app's `--pictures-dir DIR`, used as
// it is), else the user's Pictures folder followed by "Fernhollow": XDG_PICTURES_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs), which must be "$HOME/..." or an
// absolute path, else ~/Pictures. It is created (0700) when a file is saved.
//
// Saving moves a finished file into the folder under its own name. A name that is taken is never
// replaced: the file gets the first free name with "_2", "_3", ... before its extension. The file
// appears whole or not at all: on the same file system it is linked under the new name
// (Files::MoveNoReplace), across file systems it is copied into a new file there
// (Files::WriteNew); only then does the source go. Saved files are readable by the user alone
// (0600).
//
// On failure (a read-only folder, a full disk) the error is logged once with the path (Files'
// format: a path in the home as "~/..."), the source file is left where it was and nothing in the
// folder changes. Main thread only.
#pragma once

#include <filesystem>

#include "platform/core/files.h"

namespace fh {

class Gallery {
 public:
  /// Where photos go now (not created by asking).
  static std::filesystem::path Folder();
  /// Photos go into `folder` itself from now on; an empty path restores the user's Pictures.
  static void SetFolder(std::filesystem::path folder);

  /// Moves `file` into Folder() (see above); the path it was saved as.
  static FileResult<std::filesystem::path> SaveExistingFile(const std::filesystem::path& file);
};

}  // namespace fh
