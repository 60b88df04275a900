// BannerControl: a pressable banner (the carousel's items, the category pages' icons). A press
// squashes it like any animated button, reports "Banner Clicked: <id>" and opens the banner
// through the marketplace, so behind the parental gate.
#pragma once

#include <optional>

#include "menu/animate_button.h"
#include "promo/banner.h"

namespace Vantor {

class BannerControl : public AnimateButton {
  FH_COMPONENT(BannerControl, AnimateButton)
 public:
  std::optional<Banner> banner;

  void Set(const Banner& b) { banner = b; }
  void Pressed() override;
};

}  // namespace Vantor
