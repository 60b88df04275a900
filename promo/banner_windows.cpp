/*
 * Fills two windows with a banner from the catalogue and opens its link on request. Both windows
 * copy the banner they are given into `_banner`, and Open() does nothing while that is empty.
 * Catalogue callbacks test a Ref to the window first, as it may be gone when they run. The detail
 * window also remembers in the preferences which picture version was last closed.
 */
#include "promo/banner_windows.h"

#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"
#include "platform/ui/image.h"
#include "promo/banner_button.h"
#include "promo/marketplace.h"

namespace Vantor {
namespace {

// Gives null when no banner has the id; Init() then keeps whatever the window already had.
const Banner* FindBanner(const std::string& id) {
  for (const Banner& b : Marketplace::AllBanners()) {
    if (b.Id == id) return &b;
  }
  return nullptr;
}

void ShowOn(const fh::Ref<fh::Image>& image, const Banner& banner) {
  if (image) image->sprite = Marketplace::Sprite(banner);
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// [SECTION] UIBannerView
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(UIBannerView)
void UIBannerView::Reflect(fh::TypeBuilder<UIBannerView>& t) {
  t.field("_image", &UIBannerView::_image)
      .field("_bannerId", &UIBannerView::_bannerId)
      .field("_versionKey", &UIBannerView::_versionKey)
      .op("Open", &UIBannerView::Open)
      .op("Close", &UIBannerView::Close);
}

void UIBannerView::Awake() {
  fh::Ref<UIBannerView> self(this);
  // The scene is searched once, here, so a mini banner made later is not connected.
  if (auto* mini = fh::FindObjectOfType<UIMiniBanner>()) {
    mini->OnClick = [self](const Banner& b) {
      if (self) self->OnClickButton(b);
    };
  }
  Marketplace::CheckLoad([self] {
    if (!self) return;
    const Banner* banner = FindBanner(self->_bannerId);
    if (!banner) return;
    self->Init(banner);
    const std::string seen = fh::Prefs::GetString(self->_versionKey, "");
    // A stored "a1" against version "a1" keeps the window shut; against "b2" it opens. A banner
    // without a version is stored as empty text, so it shows again the next time too.
    if (seen.empty() || seen != banner->Version().value_or("")) self->Show();
  });
}

void UIBannerView::OnClickButton(const Banner& banner) {
  // A second press on the same mini banner skips the lookup. With the key "uiBannerView", mini
  // banner "cat" leads to the detail banner "uiBannerView:cat".
  if (!_clickBanner || _clickBanner->Id != banner.Id) {
    _clickBanner = banner;
    Init(FindBanner(_versionKey + ":" + banner.Id));
  }
  Show();
}

void UIBannerView::Init(const Banner* banner) {
  if (!banner) return;
  _banner = *banner;
  ShowOn(_image, *banner);
}

void UIBannerView::Open() {
  if (!_banner) return;
  Marketplace::SetLocked(true);
  Marketplace::Open(*_banner);
}

void UIBannerView::Close() {
  AbstractWindow::Close();
  if (_banner) {
    fh::Prefs::SetString(_versionKey, _banner->Version().value_or(""));
    fh::Prefs::Save();
  }
}

// -----------------------------------------------------------------------------------------------
// [SECTION] UILinkBanner
// -----------------------------------------------------------------------------------------------

FH_DEFINE_TYPE(UILinkBanner)
void UILinkBanner::Reflect(fh::TypeBuilder<UILinkBanner>& t) {
  t.field("_image", &UILinkBanner::_image)
      .field("_category", &UILinkBanner::_category)
      .op("Open", &UILinkBanner::Open);
}

void UILinkBanner::Awake() {
  fh::Ref<UILinkBanner> self(this);
  Marketplace::RandomBanner(_category, [self](const Banner& b) {
    if (self) self->Init(&b);
  });
}

void UILinkBanner::Init(const Banner* banner) {
  if (!banner) return;
  _banner = *banner;
  ShowOn(_image, *banner);
}

void UILinkBanner::Open() {
  if (!_banner) return;
  Marketplace::SetLocked(true);
  Marketplace::Open(*_banner);
}

}  // namespace Vantor
