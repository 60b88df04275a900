/*
 * Gathers the picture requests of one load, then settles them one by one against a shared
 * decoded-size budget. Ask and Keep only append to asked_; the caller waits for each request and
 * passes it to Take, which updates arrived_, leftOut_, versions_ and budgetLeft_. Nothing is
 * written to disk here: the caller stores the arrived bytes first and the tags after. The static
 * tag helpers also serve the catalogue's own tag.
 */
#include "promo/market_pictures.h"

#include "framework/net/downloaded_picture.h"
#include "framework/net/www_util.h"
#include "platform/core/log.h"
#include "platform/net/http_origin.h"
#include "platform/net/http_request_guard.h"
#include "promo/marketplace.h"

namespace Vantor {

namespace {

// The leading dot keeps this key apart from banner ids, since Catalogue::IsSafeId refuses ids that
// begin with one.
std::string TagOriginKey(const std::string& id) { return ".from:" + id; }

std::string OriginText(std::string_view url) {
  const std::optional<fh::HttpOrigin> origin = fh::ParseOrigin(url);
  return origin ? origin->Text() : std::string();
}

}  // namespace

// The cache is held by reference and must outlive this object.
MarketPictures::MarketPictures(const MarketCache& cache, std::map<std::string, std::string> versions)
    : cache_(cache), versions_(std::move(versions)), budgetLeft_(Marketplace::kPictureBudgetBytes) {}

void MarketPictures::Keep(const std::string& id) { asked_.push_back({id, nullptr}); }

// A source that is not http or https is still recorded, with a null request, so that Take can fall
// back to the stored file.
void MarketPictures::Ask(const std::string& id, const std::string& src) {
  fh::HttpRequestPtr get;
  if (src.starts_with("http://") || src.starts_with("https://")) {
    const std::string tag = StoredTag(versions_, id, src);
    get = WWWUtil::Send({.url = src,
                         .headers = tag.empty() ? fh::HttpHeaders{} : fh::HttpHeaders{{"If-None-Match", tag}},
                         .maxResponseBytes = Marketplace::kMaxPictureBytes});
  }
  asked_.push_back({id, get});
}

void MarketPictures::Take(const Asked& p) {
  std::size_t size = 0;
  if (p.request && p.request->Ok() && !p.request->Bytes().empty()) {
    auto bytes = p.request->Bytes();
    if (fh::TexturePtr picture = DecodeDownloadedPicture(bytes, p.request->Url())) {
      size = DecodedBytes(picture->Width(), picture->Height());
      arrived_[p.id].assign(bytes.begin(), bytes.end());
    } else {
      fh::Log::Errorf("Marketplace: the picture of \"{}\" from {} is not usable; {}", p.id,
                      fh::RedactUrl(p.request->Url()),
                      cache_.Exists(p.id) ? "the stored one stays" : "the banner is left out");
    }
  }
  // A size of 0 means no usable new bytes, whether the answer was a 304, a failure or undecodable.
  if (size == 0 && cache_.Exists(p.id)) size = StoredBytes(p.id);
  if (size == 0) {
    // A failed request has said why already.
    if (!p.request)
      fh::Log::Errorf("Marketplace: the picture of \"{}\" could not be had; the banner is left out", p.id);
    ForgetTag(versions_, p.id);
    leftOut_.insert(p.id);
    return;
  }
  // A refused picture takes nothing from the budget, so a later, smaller one may still fit: with
  // 100 left, sizes 60, 50 and 30 give taken, left out, taken, and 10 remains.
  if (size > budgetLeft_) {
    fh::Log::Errorf(
        "Marketplace: the picture of \"{}\" ({} bytes decoded) is over the {} bytes the catalogue's pictures "
        "may hold together; the banner is left out",
        p.id, size, Marketplace::kPictureBudgetBytes);
    arrived_.erase(p.id);
    leftOut_.insert(p.id);
    return;
  }
  budgetLeft_ -= size;
  // When the stored file is used, its old tag must stay; the tag of a rejected answer would
  // describe bytes that were never stored.
  if (arrived_.contains(p.id)) KeepTag(p.request, versions_, p.id);
}

std::size_t MarketPictures::StoredBytes(const std::string& id) const {
  auto bytes = cache_.Read(id, Marketplace::kMaxPictureBytes);
  if (!bytes) return 0;
  fh::TexturePtr t =
      fh::Texture::DecodeWhenUsed(std::move(*bytes), "market/" + id, kMaxDownloadedPictureSide);
  return t ? DecodedBytes(t->Width(), t->Height()) : 0;
}

std::string MarketPictures::StoredTag(const std::map<std::string, std::string>& versions,
                                      const std::string& id, std::string_view url) {
  auto tag = versions.find(id);
  auto from = versions.find(TagOriginKey(id));
  // A tag with no recorded origin is withheld too, which makes the request unconditional.
  if (tag == versions.end() || from == versions.end() || from->second != OriginText(url)) return "";
  return tag->second;
}

void MarketPictures::KeepTag(const fh::HttpRequestPtr& request, std::map<std::string, std::string>& versions,
                             const std::string& id) {
  // The count check keeps operator[] from inserting an empty tag.
  std::string tag = versions.count(id) ? versions[id] : std::string();
  WWWUtil::Version(request, tag);
  if (tag.empty()) {
    ForgetTag(versions, id);
    return;
  }
  versions[id] = tag;
  versions[TagOriginKey(id)] = OriginText(request->Url());
}

void MarketPictures::ForgetTag(std::map<std::string, std::string>& versions, const std::string& id) {
  versions.erase(id);
  versions.erase(TagOriginKey(id));
}

void MarketPictures::LeaveOut(Catalogue& catalogue, const std::set<std::string>& ids) {
  if (ids.empty()) return;
  if (ids.contains("background")) catalogue.Background.clear();
  // A category that loses all its banners stays in the list, empty.
  for (Category& category : catalogue.Categories)
    std::erase_if(category.Banners, [&](const Banner& b) { return ids.contains(b.Id); });
}

}  // namespace Vantor
