// Text: UTF-8 strings drawn into textures with SDL_ttf and HarfBuzz shaping.
//
// The font comes from a FontRegistry by the script and the characters of the string (one font
// per string, see font_registry.h); Arabic is shaped right to left. Sizes are in points at 72 dpi, so a point
// is a pixel.
//
// Layout: "\n" starts a new line. With `wrapWidth` > 0 lines are broken to fit that many pixels:
// at spaces, between Chinese, Japanese and Korean characters, and between Thai letters (never
// before a combining mark); a word wider than the width on its own is broken between letters.
// Lines are `lineSpacing` x the font's line height apart and aligned inside the widest line.
//
// Empty text measures 0 x 0 and renders nothing (nullptr). A script with no installed font is
// logged (by the registry) and renders nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font_registry.h"
#include "platform/render/texture.h"

namespace fh {

/// Where text sits in its box (world text meshes and screen labels alike).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

enum class TextAlign { Left, Center, Right };

struct TextDef {
  std::string_view text;
  /// Points (pixels), 1 or more.
  int pointSize = 24;
  Color color = Color::White();
  /// Pixels; 0 for no wrapping.
  int wrapWidth = 0;
  TextAlign align = TextAlign::Left;
  float lineSpacing = 1.0f;
};

struct TextLayout {
  /// Pixels: the widest line and the height of all lines.
  int width = 0;
  int height = 0;
  std::vector<std::string> lines;
  /// The font used; absent when no font covers the text.
  std::optional<FontFace> face;
  /// Characters of the text that the font has no glyph for (they draw as a box), in text order.
  std::u32string missing;
};

class TextRenderer {
 public:
  /// Uses `fonts`, which must outlive the renderer.
  explicit TextRenderer(FontRegistry& fonts);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  /// Lines and size of the text as Render would draw it.
  TextLayout Layout(const TextDef& def);
  /// The text in `def.color` on transparent pixels, sized as Layout says; nullptr for nothing.
  TexturePtr Render(const TextDef& def);

 private:
  struct OpenFont;
  struct Piece;
  OpenFont* Open(const FontFace& face, int pointSize);
  std::vector<Piece> Pieces(const std::string& line, int pointSize);
  int LineWidth(const std::string& line, int pointSize);
  void DrawPiece(const Piece& piece, int x0, int y0, Color32 c, const TextLayout& layout,
                 std::vector<Color32>& pixels);

  FontRegistry& fonts_;
  bool started_ = false;
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<OpenFont>> open_;
};

}  // namespace fh
