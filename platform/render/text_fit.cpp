/*
 * Tries sizes one at a time from the requested one downwards, with a full layout at each step; the
 * smallest size is returned unmeasured.
 */
#include "platform/render/text_fit.h"

#include <algorithm>

namespace fh {

FittedText FitText(TextRenderer& renderer, TextDef def, int boxWidth, int boxHeight, int minPointSize) {
  if (boxWidth <= 0 || boxHeight <= 0) return {def.pointSize, def.wrapWidth};
  // A minimum of 10 with a size of 8 gives 8, so the minimum does not enlarge the text.
  const int smallest = std::clamp(minPointSize, 1, std::max(1, def.pointSize));
  def.wrapWidth = boxWidth;
  for (int size = def.pointSize; size > smallest; --size) {
    def.pointSize = size;
    const TextLayout l = renderer.Layout(def);
    if (l.width <= boxWidth && l.height <= boxHeight) return {size, boxWidth};
  }
  return {smallest, boxWidth};
}

}  // namespace fh
