/*
 * Writes anchors, size and position into the active children that have a RectTransform. The column
 * count is settled first; dividing a child's index by it then gives row and column, so child order
 * decides the cell and skipped children leave no gap.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>  // Required for: std::floor

#include "platform/core/reflect.h"
#include "platform/ui/rect_transform.h"

FH_ENUM_NAMES(fh::GridConstraint, {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}})

namespace fh {

FH_DEFINE_TYPE(GridLayoutGroup)

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
  t.field("padding", &GridLayoutGroup::padding)
      .field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("constraint", &GridLayoutGroup::constraint)
      .field("constraintCount", &GridLayoutGroup::constraintCount)
      .op("SetLayout", &GridLayoutGroup::SetLayout);
}

int GridLayoutGroup::Columns(int childCount) const {
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      return count;
    case GridConstraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows take (7 + 2) / 3 = 3 columns.
      return std::max(1, (childCount + count - 1) / count);
    case GridConstraint::Flexible:
      break;
  }
  const RectTransform* own = GetComponent<RectTransform>();
  const float width = (own ? own->rect().width : 0) - padding.x - padding.y;
  const float step = cellSize.x + spacing.x;
  if (step <= 0) return 1;
  // No gap follows the last cell, so one spacing is added back: width 320 with cells of 100 and
  // spacing 10 gives 330 / 110 = 3 columns.
  return std::max(1, int(std::floor((width + spacing.x) / step)));
}

void GridLayoutGroup::SetLayout() {
  std::vector<RectTransform*> cells;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) cells.push_back(rt);
  }
  const int columns = Columns(int(cells.size()));
  for (size_t i = 0; i < cells.size(); ++i) {
    RectTransform& rt = *cells[i];
    const int col = int(i) % columns, row = int(i) / columns;
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = cellSize;
    // Offsets run from the upper-left anchor to the child's pivot, y up, so lower rows are more
    // negative. A centred pivot in a 100x100 first cell without padding lands at (50, -50).
    rt.anchoredPosition = {
        padding.x + float(col) * (cellSize.x + spacing.x) + cellSize.x * rt.pivot.x,
        -(padding.z + float(row) * (cellSize.y + spacing.y) + cellSize.y * (1 - rt.pivot.y))};
  }
}

}  // namespace fh
