// StaticFiles: a folder of plain files served under "/", so that a page (the browser build of the
// app) comes from the same origin as the maker's data and needs no cross-origin permission.
//
//   GET /                 index.html of the folder
//   GET /<path>           the file at <path> below the folder; "<path>/" is its index.html
//
// The request path (already %-decoded) must be made of plain names: an empty, "." or ".." part, a
// part starting with '.', a back slash or a control character is refused, and a path whose real
// location (symbolic links followed) lies outside the folder is not found. Only regular files of
// at most 512 MiB are served. The type comes from the file's extension (application/wasm for
// .wasm, and so on; application/octet-stream when unknown). Answers carry the same entity tags as
// the content (see content_store.h); a file is read again only when its size or time changes.
//
// A file may have a gzip copy beside it, "<name>.gz" (the web build writes them). A client that
// accepts gzip gets that copy, with "Content-Encoding: gzip" and an entity tag of its own, as long
// as it is no older than the file; a client asking for a range gets the file itself, so that a
// range always counts bytes of the document.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "tools/maker_server/content_store.h"

namespace maker {

/// The media type sent for a file name's extension.
std::string_view StaticContentType(std::string_view fileName);

/// Whether an "Accept-Encoding" value accepts gzip ("gzip", "x-gzip" or "*", not with q=0).
bool AcceptsGzip(std::string_view acceptEncoding);

class StaticFiles {
 public:
  explicit StaticFiles(std::filesystem::path folder);

  /// The file a request path names; nullopt when refused, missing or not a regular file. With
  /// `gzip`, its fresh gzip copy instead when there is one (then `encoding` is "gzip").
  std::optional<Content> File(std::string_view requestPath, bool gzip = false);

 private:
  std::shared_ptr<const Content> Read(const std::filesystem::path& file, std::uintmax_t size,
                                      std::filesystem::file_time_type time);
  struct Cached {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    std::shared_ptr<const Content> content;
  };
  std::filesystem::path folder_;
  std::mutex mutex_;
  std::map<std::filesystem::path, Cached> cache_;
};

}  // namespace maker
