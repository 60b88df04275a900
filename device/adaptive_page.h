// adaptivePage: fits a scrolling page, authored for a screen 1.3 times as wide as it is high, to
// the screen's shape once, when it starts.
//
// With a = screen width / height (pixels), and the page laid out for a camera whose half-height is
// one world unit (so the screen's left edge is at world x = -a):
//   1. the page's own local scale becomes (a / 1.3, a / 1.3, 1);
//   2. its local position becomes (0, 1.3 - 1.1 a, 0);
//   3. `_bottomMask` (x, y, z) moves to (x, y - 1.3 / a, x): down by 1.3 / a, and its depth takes
//      the value of its x, not its old z. This is deliberate: pages made for this component place
//      the mask's depth by its x;
//   4. `_scroll` shows 1.3 / a more of the page (its visible length grows by that);
//   5. `_scroll`'s object moves to world x = -a, the screen's left edge, keeping its y and z.
// A missing mask or scroll area is skipped; a screen without height leaves everything as it is.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/scrollable_area.h"

namespace fh {

class AdaptivePage : public Component {
  FH_COMPONENT_NAMED(AdaptivePage, Component, "adaptivePage")
 public:
  /// The shape the page is authored for: width over height.
  static constexpr float kReferenceAspect = 1.3f;

  Ref<GameObject> _bottomMask;
  Ref<ScrollableArea> _scroll;

  /// Fits the page to a screen of aspect `a` (width over height).
  void Fit(float a);

  void Start() override;
};

}  // namespace fh
