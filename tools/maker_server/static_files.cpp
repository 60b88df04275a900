/*
 * Answers a request path with the bytes, media type and entity tag of a file below one folder.
 * StaticFiles::File reduces the path to plain names, Find resolves it on disk and checks place,
 * kind and size, and Read supplies the content from the cache or the disk. The size and time that
 * Find returns are what Read compares with its cached entry, so Find has to come first. After
 * construction only the cache changes, and mutex_ guards it.
 */
#include "tools/maker_server/static_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace maker {
namespace {

namespace fs = std::filesystem;

// 512 x 2^20 = 536,870,912 bytes. A file of exactly this size still passes, since Find refuses
// only larger ones. Read holds the whole file in memory, so this also bounds one cache entry.
constexpr std::uintmax_t kMaxStaticBytes = std::uintmax_t(512) << 20;

// The request path as a relative path of plain names; nullopt when any part is not one.
std::optional<fs::path> PlainRelativePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  // The leading slash must go: appending an absolute path to a folder with operator/ would replace
  // the folder.
  path.remove_prefix(1);
  fs::path out;
  // True when the path ends in a slash. "/a/b/" leaves nothing after "b/" and becomes
  // a/b/index.html, while "/a/b" leaves the loop at the break with this still false.
  bool folder = path.empty();
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // An empty part comes from a doubled slash, as in "/a//b". A single slash at the end never
    // gets here, because the loop stops once the rest is empty.
    if (part.empty() || part.front() == '.') return std::nullopt;
    // Unsigned, so that the bytes of UTF-8 names (0x80 and up) do not turn negative and fall under
    // the control character test.
    for (unsigned char c : part) {
      if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return std::nullopt;
    }
    out /= std::string(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    folder = path.empty();
  }
  if (folder) out /= "index.html";
  return out;
}

// Compares whole path elements, not text: /srv/web2 is not inside /srv/web although the string
// begins the same. Both paths must already be resolved, as ".." and links are not interpreted
// here.
bool Inside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (f == file.end() || *f != *d) return false;
  }
  return true;
}

// A regular file of the folder, of at most kMaxStaticBytes, with its size and time.
struct Found {
  fs::path file;
  std::uintmax_t size = 0;
  fs::file_time_type time;
};

std::optional<Found> Find(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  Found f;
  // Follows symbolic links before Inside looks at the result, so a link is judged by its target. A
  // missing file is no error at this step; the regular file test turns it away.
  f.file = fs::weakly_canonical(path, ec);
  if (ec || !Inside(f.file, folder) || !fs::is_regular_file(f.file, ec)) return std::nullopt;
  f.size = fs::file_size(f.file, ec);
  if (ec || f.size > kMaxStaticBytes) return std::nullopt;
  f.time = fs::last_write_time(f.file, ec);
  if (ec) return std::nullopt;
  return f;
}

}  // namespace

// The view points into the static table or at a literal, so it stays valid after the call.
std::string_view StaticContentType(std::string_view fileName) {
  static const std::map<std::string, std::string, std::less<>> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".txt", "text/plain; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".xml", "application/xml"},
  };
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.rfind('/');
  // The dot must come after the last slash: in "v1.2/readme" it belongs to the folder, and the
  // name counts as having no extension.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    std::string ext(fileName.substr(dot));
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (auto it = kTypes.find(ext); it != kTypes.end()) return it->second;
  }
  return "application/octet-stream";
}

// The folder is resolved once, in the same way as Find resolves files, so that Inside compares
// like with like.
StaticFiles::StaticFiles(fs::path folder) {
  std::error_code ec;
  folder_ = fs::weakly_canonical(folder, ec);
  if (ec) folder_ = fs::absolute(folder).lexically_normal();
}

bool AcceptsGzip(std::string_view accept) {
  while (!accept.empty()) {
    const std::size_t comma = accept.find(',');
    std::string item(accept.substr(0, comma));
    // The last item needs its own case: npos + 1 wraps to 0, and substr(0) would give the same
    // text again without end.
    accept = comma == std::string_view::npos ? std::string_view() : accept.substr(comma + 1);
    for (char& c : item) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // With blanks gone, "GZIP ; q=0.5" reads "gzip;q=0.5"; its q contains a 5, so gzip is
    // accepted.
    item.erase(std::remove_if(item.begin(), item.end(), [](char c) { return c == ' ' || c == '\t'; }),
               item.end());
    const std::size_t semi = item.find(';');
    const std::string coding = item.substr(0, semi);
    if (coding != "gzip" && coding != "x-gzip" && coding != "*") continue;
    if (semi == std::string::npos) return true;
    const std::string params = item.substr(semi + 1);
    if (!params.starts_with("q=")) return true;
    // q=0, 0.0, 0.00 or 0.000 refuses it; anything else accepts it.
    const std::string q = params.substr(2);
    return !(q.starts_with("0") && q.find_first_not_of("0.", 0) == std::string::npos);
  }
  return false;
}

std::optional<Content> StaticFiles::File(std::string_view requestPath, bool gzip) {
  const std::optional<fs::path> relative = PlainRelativePath(requestPath);
  if (!relative) return std::nullopt;
  // The plain file must exist even when a gzip copy does, since it supplies both the time to
  // compare and the media type.
  const std::optional<Found> plain = Find(folder_ / *relative, folder_);
  if (!plain) return std::nullopt;
  if (gzip) {
    // An older copy is from an earlier build: the file itself, then.
    const std::optional<Found> packed = Find(plain->file.string() + ".gz", folder_);
    // Equal times count as fresh. If the copy then cannot be read, control falls through to the
    // plain file.
    if (packed && packed->time >= plain->time) {
      if (auto content = Read(packed->file, packed->size, packed->time)) {
        // A copy, because the cached content is shared and also answers a direct request for the
        // .gz file, which must not carry this type and encoding. The entity tag stays that of the
        // packed bytes.
        Content answer = *content;
        answer.contentType = StaticContentType(plain->file.filename().string());
        answer.encoding = "gzip";
        return answer;
      }
    }
  }
  auto content = Read(plain->file, plain->size, plain->time);
  if (!content) return std::nullopt;
  return *content;
}

std::shared_ptr<const Content> StaticFiles::Read(const fs::path& file, std::uintmax_t size,
                                                 fs::file_time_type time) {
  {
    // The lock covers only the lookup, so a slow disk read does not hold up other requests. Two
    // threads may therefore read the same file at once, and the later one replaces the entry.
    std::lock_guard lock(mutex_);
    auto it = cache_.find(file);
    if (it != cache_.end() && it->second.size == size && it->second.time == time) return it->second.content;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto content = std::make_shared<Content>();
  content->bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (content->bytes.size() != size) return nullptr;  // changed while read: the next ask reads again
  content->contentType = std::string(StaticContentType(file.filename().string()));
  content->etag = EntityTag(content->bytes);
  std::lock_guard lock(mutex_);
  cache_[file] = {time, size, content};
  return content;
}

}  // namespace maker
