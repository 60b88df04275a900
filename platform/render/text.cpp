// Text layout and drawing with SDL_ttf.
//
// [SECTION] Fonts
// [SECTION] Line breaking
// [SECTION] Drawing

#include "platform/render/text.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/core/log.h"
#include "platform/render/detail/sdl_support.h"
#include "platform/render/detail/utf8.h"

namespace fh {

//------------------------------------------------------------------------------------------------
// [SECTION] Fonts
//------------------------------------------------------------------------------------------------

// A run of a line in one font, shaped as its script; width in pixels.
struct TextRenderer::Piece {
  std::string text;
  // Borrowed from the renderer's cache of open fonts, which closes it. A piece must not outlive
  // that cache entry.
  TTF_Font* font;
  Script script;
  int width;
};

// Owns one font handle. A null `font` records an opening that failed, so the entry still answers
// later lookups.
struct TextRenderer::OpenFont {
  TTF_Font* font = nullptr;
  ~OpenFont() {
    if (font) TTF_CloseFont(font);
  }
};

// A failed start leaves the renderer usable: Open then yields no font, so layouts come back
// without a face and Render returns nullptr.
TextRenderer::TextRenderer(FontRegistry& fonts) : fonts_(fonts) {
  started_ = TTF_Init() == 0;
  if (!started_) Log::Errorf("Text: font library did not start: {}", TTF_GetError());
}

TextRenderer::~TextRenderer() {
  // The fonts must close while the library still runs. Left to the member's own destructor, they
  // would close after TTF_Quit.
  open_.clear();
  if (started_) TTF_Quit();
}

// Fonts are cached by file, face index and size. Failures are cached too, so a broken file is
// tried and logged once per size. The returned pointer survives later insertions because the map
// holds the entry through a unique_ptr.
TextRenderer::OpenFont* TextRenderer::Open(const FontFace& face, int pointSize) {
  auto key = std::make_tuple(face.file.string(), face.faceIndex, pointSize);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second->font ? it->second.get() : nullptr;
  auto f = std::make_unique<OpenFont>();
  if (started_) f->font = TTF_OpenFontIndex(face.file.string().c_str(), pointSize, face.faceIndex);
  if (!f->font) Log::Errorf("Text: font [{}] could not be opened: {}", face.file.string(), TTF_GetError());
  // Taken before the move below, which leaves `f` empty.
  OpenFont* raw = f->font ? f.get() : nullptr;
  open_[key] = std::move(f);
  return raw;
}

namespace {

// HarfBuzz script tags (ISO 15924) for shaping.
const char* ScriptTag(Script s) {
  switch (s) {
    case Script::Cyrillic:
      return "Cyrl";
    case Script::Greek:
      return "Grek";
    case Script::Arabic:
      return "Arab";
    case Script::Thai:
      return "Thai";
    case Script::Korean:
      return "Hang";
    case Script::Japanese:
    case Script::Chinese:
      return "Hani";
    default:
      return "Latn";
  }
}

// Script and direction are settings stored on the font handle, and pieces of different scripts can
// share one handle through the cache. Call this right before measuring or drawing, or the previous
// piece's settings apply.
void PrepareShaping(TTF_Font* font, Script script) {
  TTF_SetFontScriptName(font, ScriptTag(script));
  TTF_SetFontDirection(font, IsRightToLeft(script) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

// A measuring failure counts as zero width and is not logged.
int Width(TTF_Font* font, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// The width in pixels of a line as it will be drawn.
using Measure = std::function<int(const std::string&)>;

//------------------------------------------------------------------------------------------------
// [SECTION] Line breaking
//------------------------------------------------------------------------------------------------

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// The second range also holds U+3000, which IsSpace accepts, so Pieces has to test for spaces
// first.
bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3134F);
}

bool IsThaiLetter(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

// Marks that draw on the letter before them and so must stay with it.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
         (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x1AB0 && c <= 0x1AFF) || c == 0x200D;
}

// A paragraph cut into pieces that may end a line: a word with its following spaces, or one
// CJK/Thai character (with its marks).
std::vector<std::string> Pieces(std::string_view para) {
  // The first pass cuts before a character, the second after a CJK one. "ab 日本x" first gives "ab
  // ", "日", "本x", and the second pass then splits the last into "本" and "x".
  std::vector<std::string> pieces;
  std::string cur;
  bool curEndsInSpace = false;
  detail::ForEachCodePoint(para, [&](detail::CodePoint cp) {
    std::string_view bytes = para.substr(cp.offset, cp.length);
    char32_t c = cp.value;
    if (IsSpace(c)) {
      cur += bytes;
      curEndsInSpace = true;
      return;
    }
    bool breakable = IsCjk(c) || (IsThaiLetter(c) && !IsCombining(c));
    // A mark never starts a new piece, even after a space. Other characters do so after a space,
    // or when they may begin a line themselves.
    if (!cur.empty() && !IsCombining(c) && (curEndsInSpace || breakable)) {
      pieces.push_back(std::move(cur));
      // A moved-from string has no guaranteed content, so it is cleared before reuse.
      cur.clear();
    }
    cur += bytes;
    curEndsInSpace = false;
  });
  if (!cur.empty()) pieces.push_back(std::move(cur));
  // A CJK character ends its piece: split any piece that holds a CJK character followed by more.
  std::vector<std::string> out;
  for (std::string& p : pieces) {
    std::string part;
    bool lastCjk = false;
    detail::ForEachCodePoint(p, [&](detail::CodePoint cp) {
      // Spaces stay with the CJK character before them, so they can be trimmed at the line's end
      // instead of starting the next line.
      if (lastCjk && !IsCombining(cp.value) && !IsSpace(cp.value) && !part.empty()) {
        out.push_back(std::move(part));
        part.clear();
      }
      part += std::string_view(p).substr(cp.offset, cp.length);
      lastCjk = IsCjk(cp.value);
    });
    if (!part.empty()) out.push_back(std::move(part));
  }
  return out;
}

// Works on a copy, so callers can measure a line without its trailing spaces and still append to
// the untrimmed one. Comparing bytes is sound because E3 only occurs as a lead byte in UTF-8.
std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  // U+3000 ideographic space (E3 80 80)
  while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) s.resize(s.size() - 3);
  return s;
}

// Breaks one piece wider than `width` between letters (keeping marks with their letter).
void BreakLongPiece(const Measure& measure, const std::string& piece, int width,
                    std::vector<std::string>& lines, std::string& cur) {
  // The unfinished rest stays in `cur`, so the next piece can continue that line. With letters 10
  // pixels wide and a width of 30, "abcdefg" adds the lines "abc" and "def" and leaves "g".
  detail::ForEachCodePoint(piece, [&](detail::CodePoint cp) {
    std::string_view bytes = std::string_view(piece).substr(cp.offset, cp.length);
    std::string next = cur + std::string(bytes);
    // An empty `cur` takes any letter, so one wider than the limit gets its own line and the loop
    // still advances.
    if (!cur.empty() && !IsCombining(cp.value) && measure(TrimEnd(next)) > width) {
      lines.push_back(TrimEnd(cur));
      cur = std::string(bytes);
    } else {
      cur = std::move(next);
    }
  });
}

// Returns at least one line: an empty paragraph gives one empty line, which keeps blank lines in
// the layout. A width of zero or less turns wrapping off.
std::vector<std::string> WrapParagraph(const Measure& measure, std::string_view para, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return {std::string(para)};
  std::string cur;
  for (const std::string& piece : Pieces(para)) {
    std::string next = cur + piece;
    // Greedy fill, measuring the whole trial line each time. At 10 pixels a character and width
    // 70, "aaa bbb cc" becomes "aaa bbb" and "cc"; the space after "bbb" is not counted.
    if (measure(TrimEnd(next)) <= width) {
      cur = std::move(next);
      continue;
    }
    if (!cur.empty()) {
      lines.push_back(TrimEnd(cur));
      cur.clear();
    }
    if (measure(TrimEnd(piece)) <= width)
      cur = piece;
    else
      BreakLongPiece(measure, piece, width, lines, cur);
  }
  lines.push_back(TrimEnd(cur));
  return lines;
}

}  // namespace

// Runs whose font does not open are dropped. Measuring and drawing both go through here, so such a
// run takes no room in either.
std::vector<TextRenderer::Piece> TextRenderer::Pieces(const std::string& line, int pointSize) {
  std::vector<Piece> pieces;
  for (const FontRun& run : fonts_.Runs(line)) {
    OpenFont* f = Open(run.face, pointSize);
    if (!f) continue;
    PrepareShaping(f->font, run.face.script);
    Piece p{line.substr(run.offset, run.length), f->font, run.face.script, 0};
    p.width = Width(p.font, p.text);
    pieces.push_back(std::move(p));
  }
  return pieces;
}

int TextRenderer::LineWidth(const std::string& line, int pointSize) {
  int w = 0;
  for (const Piece& p : Pieces(line, pointSize)) w += p.width;
  return w;
}

TextLayout TextRenderer::Layout(const TextDef& def) {
  TextLayout layout;
  if (def.text.empty()) return layout;
  // Render clamps the size the same way, so both calls reach the same cached font.
  const int size = std::max(1, def.pointSize);
  // Line metrics come from the script's own face; a text with none is drawn by its first run's.
  layout.face = fonts_.ForText(def.text);
  std::vector<FontRun> runs = fonts_.Runs(def.text);
  if (!layout.face && !runs.empty()) layout.face = runs.front().face;
  if (!layout.face) return layout;
  OpenFont* f = Open(*layout.face, size);
  if (!f) {
    // Clearing the face makes Render stop early. That is why Render can use the font it opens
    // without a null check.
    layout.face.reset();
    return layout;
  }
  for (const FontRun& run : runs) {
    OpenFont* rf = Open(run.face, size);
    const std::string_view part = def.text.substr(run.offset, run.length);
    detail::ForEachCodePoint(part, [&](detail::CodePoint cp) {
      if (DrawsNoGlyph(cp.value)) return;
      // If a run's font did not open, all its visible characters count as missing.
      if (!rf || !TTF_GlyphIsProvided32(rf->font, Uint32(cp.value))) layout.missing += cp.value;
    });
  }

  const Measure measure = [&](const std::string& line) { return LineWidth(line, size); };
  std::string_view rest = def.text;
  while (true) {
    // Each newline ends a paragraph, so "a\r\nb" gives "a" and "b", and a trailing newline adds an
    // empty last line.
    size_t nl = rest.find('\n');
    std::string_view para = rest.substr(0, nl);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    for (std::string& line : WrapParagraph(measure, para, def.wrapWidth))
      layout.lines.push_back(std::move(line));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  // Measured again because an unwrapped line or a single wide letter can exceed `wrapWidth`.
  for (const std::string& line : layout.lines) layout.width = std::max(layout.width, measure(line));
  int skip = int(std::lround(float(TTF_FontLineSkip(f->font)) * std::max(0.0f, def.lineSpacing)));
  // The last line needs its full font height, not a skip. Three lines with a skip of 30 and a
  // height of 24 take 2 * 30 + 24 = 84 pixels. `lines` is never empty here, so the subtraction
  // cannot wrap around.
  layout.height = int(layout.lines.size() - 1) * skip + TTF_FontHeight(f->font);
  return layout;
}

//------------------------------------------------------------------------------------------------
// [SECTION] Drawing
//------------------------------------------------------------------------------------------------

TexturePtr TextRenderer::Render(const TextDef& def) {
  TextLayout layout = Layout(def);
  if (!layout.face || layout.width <= 0 || layout.height <= 0) return nullptr;
  const int size = std::max(1, def.pointSize);
  OpenFont* f = Open(*layout.face, size);
  // Checked before the pixel buffer is allocated.
  if (layout.width > kMaxTextureSide || layout.height > kMaxTextureSide) {
    Log::Errorf("Text: {}x{} pixels of text is larger than a texture may be", layout.width, layout.height);
    return nullptr;
  }
  std::vector<Color32> pixels(size_t(layout.width) * size_t(layout.height), Color32{0, 0, 0, 0});
  Color32 c = ToColor32(def.color);
  // Must match the skip in Layout, or the lower lines would run past the computed height and be
  // clipped.
  int skip = int(std::lround(float(TTF_FontLineSkip(f->font)) * std::max(0.0f, def.lineSpacing)));

  const int ascent = TTF_FontAscent(f->font);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (line.empty()) continue;
    std::vector<Piece> pieces = Pieces(line, size);
    int lineWidth = 0;
    for (const Piece& p : pieces) lineWidth += p.width;
    // Runs of a right-to-left text follow each other leftwards; each is shaped in its own direction.
    if (IsRightToLeft(layout.face->script)) std::reverse(pieces.begin(), pieces.end());
    // Alignment is within the widest line, not `wrapWidth`. A 60 pixel line in a 100 pixel layout
    // starts at 0, 20 or 40.
    int x = def.align == TextAlign::Left     ? 0
            : def.align == TextAlign::Center ? (layout.width - lineWidth) / 2
                                             : layout.width - lineWidth;
    // With a line ascent of 20, a piece whose ascent is 16 starts 4 pixels lower.
    for (const Piece& piece : pieces) {
      // Pieces in other fonts sit on the line's baseline.
      DrawPiece(piece, x, int(i) * skip + ascent - TTF_FontAscent(piece.font), c, layout, pixels);
      x += piece.width;
    }
  }
  return Texture::FromPixels(layout.width, layout.height, std::move(pixels));
}

void TextRenderer::DrawPiece(const Piece& piece, int x0, int y0, Color32 c, const TextLayout& layout,
                             std::vector<Color32>& pixels) {
  if (piece.text.empty()) return;
  // Set again because measuring other pieces may have changed this shared font since.
  PrepareShaping(piece.font, piece.script);
  detail::SurfacePtr drawn(
      TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), SDL_Color{c.r, c.g, c.b, 255}));
  if (!drawn) {
    Log::Errorf("Text: a line could not be drawn: {}", TTF_GetError());
    return;
  }
  // Converted so that each pixel can be read as a Color32 below.
  detail::SurfacePtr rgba(SDL_ConvertSurfaceFormat(drawn.get(), detail::kRgbaFormat, 0));
  if (!rgba) return;
  SDL_LockSurface(rgba.get());
  for (int y = 0; y < rgba->h; ++y) {
    int ty = y0 + y;
    // Glyph rows and columns outside the layout are clipped, which keeps the writes inside
    // `pixels`.
    if (ty < 0 || ty >= layout.height) continue;
    // `pitch` counts bytes and may include padding, so the row is found in bytes before the cast.
    const auto* row =
        reinterpret_cast<const Color32*>(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) {
      int tx = x0 + x;
      if (tx < 0 || tx >= layout.width) continue;
      Color32 src = row[x];
      // The text was drawn opaque, so its alpha is pure coverage, scaled here by the colour's
      // alpha with rounding: coverage 200 at alpha 128 gives 25727 / 255 = 100.
      src.a = uint8_t((int(src.a) * c.a + 127) / 255);
      Color32& dst = pixels[size_t(ty) * size_t(layout.width) + size_t(tx)];
      // Lines may overlap by a few pixels of ascender; keep the stronger coverage.
      if (src.a > dst.a) dst = src;
    }
  }
  SDL_UnlockSurface(rgba.get());
}

}  // namespace fh
