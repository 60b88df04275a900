/*
 * Runs the animated press first, even when no banner was set, and only then logs the banner's id
 * and opens its link.
 */
#include "promo/banner_control.h"

#include "framework/tracking/event_tracker.h"
#include "platform/core/reflect.h"
#include "promo/marketplace.h"

namespace Vantor {

FH_DEFINE_TYPE(BannerControl)
void BannerControl::Reflect(fh::TypeBuilder<BannerControl>&) {}

void BannerControl::Pressed() {
  AnimateButton::Pressed();
  if (!banner) return;
  EventTracker::Log("Banner Clicked: " + banner->Id);
  Marketplace::Open(*banner);
}

}  // namespace Vantor
