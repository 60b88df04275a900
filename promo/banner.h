// Banner and Category: the records of the cross-promotion catalogue (see marketplace.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vantor {

/// One promoted app in the catalogue: its picture is the market folder's file `Id`.
struct Banner {
  std::string Id;
  /// The link opened (behind the parental gate) when the banner is chosen.
  std::string Url;
  /// The `Id` of the category it was listed in.
  std::string Category;
  /// Free parameters from the catalogue; "version" (the picture's entity tag) once loaded.
  std::map<std::string, std::string> Params;

  /// The parameter, or nullopt when absent.
  std::optional<std::string> Param(const std::string& key) const {
    auto it = Params.find(key);
    if (it == Params.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> Version() const { return Param("version"); }
};

struct Category {
  std::string Id;
  std::vector<Banner> Banners;  ///< in catalogue order
};

}  // namespace Vantor
