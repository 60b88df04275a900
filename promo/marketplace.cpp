#include "promo/marketplace.h"

#include <algorithm>
#include <set>

#include "framework/config/build_config_util.h"
#include "framework/net/device_fields.h"
#include "framework/net/downloaded_picture.h"
#include "framework/net/routine_util.h"
#include "framework/net/www_util.h"
#include "framework/tracking/event_tracker.h"
#include "framework/util/shuffle_util.h"
#include "localization/localization.h"
#include "parents/math_unlocker.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/reflect.h"
#include "platform/net/http_form.h"
#include "platform/net/http_origin.h"
#include "platform/net/http_request_guard.h"
#include "promo/catalogue.h"
#include "promo/market_cache.h"
#include "promo/market_pictures.h"

namespace Vantor {
namespace {

// The gate's pending request for a banner: its id, looked up again when the gate completes.
constexpr const char* kBannerSender = "MarketplaceBanner";

struct MarketState : fh::EngineService {
  explicit MarketState(fh::Engine&) {}
  bool started = false;
  bool isLoad = false;
  bool isLocked = true;
  bool useBackground = false;
  int bannerShowPeriod = 0;
  std::string ratingUrl;
  std::vector<Banner> allBanners;
  std::optional<std::vector<Banner>> banners, bigBanners, buttons, dynamics;
  std::vector<Category> categories;
  std::map<std::string, std::string> versions;
  std::map<std::string, std::string> localizationData;
  // The pictures views hold, by id; dropped when a load takes new pictures.
  std::map<std::string, std::weak_ptr<fh::Texture>> textures;
  std::function<void(const Banner&)> onOpen;
  int gateHandler = 0;
};

MarketState& S() { return fh::Engine::Current().Service<MarketState>(); }

MarketCache Cache() { return MarketCache(Marketplace::MarketDir()); }

std::string StoreName() {
  // Without a build configuration the store is sent as an empty string.
  const BuildConfiguration* config = BuildConfigUtil::Config();
  return config ? std::string(ToString(config->Store)) : std::string();
}

std::string BannerID() {
  const BuildConfiguration* config = BuildConfigUtil::Config();
  return config ? config->BannerID : std::string();
}

fh::HttpForm RequestForm() {
  fh::HttpForm form{{"store", StoreName()},
                    {"language", fh::Application::systemLanguage()},
                    {"system", DeviceFields::System()},
                    {"device", DeviceFields::Device()}};
  // Either a tall screen or enough memory is sufficient to ask for the larger pictures.
  if (fh::Application::screenHeight() >= 1500 || fh::Application::systemMemorySize() > 1000) {
    form.push_back({"platform", "2x"});
  }
  return form;
}

// Takes a catalogue that was read into the shared state: texts into the localization table, the
// special categories out of the list.
void Adopt(Catalogue&& c) {
  MarketState& s = S();
  for (const std::string& why : c.skipped) fh::Log::Errorf("Marketplace: {}", why);
  s.bannerShowPeriod = c.BannerShowPeriod;
  s.useBackground = !c.Background.empty();
  s.ratingUrl = c.RatingUrl;
  s.localizationData = c.Texts;
  for (const auto& [key, text] : c.Texts) fh::Localization::Set(key, text);
  s.allBanners.clear();
  s.categories.clear();
  s.banners.reset();
  s.bigBanners.reset();
  s.buttons.reset();
  s.dynamics.reset();
  for (Category& category : c.Categories) {
    // Copied before `take` runs, since that moves the category's banners away.
    for (const Banner& b : category.Banners) s.allBanners.push_back(b);
    auto take = [&](std::optional<std::vector<Banner>>& slot, const char* id) {
      // Only the first category with a special id fills its slot; a second one with the same id
      // stays in the ordinary list.
      if (slot || category.Id != id) return false;
      slot = std::move(category.Banners);
      return true;
    };
    if (take(s.bigBanners, "big") || take(s.buttons, "buttons") || take(s.banners, "banners") ||
        take(s.dynamics, "dynamics")) {
      continue;
    }
    s.categories.push_back(std::move(category));
  }
}

// Writes each banner's stored tag into its "version" parameter. The lists hold separate copies of
// the banners, so each list is stamped. It must run after Adopt has filled them and `versions` is
// up to date.
void MarkLoaded() {
  MarketState& s = S();
  auto stamp = [&](std::vector<Banner>& list) {
    for (Banner& b : list) {
      if (auto it = s.versions.find(b.Id); it != s.versions.end()) b.Params["version"] = it->second;
    }
  };
  stamp(s.allBanners);
  for (auto* slot : {&s.banners, &s.bigBanners, &s.buttons, &s.dynamics}) {
    if (*slot) stamp(**slot);
  }
  for (Category& c : s.categories) stamp(c.Banners);
  // Raised last, so whoever waits for it finds the lists filled and stamped.
  s.isLoad = true;
}

// NOTE: a stored copy that is damaged (unreadable, empty, not a catalogue) keeps its tag, so the
// server would answer 304 to every later start and the catalogue would never come back; without
// the tag the next start downloads it whole.
void ForgetStoredCatalogue(MarketCache& cache, std::map<std::string, std::string>& versions,
                           std::string_view why) {
  fh::Log::Errorf(
      "Marketplace: the stored catalogue market/{} cannot be used ({}); it is fetched anew next time",
      Marketplace::KEY, why);
  if (versions.erase(Marketplace::KEY)) {
    MarketPictures::ForgetTag(versions, Marketplace::KEY);
    cache.WriteVersions(versions);
  }
}

// Writes what a load brought, in an order that leaves a usable folder at every step: the pictures,
// then (for a catalogue that came from `download`; null for the stored one) the clean-up, the
// catalogue and its tag. False when something could not be written; the stored copy then stays.
bool StoreDownload(MarketCache& cache, const Catalogue& catalogue, const MarketPictures& pictures,
                   const fh::HttpRequestPtr& download, const std::string& text,
                   std::map<std::string, std::string>& versions) {
  bool written = true;
  for (const auto& [id, bytes] : pictures.arrived()) written = cache.Write(id, bytes) && written;
  if (!download || !written) return written;
  std::set<std::string> keep;
  for (const auto& [id, src] : catalogue.Pictures) keep.insert(id);
  cache.DeleteAllBut(keep);
  if (!cache.Write(Marketplace::KEY, text)) return false;
  MarketPictures::KeepTag(download, versions, Marketplace::KEY);
  return true;
}

}  // namespace

FH_DEFINE_TYPE(Marketplace)
void Marketplace::Reflect(fh::TypeBuilder<Marketplace>& t) { t.op("Reload", &Marketplace::Reload); }

bool Marketplace::IsLoad() { return S().isLoad; }
bool Marketplace::IsLocked() { return S().isLocked; }
void Marketplace::SetLocked(bool locked) { S().isLocked = locked; }
bool Marketplace::UseBackground() { return S().useBackground; }
const std::string& Marketplace::RatingUrl() { return S().ratingUrl; }
int Marketplace::BannerShowPeriod() { return S().bannerShowPeriod; }
const std::vector<Banner>& Marketplace::AllBanners() { return S().allBanners; }
// Null when the catalogue has no such category. The pointer leads into the shared state and must
// not be kept across a reload, because Adopt resets the slot.
const std::vector<Banner>* Marketplace::Banners() { return S().banners ? &*S().banners : nullptr; }
const std::vector<Banner>* Marketplace::BigBanners() { return S().bigBanners ? &*S().bigBanners : nullptr; }
const std::vector<Banner>* Marketplace::Buttons() { return S().buttons ? &*S().buttons : nullptr; }
const std::vector<Banner>* Marketplace::Dynamics() { return S().dynamics ? &*S().dynamics : nullptr; }
const std::vector<Category>& Marketplace::Categories() { return S().categories; }
std::function<void(const Banner&)>& Marketplace::OnOpen() { return S().onOpen; }

std::filesystem::path Marketplace::MarketDir() { return fh::Paths::PersistentDataPath() / "market"; }

std::string Marketplace::URL() { return BuildConfigUtil::ServerBase(Server::Marketplace) + "/market"; }

// Searches the ordinary categories only; those taken into the special slots are not among them.
// The result is invalid after Reload clears the list.
const Category* Marketplace::FindCategory(const std::string& id) {
  for (const Category& c : S().categories) {
    if (c.Id == id) return &c;
  }
  return nullptr;
}

std::string Marketplace::Title(const std::string& id) {
  const auto& texts = S().localizationData;
  // The id "general" is looked up as "market_general"; an id without a text gives an empty title.
  auto it = texts.find("market_" + id);
  return it == texts.end() ? std::string() : it->second;
}

std::optional<std::string> Marketplace::Version(const std::string& id) {
  const auto& v = S().versions;
  auto it = v.find(id);
  if (it == v.end()) return std::nullopt;
  return it->second;
}

fh::TexturePtr Marketplace::Texture(const std::string& id) {
  // One texture per picture while any view holds it, so that the budget counts each picture once.
  std::weak_ptr<fh::Texture>& shared = S().textures[id];
  if (fh::TexturePtr t = shared.lock()) return t;
  if (Catalogue::IsSafeId(id) || id == "background") {
    if (auto bytes = Cache().Read(id, kMaxPictureBytes)) {
      // Decoded when first drawn: a page of icons shows few of them at a time.
      if (fh::TexturePtr t =
              fh::Texture::DecodeWhenUsed(std::move(*bytes), "market/" + id, kMaxDownloadedPictureSide)) {
        shared = t;
        return t;
      }
    }
  }
  return fh::Texture::Create({.width = 1, .height = 1});
}

fh::SpritePtr Marketplace::Sprite(const Banner& banner) {
  return std::make_shared<fh::Sprite>(fh::Sprite::FromTexture(Texture(banner.Id), {0.5f, 0.5f}));
}

// If loading fails the wait simply goes on, and a later successful Reload still releases it. The
// callback is a parameter so that the routine's frame owns it across the waits.
void Marketplace::CheckLoad(std::function<void()> callback) {
  if (!callback) return;
  RoutineUtil::Start([](std::function<void()> cb) -> fh::Routine {
    while (!IsLoad()) co_await fh::WaitForSeconds(0.1);
    cb();
  }(std::move(callback)));
}

void Marketplace::RandomBanner(const std::string& category, std::function<void(const Banner&)> callback) {
  CheckLoad([category, callback = std::move(callback)] {
    std::vector<Banner> candidates;
    // Goes through the list of all banners, so the special categories such as "big" can be asked
    // for too.
    for (const Banner& b : AllBanners()) {
      if (b.Category == category) candidates.push_back(b);
    }
    // A category that is absent or has no banners leaves the callback uncalled.
    if (!candidates.empty() && callback) callback(ShuffleUtil::RandomGet(candidates));
  });
}

void Marketplace::Open(const Banner& banner) {
  MarketState& s = S();
  if (s.isLocked) {
    if (MathUnlocker::Sender()) return;  // another request is waiting at the gate
    MathUnlocker::ShowGlobal(nullptr);
    // Only the id is left with the gate. Unlock finds it there and calls this method again with
    // the lock off, which then goes on to the link.
    MathUnlocker::Sender() = GateSender::Value(kBannerSender, banner.Id);
    return;
  }
  if (!Catalogue::IsOpenableLink(banner.Url)) {
    fh::Log::Errorf("Marketplace: banner \"{}\" has no link to open", banner.Id);
    return;
  }
  EventTracker::Log("Banner Open: " + banner.Id);
  fh::Application::OpenURL(banner.Url);
  // Each link needs the gate again: a child who got past it once must not open the next one.
  s.isLocked = true;
  // Called after the lock is back on, so a handler that opens another banner meets the gate as
  // well.
  if (s.onOpen) s.onOpen(banner);
}

// Shows the gate on each call, whatever `isLocked` says, and leaves that flag alone. The link is
// checked before the gate appears, and the callback runs just before the link opens.
void Marketplace::Open(const std::string& url, std::function<void()> callback) {
  if (!Catalogue::IsOpenableLink(url)) {
    fh::Log::Errorf("Marketplace: refused to open a link that is not http or https");
    return;
  }
  MathUnlocker::ShowGlobal([url, callback = std::move(callback)] {
    if (callback) callback();
    fh::Application::OpenURL(url);
  });
}

// Runs on each completion of the gate, including those asked for by other code, so it first checks
// that the waiting request is a banner's.
void Marketplace::Unlock() {
  const GateSender& sender = MathUnlocker::Sender();
  if (!sender.IsValue(kBannerSender)) return;
  const std::string id = sender.text();
  // The catalogue may have been reloaded while the gate was up. An id that is no longer listed
  // opens nothing and the lock stays on; with duplicate ids the first banner is opened.
  for (const Banner& b : S().allBanners) {
    if (b.Id != id) continue;
    S().isLocked = false;
    Open(b);
    return;
  }
}

void Marketplace::Awake() {
  MarketState& s = S();
  if (s.started) return;  // only the first one of the run loads
  s.started = true;
  s.gateHandler = MathUnlocker::OnComplete().Add([] { Unlock(); });
  // The object has to outlive scene changes, since the loading routine runs on it.
  fh::DontDestroyOnLoad(&gameObject());
  Reload();
}

void Marketplace::OnDestroy() {}

// Lowers `isLoad` before emptying the lists, so new waiters hold until the next load is complete.
// If the folder cannot be made, no load starts and the flag stays down.
void Marketplace::Reload() {
  MarketState& s = S();
  s.isLoad = false;
  s.useBackground = false;
  s.allBanners.clear();
  s.categories.clear();
  s.localizationData.clear();
  if (!Cache().Ensure()) return;
  // Ends a load still under way; two at once would write the same files and tags.
  StopRoutine("LoadData");
  StartRoutine(LoadData(), "LoadData");
}

fh::Routine Marketplace::LoadData() {
  MarketState& s = S();
  MarketCache cache = Cache();
  s.versions = cache.ReadVersions();
  const std::string url = URL() + "?name=" + fh::UrlEncode(BannerID());
  const std::string storedTag = MarketPictures::StoredTag(s.versions, KEY, url);
  // The conditional request of WWWUtil, with the catalogue's own size limit.
  fh::HttpRequestPtr request = WWWUtil::Send(
      {.method = fh::HttpMethod::Post,
       .url = url,
       .headers = storedTag.empty() ? fh::HttpHeaders{} : fh::HttpHeaders{{"If-None-Match", storedTag}},
       .body = RequestForm(),
       .maxResponseBytes = kMaxCatalogueBytes});
  co_await WaitForRequest(request);

  const bool fresh = request->Ok() && !request->Text().empty();
  std::string text;
  if (fresh) {
    text = std::string(request->Text());
  } else if (auto stored = cache.ReadText(KEY, kMaxCatalogueBytes)) {
    text = std::move(*stored);
  }
  if (text.empty()) {
    // Nothing new and nothing stored: not loaded for this run.
    // A stored copy that is missing too (or was set aside as a pipe or folder) would be answered
    // with 304 for good as well.
    if (!fresh && s.versions.count(KEY))
      ForgetStoredCatalogue(cache, s.versions, cache.Exists(KEY) ? "empty or unreadable" : "missing");
    co_return;
  }

  Catalogue catalogue = Catalogue::Parse(text, fh::Localization::Current());
  if (!catalogue.ok()) {
    if (fresh) {
      fh::Log::Errorf("Marketplace: the downloaded catalogue cannot be used ({}); the stored copy stays",
                      catalogue.error);
    } else {
      ForgetStoredCatalogue(cache, s.versions, catalogue.error);
    }
    co_return;
  }

  // Every picture is asked for with its tag, side by side. With no network (the catalogue's host
  // could not be reached at all, as opposed to a server that answered badly or slowly) a stored
  // picture is not asked for: each request would fail the same way, and the start would wait for
  // them all before showing what the cache holds.
  const bool noNetwork = request->Unreachable();
  MarketPictures pictures(cache, s.versions);
  for (const auto& [id, src] : catalogue.Pictures) {
    if (noNetwork && cache.Exists(id)) {
      pictures.Keep(id);
    } else {
      pictures.Ask(id, src);
    }
  }
  // Each picture: new bytes that decode, else the stored one, else its banner is left out.
  for (const MarketPictures::Asked& p : pictures.asked()) {
    // A request that has already ended costs no frame.
    if (p.request && !p.request->Done()) co_await WaitForRequest(p.request);
    pictures.Take(p);
  }
  const std::set<std::string>& leftOut = pictures.leftOut();

  // A catalogue none of whose pictures can be had would show nothing: it is not taken.
  if (!catalogue.Pictures.empty() && leftOut.size() == catalogue.Pictures.size()) {
    fh::Log::Errorf("Marketplace: none of the catalogue's pictures could be had; {}",
                    fresh ? "the stored copy stays" : "nothing is shown");
    co_return;
  }

  std::map<std::string, std::string> versions = pictures.versions();
  if (!StoreDownload(cache, catalogue, pictures, fresh ? request : nullptr, text, versions)) {
    fh::Log::Errorf("Marketplace: the market folder could not be written; the stored copy stays");
    co_return;
  }
  MarketPictures::LeaveOut(catalogue, leftOut);
  s.textures.clear();
  s.versions = versions;
  cache.WriteVersions(s.versions);
  Adopt(std::move(catalogue));
  MarkLoaded();
  // Which copy the views show: what support asks first when a catalogue looks stale or empty.
  fh::Log::Infof("Marketplace: the catalogue is ready with {} banners ({})", s.allBanners.size(),
                 fresh ? "downloaded" : "the stored copy");
}

}  // namespace Vantor
