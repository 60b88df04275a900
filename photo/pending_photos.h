// PendingPhotos: photos on their way from the booth to the gallery.
//
//   auto staged = Vantor::PendingPhotos::Stage("Fernhollow(2024-01-31_13-45-10)", jpeg);
//   if (staged) fh::Gallery::SaveExistingFile(*staged);
//
// A photo is first written whole into <data folder>/pending-photos/ and then moved into the
// gallery (fh::Gallery). A run that ends between the two (killed, a power cut) leaves it there;
// the next start finishes the move (FinishInterrupted), so that a photo the child kept reaches the
// gallery and nothing of it stays in the data folder. Photos that earlier versions staged in the
// data folder itself ("Fernhollow(...).jpg") are finished the same way. Without the permission to
// write to the pictures the photos wait for a start that has it. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/core/files.h"

namespace Vantor {

class PendingPhotos {
 public:
  /// <data folder>/pending-photos
  static std::filesystem::path Folder();
  /// Writes the photo whole under a name of its own in Folder() ("<stem>.jpg", "<stem>_2.jpg"
  /// while a photo of that name is still on its way); the staged file.
  static fh::FileResult<std::filesystem::path> Stage(const std::string& stem,
                                                     std::span<const std::uint8_t> jpeg);
  /// Moves every photo left staged into the gallery and removes stale temporary files of the
  /// staging folder; the number of photos moved. A failure is logged and the photo stays for next time.
  static int FinishInterrupted();
};

}  // namespace Vantor
