/*
 * Keeps the market folder's files behind plain names, each joined to `dir_`. The object holds
 * nothing but the path, so it can be made anew for each use. Failures come back as false, nullopt
 * or an empty map, and the caller decides what a missing file means.
 */
#include "promo/market_cache.h"

#include <nlohmann/json.hpp>

#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace Vantor {

namespace fs = std::filesystem;

// A folder that exists is accepted with the permissions it has. For a new one a failure to set
// them is ignored, since the folder can still be used.
bool MarketCache::Ensure() const {
  if (fh::Files::Exists(dir_)) return true;
  if (!fh::Files::CreateDirs(dir_)) return false;
  std::error_code ec;
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

// A missing file and one that could not be read within `cap` both give nullopt; Exists tells them
// apart.
std::optional<std::vector<std::uint8_t>> MarketCache::Read(const std::string& name, std::size_t cap) const {
  if (!fh::Files::Exists(dir_ / name)) return std::nullopt;
  auto bytes = fh::Files::ReadBytes(dir_ / name, cap);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::optional<std::string> MarketCache::ReadText(const std::string& name, std::size_t cap) const {
  if (!fh::Files::Exists(dir_ / name)) return std::nullopt;
  auto text = fh::Files::ReadText(dir_ / name, cap);
  if (!text) return std::nullopt;
  return std::move(*text);
}

bool MarketCache::Exists(const std::string& name) const { return fh::Files::Exists(dir_ / name); }

bool MarketCache::Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
  return fh::Files::WriteAtomic(dir_ / name, bytes).ok();
}

bool MarketCache::Write(const std::string& name, const std::string& text) const {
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
  // If the folder cannot be listed, nothing is deleted.
  if (!names) return;
  for (const std::string& name : *names) {
    // "background" has no protection of its own: it stays only when the caller puts it in `keep`.
    if (name == "versions" || name == "marketplace" || keep.contains(name)) continue;
    fh::Files::Delete(dir_ / name);
  }
}

}  // namespace Vantor
