// GridLayoutGroup: arranges its children (active ones with a RectTransform) in a grid of equal
// cells, row by row from the upper-left corner of its rectangle.
//
// Each child gets anchors at the upper-left corner, `cellSize` as its size and the position of
// its cell; cells are `spacing` apart and `padding` (left, right, top, bottom) is kept free inside
// the rectangle. Columns: `constraintCount` for FixedColumnCount; for FixedRowCount as many as
// `constraintCount` rows need; Flexible fits as many as the width takes (at least one). The layout
// is redone every frame before drawing, so added and removed children fall into place.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace fh {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public Component {
  FH_COMPONENT(GridLayoutGroup, Component)
 public:
  /// Left, right, top, bottom, canvas units.
  Vec4 padding{0, 0, 0, 0};
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  /// Places the children now.
  void SetLayout();
  /// Columns the layout uses for `childCount` children.
  int Columns(int childCount) const;

  void LateUpdate() override { SetLayout(); }
};

}  // namespace fh
