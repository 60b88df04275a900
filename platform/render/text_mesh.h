// TextMesh: text drawn in the world at its object's place.
//
//   {"type": "TextMesh", "text": "Hello", "fontSize": 32, "characterSize": 1,
//    "color": [1, 1, 1, 1], "anchor": "MiddleCenter", "alignment": "Center"}
//
// The text is laid out by text.h (UTF-8, any of the app's scripts, "\n" for new lines) at
// `fontSize` points; one point is one text pixel and 100 text pixels make `characterSize` world
// units, before the object's scale. `anchor` says which point of the text's box sits on the
// object's position; `alignment` aligns lines within the box. `color` tints it, alpha included.
//
// With a `box` (world units before the object's scale, e.g. a button's face) the text fits it in
// every language: it wraps at the box's width and shrinks, down to `minFontSize`, until it is no
// wider and no higher than the box (text_fit.h).
//
// The picture is made again only when the text, size, alignment or line spacing change. Empty
// text, or text whose script has no font (logged by the font registry), draws nothing and
// measures 0.
#pragma once

#include <string>

#include "platform/render/render_component.h"
#include "platform/render/text.h"

namespace fh {

class TextMesh : public RenderComponent {
  FH_COMPONENT(TextMesh, RenderComponent)
 public:
  std::string text;
  int fontSize = 32;
  float characterSize = 1;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlign alignment = TextAlign::Center;
  float lineSpacing = 1;
  /// The room the text has (0 on an axis: unbounded, as without).
  Vec2 box{0, 0};
  int minFontSize = 10;

  /// Replaces the text (bindable, so that localized texts reach world text too).
  void SetText(std::string value) { text = std::move(value); }
  /// The text's size in world units, object scale included: x the widest line, y all lines.
  Vec2 RenderedSize() const;
  float RenderedWidth() const { return RenderedSize().x; }
  /// Text pixels laid out (before characterSize and scale).
  IntSize PixelSize() const;
  /// The point size it is drawn at: `fontSize`, or less to fit its box.
  int DrawnFontSize() const;

  Bounds bounds() const override;
  bool boundsCoverDrawing() const override { return true; }
  void Draw(DrawContext& ctx) override;

 private:
  struct Key {
    std::string text;
    int size = 0;
    TextAlign align = TextAlign::Center;
    float spacing = 1;
    Vec2 box{0, 0};
    int minSize = 0;
    float characterSize = 1;
    friend bool operator==(const Key&, const Key&) = default;
  };
  Key key() const { return {text, fontSize, alignment, lineSpacing, box, minFontSize, characterSize}; }
  // Compared field by field: asked every frame, it copies no text.
  bool Is(const Key& k) const {
    return k.size == fontSize && k.align == alignment && k.spacing == lineSpacing && k.box == box &&
           k.minSize == minFontSize && k.characterSize == characterSize && k.text == text;
  }
  // The layout's point size and wrap width (the fitted ones with a box).
  TextDef Def() const;
  void LocalRect(Vec2& min, Vec2& max) const;
  const TextLayout& layout() const;

  mutable Key layoutKey_;
  mutable TextLayout layout_;
  mutable int drawnSize_ = 0;
  mutable int wrap_ = 0;
  mutable bool haveLayout_ = false;
  Key textureKey_;
  TexturePtr texture_;
};

}  // namespace fh
