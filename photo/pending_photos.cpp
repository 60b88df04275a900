/*
 * Keeps a photo on disk between being taken and reaching the gallery. Stage writes it under a free
 * name in a staging folder, and FinishInterrupted later sweeps up whatever a previous run left
 * there or in the data folder.
 */
#include "photo/pending_photos.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/device/gallery.h"
#include "platform/device/permissions.h"

namespace Vantor {

namespace fs = std::filesystem;

namespace {

// A photo's name as the booth gives it ("Fernhollow(...).jpg", "Fernhollow(...)_2.jpg"): in the
// data folder itself only such files are taken for photos left by earlier versions.
bool IsPhotoName(const std::string& name) {
  return name.starts_with("Fernhollow(") && name.ends_with(".jpg") && name.find('/') == std::string::npos;
}

// Moves the photos of `folder` that `wanted` accepts into the gallery; how many went.
template <class Wanted>
int MoveInto(const fs::path& folder, Wanted wanted) {
  int moved = 0;
  auto names = fh::Files::List(folder);
  if (!names) return 0;
  for (const std::string& name : *names) {
    const fs::path file = folder / name;
    // The name test alone would let through a folder called "x.jpg", so the entry must also be a
    // regular file.
    if (!wanted(name) || !fh::Files::IsRegularFile(file)) continue;
    // A file that fails to move is not counted, and the loop goes on to the next one.
    if (auto saved = fh::Gallery::SaveExistingFile(file)) {
      fh::Log::Infof("Photo saved: {} (its save was cut short by the end of the last run)",
                     saved->filename().string());
      ++moved;
    }
  }
  return moved;
}

}  // namespace

fs::path PendingPhotos::Folder() { return fh::Paths::PersistentDataPath() / "pending-photos"; }

fh::FileResult<fs::path> PendingPhotos::Stage(const std::string& stem, std::span<const std::uint8_t> jpeg) {
  fh::FileResult<fs::path> out;
  const fs::path folder = Folder();
  if (fh::FileStatus made = fh::Files::CreateDirs(folder); !made) {
    out.error = made.error;
    return out;
  }
  fs::path staged = folder / (stem + ".jpg");
  // If "a.jpg" and "a_2.jpg" are both waiting, n goes from 2 to 3 and "a_3.jpg" is used, so no
  // staged photo is overwritten.
  for (int n = 2; fh::Files::Exists(staged); ++n) staged = folder / fmt::format("{}_{}.jpg", stem, n);
  if (fh::FileStatus written = fh::Files::WriteAtomic(staged, jpeg); !written) {
    out.error = written.error;
    return out;
  }
  out.value = std::move(staged);
  return out;
}

int PendingPhotos::FinishInterrupted() {
  const fs::path data = fh::Paths::PersistentDataPath();
  const fs::path folder = Folder();
  const bool staged = fh::Files::Exists(folder);
  if (staged) fh::Files::RemoveStaleTemporaries(folder);
  // The permission is only checked here, not asked for; stale temporaries are removed before it,
  // so that cleanup happens even without the permission.
  if (!fh::Permissions::HasUserAuthorizedPermission(fh::Permission::kExternalStorageWrite)) return 0;
  int moved = MoveInto(data, IsPhotoName);
  // The looser name test is enough here because the folder holds staged photos, whatever stem the
  // caller chose.
  if (staged) moved += MoveInto(folder, [](const std::string& name) { return name.ends_with(".jpg"); });
  return moved;
}

}  // namespace Vantor
