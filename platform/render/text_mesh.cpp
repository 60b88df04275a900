// TextMesh: world text through the engine's text renderer, cached per text and size.

#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "platform/core/transform.h"
#include "platform/render/detail/quad_draw.h"
#include "platform/render/sprite.h"
#include "platform/render/text_anchor_names.h"
#include "platform/render/text_fit.h"
#include "platform/render/text_service.h"
FH_ENUM_NAMES(fh::TextAlign, {{"Left", 0}, {"Center", 1}, {"Right", 2}})

namespace fh {

FH_DEFINE_TYPE(TextMesh)

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
  t.field("text", &TextMesh::text)
      .field("fontSize", &TextMesh::fontSize)
      .field("characterSize", &TextMesh::characterSize)
      .field("color", &TextMesh::color)
      .field("anchor", &TextMesh::anchor)
      .field("alignment", &TextMesh::alignment)
      .field("lineSpacing", &TextMesh::lineSpacing)
      .field("box", &TextMesh::box)
      .field("minFontSize", &TextMesh::minFontSize)
      .op("SetText", &TextMesh::SetText);
}

// Besides filling `layout_`, this sets `drawnSize_` and `wrap_`, which Def() reads, so whoever
// needs those must call it first. Everything is recomputed when a field in the key differs from
// the last run.
const TextLayout& TextMesh::layout() const {
  if (!haveLayout_ || !Is(layoutKey_)) {
    layoutKey_ = key();
    drawnSize_ = fontSize;
    wrap_ = 0;
    if (text.empty() || fontSize < 1) {
      layout_ = TextLayout{};
    } else {
      TextRenderer& renderer = TextService::Current().renderer();
      const TextDef def{.text = text, .pointSize = fontSize, .align = alignment, .lineSpacing = lineSpacing};
      if (box.x > 0 && box.y > 0 && characterSize > 0) {
        // The box in text pixels: 100 of them make characterSize world units.
        const float pixels = kDefaultPixelsPerUnit / characterSize;
        // With a 2 x 0.5 box and a characterSize of 1, the text gets 200 x 50 pixels. Fractions
        // are cut off, so a side under one pixel becomes 0 and FitText then returns the full size
        // unwrapped.
        const FittedText fit = FitText(renderer, def, int(box.x * pixels), int(box.y * pixels), minFontSize);
        drawnSize_ = fit.pointSize;
        wrap_ = fit.wrapWidth;
      }
      // Def() picks up the fitted size and wrap width stored just above, so this has to follow the
      // fit.
      layout_ = renderer.Layout(Def());
    }
    haveLayout_ = true;
  }
  return layout_;
}

// Holds good only after layout() has run for the current fields. The colour is left at its
// default.
TextDef TextMesh::Def() const {
  return {.text = text,
          .pointSize = drawnSize_,
          .wrapWidth = wrap_,
          .align = alignment,
          .lineSpacing = lineSpacing};
}

// Called for its side effect of refreshing `drawnSize_`.
int TextMesh::DrawnFontSize() const {
  layout();
  return drawnSize_;
}

IntSize TextMesh::PixelSize() const {
  const TextLayout& l = layout();
  return {l.width, l.height};
}

void TextMesh::LocalRect(Vec2& min, Vec2& max) const {
  const IntSize px = PixelSize();
  const Vec2 size = Vec2{float(px.width), float(px.height)} * (characterSize / kDefaultPixelsPerUnit);
  // The anchor's column (left, centre, right) and row (upper, middle, lower).
  const int a = int(anchor);
  // MiddleLeft is 3, giving column 0 and row 1, so the pivot is (0, 0.5): the box starts at the
  // object and extends half its height above and below it. The row is subtracted from 1 because y
  // points up here.
  const Vec2 pivot{float(a % 3) * 0.5f, 1.0f - float(a / 3) * 0.5f};
  min = -pivot * size;
  max = min + size;
}

Vec2 TextMesh::RenderedSize() const {
  Vec2 min, max;
  LocalRect(min, max);
  const Vec3 s = transform().lossyScale();
  // The absolute value keeps the size positive when the object is mirrored by a negative scale.
  return (max - min) * glm::abs(Vec2{s.x, s.y});
}

Bounds TextMesh::bounds() const {
  Vec2 min, max;
  LocalRect(min, max);
  return detail::RectBounds(transform().localToWorldMatrix(), min, max);
}

void TextMesh::Draw(DrawContext& ctx) {
  if (text.empty() || fontSize < 1) return;
  // Colour and anchor are not in the key: they only tint or move the quad, so the picture stays
  // valid when they change.
  if (!texture_ || !Is(textureKey_)) {
    layout();
    // White text, tinted at draw time, so a colour change costs no new picture.
    TextDef def = Def();
    def.color = Color::White();
    texture_ = TextService::Current().renderer().Render(def);
    textureKey_ = key();
  }
  if (!texture_) return;
  detail::LocalQuad q{.texture = texture_.get(),
                      .source = {0, 0, float(texture_->Width()), float(texture_->Height())},
                      .color = color};
  LocalRect(q.min, q.max);
  detail::DrawLocalQuad(ctx, ctx.PlaneToPixels(transform().localToWorldMatrix()), q);
}

}  // namespace fh
