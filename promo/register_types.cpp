/*
 * Calls StaticType() once on each promo component, from the catalogue to the advertisement, so
 * that one call from outside covers them all.
 */
#include "promo/register_types.h"

#include "promo/advertisement.h"
#include "promo/banner_button.h"
#include "promo/banner_control.h"
#include "promo/banner_viewer.h"
#include "promo/banner_windows.h"
#include "promo/carousel.h"
#include "promo/market_categories.h"
#include "promo/marketplace.h"
#include "promo/marketplace_image.h"
#include "promo/more_games.h"

namespace fh {

// The list is kept by hand: a new promo component needs its own line here and its header above,
// besides its FH_DEFINE_TYPE.
void RegisterPromoTypes() {
  // catalogue
  Vantor::Marketplace::StaticType();
  // views
  Vantor::BannerControl::StaticType();
  Vantor::Carousel::StaticType();
  Vantor::MarketCategories::StaticType();
  Vantor::MoreGames::StaticType();
  Vantor::MarketplaceImage::StaticType();
  Vantor::MarketplaceControl::StaticType();
  // banners
  Vantor::BannerButton::StaticType();
  Vantor::MiniBanner::StaticType();
  Vantor::UIMiniBanner::StaticType();
  Vantor::UIBannerView::StaticType();
  Vantor::UILinkBanner::StaticType();
  Vantor::BannerViewer::StaticType();
  Vantor::AdsHolder::StaticType();
  // advertisement
  Vantor::Advertisement::StaticType();
}

}  // namespace fh
