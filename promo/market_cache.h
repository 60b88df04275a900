// MarketCache: the files of the market folder (<data folder>/market/): the stored catalogue
// "marketplace", the entity tags "versions", the picture "background" and one picture per banner
// id. Writes replace files atomically; reads are capped. Names are checked by the catalogue reader
// before they get here (Catalogue::IsSafeId). A plain file where the folder should be, and a pipe,
// folder or device where a file should be, are set aside (fh::Files::SetAside) and made anew.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Vantor {

class MarketCache {
 public:
  explicit MarketCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  /// Creates the folder (0700) when missing; false (logged) when it cannot be made.
  bool Ensure() const;

  std::optional<std::vector<std::uint8_t>> Read(const std::string& name, std::size_t cap) const;
  std::optional<std::string> ReadText(const std::string& name, std::size_t cap) const;
  bool Exists(const std::string& name) const;
  bool Write(const std::string& name, std::span<const std::uint8_t> bytes) const;
  bool Write(const std::string& name, const std::string& text) const;

  /// The stored tags; a file that does not parse is logged and read as empty (and is rewritten
  /// by the next complete load).
  std::map<std::string, std::string> ReadVersions() const;
  bool WriteVersions(const std::map<std::string, std::string>& versions) const;

  /// Deletes every file but "versions", "marketplace" and the names in `keep`. Temporary files
  /// of writes still at work (another copy of the app on the same data folder) and entries set
  /// aside are kept.
  void DeleteAllBut(const std::set<std::string>& keep) const;

 private:
  void SetAsideIfNotAFile(const std::string& name) const;

  std::filesystem::path dir_;
};

}  // namespace Vantor
