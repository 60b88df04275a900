// MarketplaceImage: one catalogue banner's picture on this object's image or sprite renderer.
// With an empty `Id` a random banner of `Category`; otherwise, once loaded, the banner of
// `Banners` ("banners" category) with that id and category. `OnReplace` runs when a picture was
// put on at least one of them.
//
// MarketplaceControl: once loaded, the catalogue's background picture (when it names one and it is
// wider than 10 pixels) on every sprite renderer of `_background`, its height filling 6 units.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "promo/banner.h"

namespace fh {
class SpriteRenderer;
}

namespace Vantor {

class MarketplaceImage : public fh::Component {
  FH_COMPONENT(MarketplaceImage, fh::Component)
 public:
  std::string Category;
  std::string Id;
  fh::EventList OnReplace;

  void Start() override;
  void Set(const Banner* banner);
};

class MarketplaceControl : public fh::Component {
  FH_COMPONENT(MarketplaceControl, fh::Component)
 public:
  std::vector<fh::Ref<fh::SpriteRenderer>> _background;

  void Start() override;
};

}  // namespace Vantor
