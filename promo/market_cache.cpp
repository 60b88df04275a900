#include "promo/market_cache.h"

#include <nlohmann/json.hpp>

#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace Vantor {

namespace fs = std::filesystem;

bool MarketCache::Ensure() const {
  std::error_code ec;
  if (fs::is_directory(dir_, ec)) {
    // Temporary files of writes a crash cut short, of any file of the folder.
    fh::Files::RemoveStaleTemporaries(dir_);
    return true;
  }
  // A file (or a pipe...) where the folder should be would fail every write of the cache, start
  // after start: it is set aside and the folder made anew.
  if (fh::Files::Exists(dir_)) {
    auto aside = fh::Files::SetAside(dir_);
    if (!aside) return false;
    fh::Log::Errorf("Marketplace: \"{}\" was not a folder; it was set aside as \"{}\" and made anew",
                    fh::Paths::ForLog(dir_), fh::Paths::ForLog(*aside));
  }
  if (!fh::Files::CreateDirs(dir_)) return false;
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

// A pipe, folder or device in a cached file's place is refused by Files (logged, naming it) and
// set aside here, so that the next download can store the file there again.
void MarketCache::SetAsideIfNotAFile(const std::string& name) const {
  const fs::path entry = dir_ / name;
  if (fh::Files::Exists(entry) && !fh::Files::IsRegularFile(entry)) fh::Files::SetAside(entry);
}

std::optional<std::vector<std::uint8_t>> MarketCache::Read(const std::string& name, std::size_t cap) const {
  if (!fh::Files::Exists(dir_ / name)) return std::nullopt;
  auto bytes = fh::Files::ReadBytes(dir_ / name, cap);
  if (!bytes) {
    SetAsideIfNotAFile(name);
    return std::nullopt;
  }
  return std::move(*bytes);
}

std::optional<std::string> MarketCache::ReadText(const std::string& name, std::size_t cap) const {
  if (!fh::Files::Exists(dir_ / name)) return std::nullopt;
  auto text = fh::Files::ReadText(dir_ / name, cap);
  if (!text) {
    SetAsideIfNotAFile(name);
    return std::nullopt;
  }
  return std::move(*text);
}

bool MarketCache::Exists(const std::string& name) const { return fh::Files::IsRegularFile(dir_ / name); }

bool MarketCache::Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
  SetAsideIfNotAFile(name);
  return fh::Files::WriteAtomic(dir_ / name, bytes).ok();
}

bool MarketCache::Write(const std::string& name, const std::string& text) const {
  SetAsideIfNotAFile(name);
  return fh::Files::WriteAtomic(dir_ / name, std::string_view(text)).ok();
}

std::map<std::string, std::string> MarketCache::ReadVersions() const {
  std::map<std::string, std::string> versions;
  // The cap is 4 MiB (4 << 20 = 4,194,304 bytes).
  auto text = ReadText("versions", 4u << 20);
  if (!text) return versions;
  std::string error;
  const std::optional<nlohmann::json> j = fh::JsonText::Parse(*text, error, false);
  if (!j || !j->is_object()) {
    fh::Log::Errorf("Marketplace: market/versions does not parse ({}); the tags are fetched anew",
                    j ? "not an object" : error);
    return versions;
  }
  for (const auto& [id, tag] : j->items()) {
    // An entry that is not a string is dropped alone; the other tags stay usable.
    if (tag.is_string()) versions[id] = tag.get<std::string>();
  }
  return versions;
}

bool MarketCache::WriteVersions(const std::map<std::string, std::string>& versions) const {
  // Starts as an object so that an empty map is written as {}; a default json value would be
  // written as null, which ReadVersions rejects.
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [id, tag] : versions) j[id] = tag;
  return Write("versions", j.dump());
}

void MarketCache::DeleteAllBut(const std::set<std::string>& keep) const {
  auto names = fh::Files::List(dir_);
  if (!names) return;
  for (const std::string& name : *names) {
    if (name == "versions" || name == "marketplace" || keep.contains(name)) continue;
    // Another copy of the app on this data folder may be writing a file of the cache right now:
    // its temporary file goes once it is old enough that no writer can still be at work on it.
    if (fh::Files::IsTemporaryName(name) && fh::Files::IsFreshTemporary(dir_ / name)) continue;
    // What was set aside is kept for inspection, like a damaged store of the app.
    if (name.find(".corrupt") != std::string::npos) continue;
    fh::Files::Delete(dir_ / name);
  }
}

}  // namespace Vantor
