/*
 * Turns a name from a request into a file under the content folder and returns its bytes with a
 * content type and an entity tag. The name checks run before a path is built, so a refused name
 * never touches the disk, and it gives the same empty result as a missing file. Documents also get
 * their placeholder filled in before they are hashed. The store changes nothing after
 * construction.
 */
#include "tools/maker_server/content_store.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace maker {
namespace {

namespace fs = std::filesystem;

// Content files are small documents and icons; anything larger is a mistake in the folder.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(8) << 20;

// Reads the whole file in binary mode, so the bytes match the disk. A missing path, a folder, an
// unreadable file and one above the size limit all give nullopt; exactly 8 MiB still passes.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // The search resumes behind the inserted text, so a replacement that contains `what` is not
  // expanded again. `what` must not be empty.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool NameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

}  // namespace

std::string EntityTag(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // The bytes are taken as unsigned: a sign-extended char above 0x7F would flip the upper bits of
  // the hash too.
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  static const char* digits = "0123456789abcdef";
  std::string tag = "\"";
  // Shifts 60, 56, ... 0 give 16 digits, highest first, with leading zeros kept.
  for (int shift = 60; shift >= 0; shift -= 4) tag += digits[(hash >> shift) & 0xF];
  return tag + "\"";
}

bool MatchesIfNoneMatch(std::string_view ifNoneMatch, std::string_view etag) {
  std::string_view rest = ifNoneMatch;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    // Without a comma, substr(0, npos) takes the whole remainder as the last tag.
    std::string_view one = Trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (one == "*") return true;
    if (one.starts_with("W/")) one.remove_prefix(2);  // If-None-Match compares weakly
    if (one == etag) return true;
  }
  return false;
}

bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    if (!NameChar(c)) return false;
  }
  return true;
}

bool IsValidPictureName(std::string_view file) {
  // Splits at the last dot: "a.b.png" leaves "a.b", which fails because a name holds no dot.
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = file.substr(dot + 1);
  return IsValidName(file.substr(0, dot)) && (ext == "png" || ext == "jpg");
}

ContentStore::ContentStore(fs::path folder, std::string publicBase)
    : folder_(std::move(folder)), publicBase_(std::move(publicBase)) {}

// `kind` becomes a folder name unchecked, so callers pass a fixed word, never request text.
std::optional<Content> ContentStore::Document(std::string_view kind, std::string_view name) const {
  if (!IsValidName(name)) return std::nullopt;
  const bool json = kind == "apps";
  const fs::path file = folder_ / std::string(kind) / (std::string(name) + (json ? ".json" : ".xml"));
  std::optional<std::string> text = ReadFile(file);
  if (!text) return std::nullopt;
  ReplaceAll(*text, "{server}", publicBase_);
  Content c;
  // Hashed after the replacement, so a new public address changes the tag, and before the move
  // empties the text.
  c.etag = EntityTag(*text);
  c.bytes = std::move(*text);
  c.contentType = json ? "application/json; charset=utf-8" : "application/xml; charset=utf-8";
  return c;
}

std::optional<Content> ContentStore::Picture(std::string_view file) const {
  if (!IsValidPictureName(file)) return std::nullopt;
  std::optional<std::string> bytes = ReadFile(folder_ / "pictures" / std::string(file));
  if (!bytes) return std::nullopt;
  Content c;
  c.etag = EntityTag(*bytes);
  c.bytes = std::move(*bytes);
  c.contentType = file.ends_with(".png") ? "image/png" : "image/jpeg";
  return c;
}

}  // namespace maker
