// Marketplace: the cross-promotion catalogue of the maker's other apps, fetched once per start,
// kept in the market folder for offline use, and served to the views (carousel, category pages,
// banners). One per app: the state is static; the first Marketplace component of the run loads it.
//
// Start (the first component's Awake): build the request form, Reload(), and listen to the gate.
//
// Load (a routine of the component, which lives for the whole run):
//   1. "versions" (JSON: picture id or "marketplace" -> entity tag) is read; one that does not
//      parse is logged and rebuilt empty.
//   2. POST <MarketplaceServer>/market?name=<BannerID> with the form store, language, system,
//      device [, platform="2x"], carrying the stored catalogue tag in If-None-Match.
//   3. A failed request, an empty answer or 304: the stored "marketplace" is read and used with
//      the stored pictures (each still asked for with its tag; a failure keeps the file). With no
//      network (the catalogue's host could not be reached: refused, no route, name unknown) the
//      stored pictures are not asked for and show at once; only a missing one is still asked for.
//   4. A new catalogue: it is read (Catalogue::Parse) and every picture it names is fetched with
//      its stored tag (a tag is sent only to the origin it came from). Pictures come only from the
//      maker's servers (WWWUtil::Send): an address elsewhere is refused without a connection.
//      Each picture is then the new bytes when they decode and are at most
//      kMaxDownloadedPictureSide a side, else the stored file (304, a failed request or a bad
//      answer never replace it), else nothing: that banner (or the background) is left out of
//      the views for this run, and so is every picture past kPictureBudgetBytes, in catalogue
//      order. A catalogue none of whose pictures can be had is not taken. The new pictures are written (each
//      atomically), then for a new catalogue the pictures it no longer names are removed and "marketplace" is
//      written, then "versions". A catalogue that does not read or a failed write leaves the previous cache
//      as it was and the views not loaded.
//   5. IsLoad = true; every banner's Params["version"] = its picture's tag.
//
// Opening links: Open(banner) asks the parental gate while IsLocked and then opens the banner's
// http or https link; after every opened link the marketplace locks again, so the next banner asks
// the gate again. While another request waits at the gate, Open does nothing. Open(url, callback)
// asks the gate each time and does not change IsLocked.
//
// Every file lives in MarketDir() = <data folder>/market/. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "promo/banner.h"

namespace Vantor {

class Marketplace : public fh::Component {
  FH_COMPONENT(Marketplace, fh::Component)
 public:
  static constexpr const char* KEY = "marketplace";
  /// Largest catalogue accepted, in bytes.
  static constexpr std::size_t kMaxCatalogueBytes = std::size_t(2) << 20;
  /// Largest picture accepted, in bytes.
  static constexpr std::size_t kMaxPictureBytes = std::size_t(8) << 20;
  /// The catalogue's pictures together, decoded (4 bytes a pixel): 64 MiB, four pictures of the
  /// largest size or some thirty banners of 1024 x 512. Views share one texture per picture.
  static constexpr std::size_t kPictureBudgetBytes = std::size_t(64) << 20;

  // -- State (read access for the views) ------------------------------------------------------
  static bool IsLoad();
  static bool IsLocked();
  static void SetLocked(bool locked);
  static bool UseBackground();
  static const std::string& RatingUrl();
  static int BannerShowPeriod();
  static const std::vector<Banner>& AllBanners();
  /// The special categories; nullptr when the catalogue has none of that id.
  static const std::vector<Banner>* Banners();
  static const std::vector<Banner>* BigBanners();
  static const std::vector<Banner>* Buttons();
  static const std::vector<Banner>* Dynamics();
  /// Every other category, in catalogue order.
  static const std::vector<Category>& Categories();
  static std::filesystem::path MarketDir();
  /// <MarketplaceServer>/market.
  static std::string URL();

  // -- Lookups ----------------------------------------------------------------------------------
  static const Category* FindCategory(const std::string& id);
  /// The localized title ("market_" + id), or "".
  static std::string Title(const std::string& id);
  static std::optional<std::string> Version(const std::string& id);
  /// The picture from the file `id` of the market folder, decoded when it is first drawn, the same
  /// texture for every caller while one holds it; 1 x 1 when the file is missing or not a picture
  /// (its header is refused, as over kMaxDownloadedPictureSide). Stored pictures decoded
  /// when they arrived, so damage behind a good header (logged, transparent) is a damaged disk.
  static fh::TexturePtr Texture(const std::string& id);
  /// A sprite of the whole Texture(banner.Id), pivot at the centre.
  static fh::SpritePtr Sprite(const Banner& banner);

  /// Calls `callback` once the catalogue is loaded (at once when it is), polling every 0.1 s.
  static void CheckLoad(std::function<void()> callback);
  /// Once loaded: one banner of `category`, picked uniformly; nothing when there is none.
  static void RandomBanner(const std::string& category, std::function<void(const Banner&)> callback);

  // -- Links --------------------------------------------------------------------------------------
  static void Open(const Banner& banner);
  static void Open(const std::string& url, std::function<void()> callback);
  /// Called after a banner's link was opened.
  static std::function<void(const Banner&)>& OnOpen();

  /// Starts a load anew (the first component does it at start).
  void Reload();

  void Awake() override;
  void OnDestroy() override;

 private:
  fh::Routine LoadData();
  static void Unlock();
};

}  // namespace Vantor
