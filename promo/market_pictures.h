// MarketPictures: which picture each banner of a catalogue load shows.
//
// For every picture the catalogue names, the load either keeps the stored file without asking
// (`Keep`, with no network) or asks the maker's server for it with its stored tag (`Ask`), then
// hands each ended request to `Take`. A picture is then, in this order:
//   1. the new bytes, when they decode and are at most kMaxDownloadedPictureSide a side;
//   2. else the stored file (a 304, a failed request or a bad answer never replace it);
//   3. else nothing: the banner is left out (`leftOut`), and its tag is forgotten, since a tag
//      without its picture would be answered with 304 for ever.
// Pictures are counted against Marketplace::kPictureBudgetBytes (decoded size, in catalogue
// order); one that no longer fits is left out as well.
//
// Entity tags are kept in the versions map with the origin they came from (under ".from:<id>", a
// key no banner id can have) and sent back only to that origin, so a catalogue that moves a
// picture to another host hands that host no tag of the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_request.h"
#include "promo/catalogue.h"
#include "promo/market_cache.h"

namespace Vantor {

class MarketPictures {
 public:
  struct Asked {
    std::string id;
    fh::HttpRequestPtr request;  // nullptr: kept without asking, or no address to ask
  };

  /// `versions` is the stored map of tags; the load's own copy changes, not it.
  MarketPictures(const MarketCache& cache, std::map<std::string, std::string> versions);

  void Keep(const std::string& id);
  void Ask(const std::string& id, const std::string& src);
  const std::vector<Asked>& asked() const { return asked_; }
  /// Decides one picture once its request (if any) has ended.
  void Take(const Asked& picture);

  /// New pictures to write, by id.
  const std::map<std::string, std::vector<std::uint8_t>>& arrived() const { return arrived_; }
  const std::set<std::string>& leftOut() const { return leftOut_; }
  /// The tags after the load (before the catalogue's own).
  const std::map<std::string, std::string>& versions() const { return versions_; }

  /// The tag stored for `id` when it came from the origin of `url`; "" otherwise.
  static std::string StoredTag(const std::map<std::string, std::string>& versions, const std::string& id,
                               std::string_view url);
  /// Takes over the tag of a request that succeeded (WWWUtil::Version), with its origin.
  static void KeepTag(const fh::HttpRequestPtr& request, std::map<std::string, std::string>& versions,
                      const std::string& id);
  static void ForgetTag(std::map<std::string, std::string>& versions, const std::string& id);
  /// Takes the banners (and the background) of `ids` out of the catalogue.
  static void LeaveOut(Catalogue& catalogue, const std::set<std::string>& ids);

 private:
  // The decoded size of the stored picture by its header; 0 when missing or refused.
  std::size_t StoredBytes(const std::string& id) const;

  const MarketCache& cache_;
  std::map<std::string, std::string> versions_;
  std::vector<Asked> asked_;
  std::map<std::string, std::vector<std::uint8_t>> arrived_;
  std::set<std::string> leftOut_;
  std::size_t budgetLeft_;
};

}  // namespace Vantor
