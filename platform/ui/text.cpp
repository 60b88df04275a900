/*
 * Draws a label as one textured quad, keeping the rendered picture between frames. Draw converts
 * canvas units to pixels, optionally shrinks the font to fit the box, renders the text if
 * something it depends on has changed, then converts the picture's size back to canvas units to
 * place it. The fitted size and the picture are cached separately, each beside the values it was
 * made from.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>  // Required for: std::lround

#include "platform/core/reflect.h"
#include "platform/render/text_anchor_names.h"
#include "platform/render/text_fit.h"
#include "platform/ui/ui_system.h"

namespace fh {

FH_DEFINE_TYPE(Text)

void Text::Reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("lineSpacing", &Text::lineSpacing)
      .field("minFontSize", &Text::minFontSize)
      .op("SetText", &Text::SetText);
}

float Text::preferredWidth() {
  if (text.empty()) return 0;
  // Laid out at fontSize without the canvas scale, unlike in Draw, so the width needs no division
  // to be in canvas units.
  TextLayout layout =
      UiSystem::Current().textRenderer().Layout({.text = text, .pointSize = std::max(1, fontSize)});
  return float(layout.width);
}

void Text::Draw(RenderBackend& backend, const UiPlacement& frame, float screenHeight) {
  if (text.empty()) return;
  // The anchor's number is read as row * 3 + column, rows from the top: 5 gives column 2 and row
  // 1, the right end of the middle row.
  const int column = int(alignment) % 3;
  const int row = int(alignment) / 3;
  const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  // Whole pixels, at least 1: fontSize 14 at scale 1.5 gives 21.
  int pixelSize = std::max(1, int(std::lround(float(fontSize) * frame.scale)));
  const int wrap = std::max(1, int(std::lround(frame.rect.width * frame.scale)));
  if (minFontSize > 0) {
    const int high = std::max(1, int(std::lround(frame.rect.height * frame.scale)));
    const int smallest = std::max(1, int(std::lround(float(minFontSize) * frame.scale)));
    if (text != fittedText_ || pixelSize != fittedFor_ || wrap != fittedWrap_ || high != fittedHigh_ ||
        smallest != fittedMin_) {
      fittedText_ = text;
      fittedFor_ = pixelSize;
      fittedWrap_ = wrap;
      fittedHigh_ = high;
      fittedMin_ = smallest;
      fittedSize_ =
          FitText(UiSystem::Current().textRenderer(),
                  {.text = text, .pointSize = pixelSize, .align = align, .lineSpacing = lineSpacing}, wrap,
                  high, smallest)
              .pointSize;
    }
    // The fitted size replaces the requested one before the check below, so a new fit that gives
    // the same size does not by itself cause a new rendering.
    pixelSize = fittedSize_;
  }
  // A null texture also leads here, so text that produced no picture is tried again at the next
  // draw.
  if (!texture_ || text != renderedText_ || pixelSize != renderedSize_ || wrap != renderedWrap_ ||
      align != renderedAlign_ || lineSpacing != renderedSpacing_) {
    // Rendered white once; the colour is applied while drawing, so colour changes cost nothing.
    texture_ = UiSystem::Current().textRenderer().Render({.text = text,
                                                          .pointSize = pixelSize,
                                                          .color = Color::White(),
                                                          .wrapWidth = wrap,
                                                          .align = align,
                                                          .lineSpacing = lineSpacing});
    renderedText_ = text;
    renderedSize_ = pixelSize;
    renderedWrap_ = wrap;
    renderedAlign_ = align;
    renderedSpacing_ = lineSpacing;
  }
  if (!texture_) return;
  // The picture's size in the frame's own units.
  const float w = float(texture_->Width()) / frame.scale, h = float(texture_->Height()) / frame.scale;
  const Rect& r = frame.rect;
  // For r.x -100, r.width 200 and w 50, the three columns give x = -100, -25 and 50.
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
  // Since y grows upwards, the top row subtracts the picture's height; a picture taller than the
  // rectangle then hangs out below it.
  const float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
  DrawFramedQuad(backend, frame, screenHeight, {x, y, w, h}, {0, 0, 1, 1}, drawColor(), texture_.get());
}

}  // namespace fh
