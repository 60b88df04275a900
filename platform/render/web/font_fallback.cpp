// FontRegistry's browser back end: glyph coverage read from the faces themselves (SDL_ttf's
// FreeType), and for characters the shipped face lacks the first bundled face that has them.
//
// The page has no fonts of its own to offer and no fontconfig: the faces are the ones packaged
// with the app under the registry's roots. A character is looked for in the shipped faces of the
// other scripts first (Noto Sans before the rest, so that a minus sign in Thai text comes from
// the Latin face, as on the desktop), then in every other bundled file, in name order.
#include <SDL2/SDL_ttf.h>  // Required for: TTF_GlyphIsProvided32, a face's own coverage

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/font_registry.h"

namespace fh {

namespace {

// The shipped faces, in the order fallbacks are tried.
constexpr const char* kPreferred[] = {
    "NotoSans-Regular.ttf",      "NotoSans-Regular.otf",      "NotoSansArabic-Regular.ttf",
    "NotoSansThai-Regular.ttf",  "NotoSansCJKjp-Regular.otf", "NotoSansCJKsc-Regular.otf",
    "NotoSansCJKkr-Regular.otf", "NotoSansCJK-Regular.ttc",
};

bool IsFontFile(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The faces kept open for coverage need FreeType after others' TTF_Quit: one reference of the
// library's own count is held for the whole run.
bool HoldFontLibrary() {
  static const bool held = TTF_Init() == 0;
  return held;
}

}  // namespace

bool FontRegistry::Covers(const FontFace& face, char32_t c) {
  auto key = std::make_pair(face.file.string(), face.faceIndex);
  auto it = coverage_.find(key);
  if (it == coverage_.end()) {
    std::shared_ptr<void> font;
    if (HoldFontLibrary()) {
      // The size does not matter for coverage; the face stays open for the registry's life.
      if (TTF_Font* f = TTF_OpenFontIndex(key.first.c_str(), 12, face.faceIndex)) {
        font = std::shared_ptr<void>(f, [](void* p) { TTF_CloseFont(static_cast<TTF_Font*>(p)); });
      }
    }
    it = coverage_.emplace(key, std::move(font)).first;
  }
  return it->second &&
         TTF_GlyphIsProvided32(static_cast<TTF_Font*>(it->second.get()), static_cast<Uint32>(c));
}

std::optional<FontFace> FontRegistry::FallbackFor(char32_t c, Script script, bool shipped) {
  auto key = std::make_pair(script, c);
  auto known = fallbacks_.find(key);
  if (known != fallbacks_.end()) return known->second;
  if (!indexed_) Index();
  std::vector<std::filesystem::path> candidates;
  for (const char* name : kPreferred) {
    if (auto f = files_.find(name); f != files_.end()) candidates.push_back(f->second);
  }
  for (const auto& [name, file] : files_) {
    if (IsFontFile(file) && std::find(candidates.begin(), candidates.end(), file) == candidates.end())
      candidates.push_back(file);
  }
  std::optional<FontFace> face;
  if (def_.useSystemFonts) {
    for (const std::filesystem::path& file : candidates) {
      const FontFace candidate{file, 0, script};
      if (Covers(candidate, c)) {
        face = candidate;
        break;
      }
    }
  }
  // Without a shipped face the script's error has said it all.
  if (!face && shipped) Log::Warningf("Text: no bundled font draws U+{:04X}; it shows as a box", uint32_t(c));
  fallbacks_[key] = face;
  return face;
}

}  // namespace fh
