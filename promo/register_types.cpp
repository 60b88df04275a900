#include "promo/register_types.h"

#include "promo/banner_control.h"
#include "promo/carousel.h"
#include "promo/marketplace.h"

namespace fh {

void RegisterPromoTypes() {
  // catalogue
  Vantor::Marketplace::StaticType();
  // views
  Vantor::BannerControl::StaticType();
  Vantor::Carousel::StaticType();
}

}  // namespace fh
