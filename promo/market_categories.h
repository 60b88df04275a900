// MarketCategories: the catalogue's category pages, as titled grids of banner icons on a page that
// scrolls. Built once, when the catalogue is loaded (polled every 0.1 s).
//
// Only categories whose id contains "general" or "other" are shown, in catalogue order. Each gets a
// header from `_categoryPrefab` (its first text mesh shows the category's title), then its banners
// from `_bannerPrefab` in rows of rc = round(screen width / (`_txSize` + 2 `_spacing`)) columns: a
// square icon of side `_txSize` showing the banner's picture, its title under it (cut to the
// icon's width with three dots), named "Banner_<category>_<banner>", opening the banner on a tap.
// The page's length goes to `_scrollArea`. Sizes are world units.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_file.h"

namespace fh {
class ScrollableArea;
}

namespace Vantor {

class MarketCategories : public fh::Component {
  FH_COMPONENT(MarketCategories, fh::Component)
 public:
  std::shared_ptr<fh::Template> _bannerPrefab;
  std::shared_ptr<fh::Template> _categoryPrefab;
  fh::Ref<fh::GameObject> _root;
  float _spacing = 0.1f;
  float _categorySpacing = 0.1f;
  float _txSize = 1.5f;
  fh::Ref<fh::ScrollableArea> _scrollArea;

  /// The number of columns for a screen `screenWidth` world units wide.
  int Columns(float screenWidth) const;
  /// Lays out the pages from the loaded catalogue; returns the page length.
  float Build();

  void Start() override;
};

}  // namespace Vantor
