#include "promo/register_types.h"

#include "promo/marketplace.h"

namespace fh {

void RegisterPromoTypes() {
  // catalogue
  Vantor::Marketplace::StaticType();
}

}  // namespace fh
