// ContentStore: the stand-in maker server's documents and pictures, read from a content folder.
//
// Layout of the folder (the same files a stock web server or CDN would serve):
//   apps/<name>.json      the parents data of app <name>            GET  /apps?name=<name>
//   market/<name>.xml     the cross-promotion catalogue of <name>    POST /market?name=<name>
//   adv/<name>.xml        the corner advertisement of <name>         POST /adv2/<name>
//   pictures/<file>       icons, banners and advertisement pictures  GET  /pictures/<file>
//
// Documents may hold the placeholder "{server}", replaced by the server's public base address
// (for example "http://127.0.0.1:8765"), so that picture addresses point at the server that
// answered. Every answer carries an entity tag computed from the bytes served (a 64-bit FNV-1a hash
// in hex, quoted), so the same content gives the same tag on every instance and after restarts.
//
// Names come from requests: only lower-case letters, digits, '_' and '-' (pictures also one
// extension) pass, so a request can never reach a file outside the folder. Files are read on every
// request; nothing is cached, so several instances over one folder always agree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace maker {

struct Content {
  std::string bytes;
  std::string contentType;
  std::string etag;      ///< quoted, as sent in "ETag"
  std::string encoding;  ///< "Content-Encoding" of `bytes`; empty when they are the document itself
};

/// The entity tag of `bytes`: "\"" + 16 hex digits + "\"".
std::string EntityTag(std::string_view bytes);

/// True when an If-None-Match value names `etag` (a list of tags, weak ones included, or "*").
bool MatchesIfNoneMatch(std::string_view ifNoneMatch, std::string_view etag);

/// An app, document or picture name that may be looked up (see above).
bool IsValidName(std::string_view name);
bool IsValidPictureName(std::string_view file);

class ContentStore {
 public:
  ContentStore(std::filesystem::path folder, std::string publicBase);

  /// The document `kind` ("apps", "market", "adv") of app `name`; nullopt when missing or invalid.
  std::optional<Content> Document(std::string_view kind, std::string_view name) const;
  /// A picture file; nullopt when missing or invalid.
  std::optional<Content> Picture(std::string_view file) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string publicBase_;
};

}  // namespace maker
