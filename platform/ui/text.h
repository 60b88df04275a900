// Text: a screen-space label — UTF-8 text drawn in its rectangle.
//
// `fontSize` is in canvas units (points at one unit per pixel); the text is laid out at the
// canvas's pixel scale so it stays sharp, wrapped to the rectangle's width, and placed in the
// rectangle by `alignment` (lines aligned left, centre or right by the same). The font follows the
// text's script (render's font registry). Text that overflows the rectangle is drawn anyway.
// Labels are not touch targets by default (`raycastTarget` false), so a label on a button leaves
// the touch to the button's image. Empty text, or a script with no installed font, draws nothing.
#pragma once

#include <string>

#include "platform/render/text.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace fh {

class Text : public Graphic {
  FH_COMPONENT(Text, Graphic)
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  /// The smallest size (canvas units) to shrink to so as to fit; 0: no shrinking.
  int minFontSize = 0;

  /// The bound operation for data and localization.
  void SetText(std::string value) { text = std::move(value); }
  /// Width of the text on one line, in canvas units at the current font size (0 without a font).
  float preferredWidth();

  void Draw(RenderBackend& backend, const UiPlacement& frame, float screenHeight) override;

 private:
  // The last rendered picture and what it was made from.
  TexturePtr texture_;
  std::string renderedText_;
  int renderedSize_ = -1;
  int renderedWrap_ = -1;
  // What the fit was worked out for (text, size, box), so it is not redone every frame.
  std::string fittedText_;
  int fittedFor_ = -1, fittedWrap_ = -1, fittedHigh_ = -1, fittedMin_ = -1, fittedSize_ = 0;
  TextAlign renderedAlign_ = TextAlign::Left;
  float renderedSpacing_ = 0;
};

}  // namespace fh
