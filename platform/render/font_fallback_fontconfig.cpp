// FontRegistry's desktop back end: glyph coverage and the faces for characters the shipped face
// lacks, through fontconfig (the desktop's own font matching, the shipped face's family first).
#include <fontconfig/fontconfig.h>  // Required for: glyph coverage and the desktop's font matching

#include "platform/core/log.h"
#include "platform/render/font_registry.h"

namespace fh {
namespace {

// The family the shipped face of a script belongs to, which fontconfig should prefer.
const char* FamilyFor(Script s) {
  switch (s) {
    case Script::Arabic:
      return "Noto Sans Arabic";
    case Script::Thai:
      return "Noto Sans Thai";
    case Script::Japanese:
      return "Noto Sans CJK JP";
    case Script::Korean:
      return "Noto Sans CJK KR";
    case Script::Chinese:
      return "Noto Sans CJK SC";
    default:
      return "Noto Sans";
  }
}

// A face of a fontconfig match that SDL_ttf can open: a scalable TrueType or CFF file, not a
// variable font's instance (its index carries the instance in the high bits).
std::optional<std::pair<std::string, int>> OpenableFace(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FcBool variable = FcFalse;
  if (FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) return std::nullopt;
  FcChar8* format = nullptr;
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch && format) {
    const std::string f = reinterpret_cast<const char*>(format);
    if (f != "TrueType" && f != "CFF") return std::nullopt;
  }
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  if (index > 0xFFFF) return std::nullopt;
  return std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
}

}  // namespace

bool FontRegistry::Covers(const FontFace& face, char32_t c) {
  auto key = std::make_pair(face.file.string(), face.faceIndex);
  auto it = coverage_.find(key);
  if (it == coverage_.end()) {
    std::shared_ptr<void> set;
    int count = 0;
    if (FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(key.first.c_str()),
                                       unsigned(face.faceIndex), nullptr, &count)) {
      FcCharSet* cs = nullptr;
      if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch && cs) {
        set = std::shared_ptr<void>(
            FcCharSetCopy(cs), [](void* charset) { FcCharSetDestroy(static_cast<FcCharSet*>(charset)); });
      }
      FcPatternDestroy(p);
    }
    it = coverage_.emplace(key, std::move(set)).first;
  }
  return it->second && FcCharSetHasChar(static_cast<FcCharSet*>(it->second.get()), FcChar32(c));
}

std::optional<FontFace> FontRegistry::FallbackFor(char32_t c, Script script, bool shipped) {
  auto key = std::make_pair(script, c);
  auto known = fallbacks_.find(key);
  if (known != fallbacks_.end()) return known->second;
  std::optional<FontFace> face;
  if (def_.useSystemFonts && FcInit()) {
    FcCharSet* want = FcCharSetCreate();
    FcCharSetAddChar(want, FcChar32(c));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, want);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyFor(script)));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; !face && sorted && i < sorted->nfont; ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !has) continue;
      if (!FcCharSetHasChar(has, FcChar32(c))) continue;
      if (auto openable = OpenableFace(sorted->fonts[i]))
        face = FontFace{openable->first, openable->second, script};
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(want);
  }
  // Without a shipped face the script's error has said it all.
  if (!face && shipped)
    Log::Warningf("Text: no installed font draws U+{:04X}; it shows as a box", uint32_t(c));
  fallbacks_[key] = face;
  return face;
}

}  // namespace fh
