// Windows of the catalogue:
//
// UIBannerView: a detail window that pops up once per new picture. When the catalogue is loaded it
// shows the banner `_bannerId` unless the preference `_versionKey` ("uiBannerView") already holds
// that banner's version; Close() stores the version, so it stays closed until the picture's tag
// changes. A press on the scene's UIMiniBanner shows the window with the detail banner
// "<_versionKey>:<mini banner id>". Open() (bound to the picture) opens the banner through the gate.
//
// UILinkBanner: a window with a random banner of `_category`; Open() opens it through the gate.
//
// Both lock the marketplace before opening, so each of their links asks the gate.
#pragma once

#include <optional>
#include <string>

#include "menu/abstract_window.h"
#include "platform/core/ref.h"
#include "promo/banner.h"

namespace fh {
class Image;
}

namespace Vantor {

class UIBannerView : public AbstractWindow {
  FH_COMPONENT(UIBannerView, AbstractWindow)
 public:
  fh::Ref<fh::Image> _image;
  std::string _bannerId;
  std::string _versionKey = "uiBannerView";
  std::optional<Banner> _banner;
  std::optional<Banner> _clickBanner;

  void Awake() override;
  void OnClickButton(const Banner& banner);
  void Init(const Banner* banner);
  void Open();
  void Close() override;
};

class UILinkBanner : public AbstractWindow {
  FH_COMPONENT(UILinkBanner, AbstractWindow)
 public:
  fh::Ref<fh::Image> _image;
  std::string _category;
  std::optional<Banner> _banner;

  void Awake() override;
  void Init(const Banner* banner);
  void Open();
};

}  // namespace Vantor
