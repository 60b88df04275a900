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

#include "platform/core/log.h"
#include "platform/render/detail/sdl_support.h"
#include "platform/render/detail/utf8.h"

namespace fh {

//------------------------------------------------------------------------------------------------
// [SECTION] Fonts
//------------------------------------------------------------------------------------------------

struct TextRenderer::OpenFont {
  TTF_Font* font = nullptr;
  ~OpenFont() {
    if (font) TTF_CloseFont(font);
  }
};

TextRenderer::TextRenderer(FontRegistry& fonts) : fonts_(fonts) {
  started_ = TTF_Init() == 0;
  if (!started_) Log::Errorf("Text: font library did not start: {}", TTF_GetError());
}

TextRenderer::~TextRenderer() {
  open_.clear();
  if (started_) TTF_Quit();
}

TextRenderer::OpenFont* TextRenderer::Open(const FontFace& face, int pointSize) {
  auto key = std::make_tuple(face.file.string(), face.faceIndex, pointSize);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second->font ? it->second.get() : nullptr;
  auto f = std::make_unique<OpenFont>();
  if (started_) f->font = TTF_OpenFontIndex(face.file.string().c_str(), pointSize, face.faceIndex);
  if (!f->font) Log::Errorf("Text: font [{}] could not be opened: {}", face.file.string(), TTF_GetError());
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

void PrepareShaping(TTF_Font* font, Script script) {
  TTF_SetFontScriptName(font, ScriptTag(script));
  TTF_SetFontDirection(font, IsRightToLeft(script) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

int LineWidth(TTF_Font* font, const std::string& line) {
  if (line.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

//------------------------------------------------------------------------------------------------
// [SECTION] Line breaking
//------------------------------------------------------------------------------------------------

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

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
    if (!cur.empty() && !IsCombining(c) && (curEndsInSpace || breakable)) {
      pieces.push_back(std::move(cur));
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

std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  // U+3000 ideographic space (E3 80 80)
  while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) s.resize(s.size() - 3);
  return s;
}

// Breaks one piece wider than `width` between letters (keeping marks with their letter).
void BreakLongPiece(TTF_Font* font, const std::string& piece, int width, std::vector<std::string>& lines,
                    std::string& cur) {
  detail::ForEachCodePoint(piece, [&](detail::CodePoint cp) {
    std::string_view bytes = std::string_view(piece).substr(cp.offset, cp.length);
    std::string next = cur + std::string(bytes);
    if (!cur.empty() && !IsCombining(cp.value) && LineWidth(font, TrimEnd(next)) > width) {
      lines.push_back(TrimEnd(cur));
      cur = std::string(bytes);
    } else {
      cur = std::move(next);
    }
  });
}

std::vector<std::string> WrapParagraph(TTF_Font* font, std::string_view para, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return {std::string(para)};
  std::string cur;
  for (const std::string& piece : Pieces(para)) {
    std::string next = cur + piece;
    if (LineWidth(font, TrimEnd(next)) <= width) {
      cur = std::move(next);
      continue;
    }
    if (!cur.empty()) {
      lines.push_back(TrimEnd(cur));
      cur.clear();
    }
    if (LineWidth(font, TrimEnd(piece)) <= width)
      cur = piece;
    else
      BreakLongPiece(font, piece, width, lines, cur);
  }
  lines.push_back(TrimEnd(cur));
  return lines;
}

}  // namespace

TextLayout TextRenderer::Layout(const TextDef& def) {
  TextLayout layout;
  if (def.text.empty()) return layout;
  layout.face = fonts_.ForText(def.text);
  if (!layout.face) return layout;
  OpenFont* f = Open(*layout.face, std::max(1, def.pointSize));
  if (!f) {
    layout.face.reset();
    return layout;
  }
  PrepareShaping(f->font, layout.face->script);

  std::string_view rest = def.text;
  while (true) {
    size_t nl = rest.find('\n');
    std::string_view para = rest.substr(0, nl);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    for (std::string& line : WrapParagraph(f->font, para, def.wrapWidth))
      layout.lines.push_back(std::move(line));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  for (const std::string& line : layout.lines)
    layout.width = std::max(layout.width, LineWidth(f->font, line));
  int skip = int(std::lround(TTF_FontLineSkip(f->font) * std::max(0.0f, def.lineSpacing)));
  layout.height = int(layout.lines.size() - 1) * skip + TTF_FontHeight(f->font);
  return layout;
}

//------------------------------------------------------------------------------------------------
// [SECTION] Drawing
//------------------------------------------------------------------------------------------------

TexturePtr TextRenderer::Render(const TextDef& def) {
  TextLayout layout = Layout(def);
  if (!layout.face || layout.width <= 0 || layout.height <= 0) return nullptr;
  OpenFont* f = Open(*layout.face, std::max(1, def.pointSize));
  PrepareShaping(f->font, layout.face->script);
  if (layout.width > kMaxTextureSide || layout.height > kMaxTextureSide) {
    Log::Errorf("Text: {}x{} pixels of text is larger than a texture may be", layout.width, layout.height);
    return nullptr;
  }
  std::vector<Color32> pixels(size_t(layout.width) * size_t(layout.height), Color32{0, 0, 0, 0});
  Color32 c = ToColor32(def.color);
  int skip = int(std::lround(TTF_FontLineSkip(f->font) * std::max(0.0f, def.lineSpacing)));

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (line.empty()) continue;
    detail::SurfacePtr drawn(TTF_RenderUTF8_Blended(f->font, line.c_str(), SDL_Color{c.r, c.g, c.b, 255}));
    if (!drawn) {
      Log::Errorf("Text: a line could not be drawn: {}", TTF_GetError());
      continue;
    }
    detail::SurfacePtr rgba(SDL_ConvertSurfaceFormat(drawn.get(), detail::kRgbaFormat, 0));
    if (!rgba) continue;
    int x0 = def.align == TextAlign::Left     ? 0
             : def.align == TextAlign::Center ? (layout.width - rgba->w) / 2
                                              : layout.width - rgba->w;
    int y0 = int(i) * skip;
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
      int ty = y0 + y;
      if (ty < 0 || ty >= layout.height) continue;
      const auto* row = reinterpret_cast<const Color32*>(static_cast<const uint8_t*>(rgba->pixels) +
                                                         size_t(y) * rgba->pitch);
      for (int x = 0; x < rgba->w; ++x) {
        int tx = x0 + x;
        if (tx < 0 || tx >= layout.width) continue;
        Color32 src = row[x];
        src.a = uint8_t((int(src.a) * c.a + 127) / 255);
        Color32& dst = pixels[size_t(ty) * size_t(layout.width) + size_t(tx)];
        // Lines may overlap by a few pixels of ascender; keep the stronger coverage.
        if (src.a > dst.a) dst = src;
      }
    }
    SDL_UnlockSurface(rgba.get());
  }
  return Texture::FromPixels(layout.width, layout.height, pixels);
}

}  // namespace fh
