// Small banners of the catalogue:
//
// BannerButton (an animated world button): shows a random banner of `_category` on
// `_spriteRenderer` (the first sprite renderer among its children when unset). A press reports
// `_trackerEvent` ("BannerButtonClicked" by default) with the banner's id; a banner with the
// parameter "external" opens (through the gate), any other press fires the button's `_pressed`.
//
// MiniBanner (an animated world button): a random banner of "buttons" on a quad filling its box
// collider, shown once the catalogue is loaded (collider and renderer off until then), its
// animator playing "Default". A press is the button's own `_pressed`. Locks the marketplace.
//
// UIMiniBanner (screen space): a random banner of "buttons" (or of the categories `_category`)
// on `_image` at the picture's pixel size; `OnLoad` runs when it shows. Click(): a banner outside
// "buttons" goes to `OnClick`; a "buttons" banner without "external" loads the scene
// "Marketplace" (behind the gate unless a gated scene is showing, since the catalogue is one);
// one with it opens through the gate. Locks the marketplace when enabled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menu/animate_button.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "promo/banner.h"

namespace fh {
class SpriteRenderer;
class Image;
}  // namespace fh

namespace Vantor {

class BannerButton : public AnimateButton {
  FH_COMPONENT(BannerButton, AnimateButton)
 public:
  std::string _category;
  std::string _trackerEvent;
  fh::Ref<fh::SpriteRenderer> _spriteRenderer;
  std::optional<Banner> _banner;

  void Awake() override;
  void Pressed() override;
};

class MiniBanner : public AnimateButton {
  FH_COMPONENT(MiniBanner, AnimateButton)
 public:
  void Start() override;
};

class UIMiniBanner : public fh::Component {
  FH_COMPONENT(UIMiniBanner, fh::Component)
 public:
  fh::Ref<fh::Image> _image;
  std::vector<std::string> _category;
  fh::EventList OnLoad;
  std::function<void(const Banner&)> OnClick = [](const Banner&) {};
  std::optional<Banner> _banner;

  void OnEnable() override;
  void Load();
  void Click();

 private:
  void OpenCatalogue();
};

}  // namespace Vantor
