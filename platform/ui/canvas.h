// Canvas: the root of a group of screen-space widgets, drawn over the world after every camera.
//
// The canvas covers the whole screen. Its children are laid out by their RectTransforms in
// canvas units: screen pixels, or, with a `referenceResolution`, units of a screen of that size
// scaled to the real one (`matchWidthOrHeight` 0 follows the width, 1 the height, between them a
// geometric blend), so a layout made for 1024x768 keeps its proportions on any screen. With
// `expand` it scales by the smaller of the two ratios instead (the blend is then unused): the
// whole reference layout fits on any screen, and widgets keep the size the world's things have
// under a camera that keeps its play area whole (wider screens show more at the sides, taller
// ones more above and below), so a button placed beside a thing stays beside it.
//
// Canvases draw in ascending `sortingOrder` (then in the order they were enabled); within one,
// widgets draw in hierarchy order, parents before children, so later ones cover earlier ones and
// take touches first. A canvas inside another canvas's hierarchy is part of that one.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace fh {

class Canvas : public Component {
  FH_COMPONENT(Canvas, Component)
 public:
  int sortingOrder = 0;
  /// Canvas units of the screen the layout was made for; (0, 0) means one unit per pixel.
  Vec2 referenceResolution{0, 0};
  /// 0: scale by the width ratio, 1: by the height ratio.
  float matchWidthOrHeight = 0;
  /// Scale by the smaller of the width and height ratios.
  bool expand = false;

  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// The canvas's size in canvas units.
  Vec2 size() const;
  /// The frame of the canvas itself: its whole rectangle from the bottom-left screen corner.
  UiPlacement rootPlacement() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fh
