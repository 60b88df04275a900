// FitText: the largest point size at which a text fits a box, wrapped to its width, for labels
// that must stay on their buttons in every language (a Russian or German word is often twice as
// long as the English one, and a Japanese or Thai line has no spaces to break at).
//
// From `def.pointSize` down to `minPointSize`, the first size whose layout, wrapped at the box's
// width, is no wider and no higher than the box; `minPointSize` when none is (the text then
// overflows as little as it can). A box without width or height gives `def.pointSize` unwrapped.
#pragma once

#include "platform/render/text.h"

namespace fh {

struct FittedText {
  int pointSize = 0;
  /// Pixels, for TextDef::wrapWidth (0: no wrapping).
  int wrapWidth = 0;
};

FittedText FitText(TextRenderer& renderer, TextDef def, int boxWidth, int boxHeight, int minPointSize);

}  // namespace fh
