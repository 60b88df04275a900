// The gallery of the web build: a saved photo goes to the device, never to a server.
//
// The page has no pictures folder to write into. Saving hands the photo's bytes to the browser:
// through the share sheet where the browser can share files (phones and tablets: the child's
// parent picks "Save image" or the photo app), else as a download of a file of the photo's name.
// The bytes stay on the device either way. The staged file in the data folder is removed once
// the photo was handed over; the path returned names the photo in "Downloads" (Folder()), which
// is where the log says it went.
#include "platform/device/gallery.h"

#include <emscripten.h>  // Required for: EM_JS, the bridge to the page's share sheet and downloads

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace fh {

namespace fs = std::filesystem;

namespace {

fs::path& FolderOverride() {
  static fs::path folder;
  return folder;
}

// clang-format off
EM_JS(int, fh_offer_photo, (const char* name, const unsigned char* bytes, int length, const char* type), {
  var fileName = UTF8ToString(name);
  var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: UTF8ToString(type)});
  var download = function() {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    link.rel = "noopener";
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  };
  try {
    var file = new File([blob], fileName, {type: blob.type});
    if (navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
      navigator.share({files: [file]}).catch(function(e) {
        // Dismissed by the user: nothing more. Refused (no gesture, not allowed): download instead.
        if (!e || e.name !== "AbortError") download();
      });
      return 2;
    }
  } catch (e) {
  }
  download();
  return 1;
});
// clang-format on

FileResult<fs::path> Failed(std::string error) {
  FileResult<fs::path> r;
  r.error = std::move(error);
  return r;
}

}  // namespace

fs::path Gallery::Folder() { return FolderOverride().empty() ? fs::path("Downloads") : FolderOverride(); }

void Gallery::SetFolder(fs::path folder) { FolderOverride() = std::move(folder); }

FileResult<fs::path> Gallery::SaveExistingFile(const fs::path& file) {
  auto bytes = Files::ReadBytes(file);
  if (!bytes) return Failed(bytes.error);
  if (bytes->empty()) {
    Log::Errorf("Gallery: \"{}\" is empty; nothing to save", Paths::ForLog(file));
    return Failed("empty photo");
  }
  const std::string name = file.filename().string();
  const std::string ext = file.extension().string();
  const char* type = ext == ".png" ? "image/png" : "image/jpeg";
  const int how = fh_offer_photo(name.c_str(), bytes->data(), static_cast<int>(bytes->size()), type);
  Log::Infof("Gallery: \"{}\" offered to the device ({})", name, how == 2 ? "share sheet" : "download");
  Files::Delete(file);
  return {Folder() / name, {}};
}

}  // namespace fh
