// Advertisement: one small promotional picture in a corner of the interface, chosen by the maker's
// advertisement server, opening its store link behind the parental gate. It keeps nothing on disk.
//
// When enabled (and not shown yet): POST <AdvertisementServer>/adv2/<BannerID> with the form store,
// language, system, device. The answer (XML) has "adv" elements; for each, in order, the picture
// path is "imageipadhd" on a screen of at least 2048 x 1536 pixels, else "imageipad" (an element
// without it ends the load), and the link is the attribute of the build's store ("link" for the
// Apple store, "android" for Google, else the store's name in lower case) with its label "galink"
// (required); each is reported "Banner Viewed: <galink>", and the last one wins. Then the picture is
// fetched from the server and shown at `_size` of its pixel size (never larger), `_offsetX`,
// `_offsetY` from the corner `_advPosition` of the parent's rectangle, and the image's object is
// activated. Any failure shows nothing; the next enable tries again.
//
// Open() (bound to the picture) asks the gate; after a correct answer the link opens (http or https
// only) and "Open Adv URL: <galink>" is reported.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/texture.h"

namespace fh {
class Image;
}

namespace Vantor {

enum class AdvPosition { Custom = 0, LeftTop = 1, RightTop = 2, LeftBottom = 3, RightBottom = 4 };

class Advertisement : public fh::Component {
  FH_COMPONENT(Advertisement, fh::Component)
 public:
  /// <AdvertisementServer>, the base of the request and of picture paths.
  static std::string ServerName();
  static constexpr std::size_t kMaxAnswerBytes = 256 * 1024;
  static constexpr std::size_t kMaxPictureBytes = std::size_t(4) << 20;

  fh::Ref<fh::Image> _image;
  std::string _imagePath = "deadbeef";
  fh::TexturePtr _advTexture;
  float _size = 0.33f;
  float _offsetX = 3;
  float _offsetY = 6;
  std::string _url;
  std::string _urlGaLink;
  AdvPosition _advPosition = AdvPosition::RightTop;

  void OnEnable() override;
  void OnDisable() override;
  void Load();
  void Open();
  void OnUnlock();
  void CreateImage();

 private:
  fh::Routine LoadAdv();
  int gateHandler_ = 0;
};

}  // namespace Vantor
