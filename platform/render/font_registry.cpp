// FontRegistry: finding the Noto files and choosing one by script.

#include "platform/render/font_registry.h"

#include <SDL2/SDL_ttf.h>  // Required for: TTF_FontFaceFamilyName, to pick a face of a collection
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>  // Required for: glyph coverage and the desktop's font matching

#include "platform/core/log.h"
#include "platform/render/detail/utf8.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// Chooses font faces for text and cuts the text into runs of one face each. Runs takes one script
// for the whole string, has Find pick that script's shipped face by file name, and tests each
// character with Covers; characters the face lacks go to FallbackFor, which asks fontconfig. The
// file index, chosen faces, coverage sets and fallbacks are kept in the registry, failures
// included, so a font installed later is not noticed by an existing registry. The lookups write to
// those maps without a lock, so one registry must not be used from two threads at once.
bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsHangul(char32_t c) { return In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xAC00, 0xD7AF); }
bool IsKana(char32_t c) { return In(c, 0x3040, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F); }
// The last range holds CJK punctuation, so a string with only U+3002 (the ideographic full stop)
// already counts as Han.
bool IsHan(char32_t c) {
  return In(c, 0x4E00, 0x9FFF) || In(c, 0x3400, 0x4DBF) || In(c, 0xF900, 0xFAFF) || In(c, 0x20000, 0x3134F) ||
         In(c, 0x3000, 0x303F);
}
bool IsArabic(char32_t c) {
  return In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
         In(c, 0xFE70, 0xFEFF);
}
bool IsThai(char32_t c) { return In(c, 0x0E00, 0x0E7F); }
bool IsCyrillic(char32_t c) { return In(c, 0x0400, 0x052F); }
bool IsGreek(char32_t c) { return In(c, 0x0370, 0x03FF) || In(c, 0x1F00, 0x1FFF); }

// Candidate file names per script, best first, and for collections the family name's ending
// that marks the face for the language.
struct Wanted {
  std::vector<std::string> files;
  // Empty when the script's files are single fonts; FaceIndexFor then answers 0 without opening
  // anything.
  std::string faceSuffix;
};

Wanted WantedFor(Script s) {
  switch (s) {
    case Script::Arabic:
      return {{"NotoSansArabic-Regular.ttf", "NotoSansArabicUI-Regular.ttf", "NotoNaskhArabic-Regular.ttf"},
              ""};
    case Script::Thai:
      return {{"NotoSansThai-Regular.ttf", "NotoSansThaiUI-Regular.ttf", "NotoSerifThai-Regular.ttf"}, ""};
    case Script::Japanese:
      return {{"NotoSansCJK-Regular.ttc", "NotoSansCJKjp-Regular.otf"}, "JP"};
    case Script::Korean:
      return {{"NotoSansCJK-Regular.ttc", "NotoSansCJKkr-Regular.otf"}, "KR"};
    case Script::Chinese:
      return {{"NotoSansCJK-Regular.ttc", "NotoSansCJKsc-Regular.otf"}, "SC"};
    default:
      return {{"NotoSans-Regular.ttf", "NotoSans-Regular.otf"}, ""};
  }
}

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
  // A pattern that names no format is let through; only a format known to be something else is
  // refused.
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch && format) {
    const std::string f = reinterpret_cast<const char*>(format);
    if (f != "TrueType" && f != "CFF") return std::nullopt;
  }
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  // A named instance may not be flagged as variable, so the index is checked too: 2 passes as the
  // third face, while 0x10002 (instance 1 of that face) is refused.
  if (index > 0xFFFF) return std::nullopt;
  // The path is copied because `file` points into the pattern, which FallbackFor frees with its
  // font set.
  return std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
}

// The face of a collection whose family name ends with `suffix` ("Noto Sans CJK KR"); 0 when
// the file is no collection or no face matches.
int FaceIndexFor(const fs::path& file, const std::string& suffix) {
  if (suffix.empty()) return 0;
  if (TTF_Init() != 0) return 0;
  int found = 0;
  // This first open only serves to count the faces. If it fails the count is 0, the loop is
  // skipped and the answer is face 0.
  TTF_Font* first = TTF_OpenFontIndex(file.string().c_str(), 12, 0);
  long faces = first ? TTF_FontFaces(first) : 0;
  if (first) TTF_CloseFont(first);
  for (long i = 0; i < faces; ++i) {
    TTF_Font* f = TTF_OpenFontIndex(file.string().c_str(), 12, i);
    if (!f) continue;
    const char* family = TTF_FontFaceFamilyName(f);
    // Copied before the font is closed, since the family name belongs to the font.
    std::string name = family ? family : "";
    TTF_CloseFont(f);
    // The proportional face, not the "Mono" one of the same language.
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        name.find("Mono") == std::string::npos) {
      found = int(i);
      break;
    }
  }
  // Balances the TTF_Init above; SDL_ttf counts these calls, so other users of the library stay
  // initialised.
  TTF_Quit();
  return found;
}

}  // namespace

std::string_view ToString(Script s) {
  switch (s) {
    case Script::Latin:
      return "Latin";
    case Script::Cyrillic:
      return "Cyrillic";
    case Script::Greek:
      return "Greek";
    case Script::Arabic:
      return "Arabic";
    case Script::Thai:
      return "Thai";
    case Script::Japanese:
      return "Japanese";
    case Script::Korean:
      return "Korean";
    case Script::Chinese:
      return "Chinese";
  }
  return "Latin";
}

// Scans the whole string, because one Hangul, kana or Han character outranks any earlier letter of
// another script. Latin letters and digits never set `first`, so "OK Привет" is Cyrillic.
Script DetectScript(std::string_view utf8) {
  bool hangul = false, kana = false, han = false;
  std::optional<Script> first;
  detail::ForEachCodePoint(utf8, [&](detail::CodePoint cp) {
    char32_t c = cp.value;
    hangul |= IsHangul(c);
    kana |= IsKana(c);
    han |= IsHan(c);
    // Must come after the three flags: once `first` is set, later characters still have to be able
    // to raise them.
    if (first) return;
    if (IsArabic(c))
      first = Script::Arabic;
    else if (IsThai(c))
      first = Script::Thai;
    else if (IsCyrillic(c))
      first = Script::Cyrillic;
    else if (IsGreek(c))
      first = Script::Greek;
  });
  if (hangul) return Script::Korean;
  // Kana is tested before Han because Japanese mixes both: "日本の" sets both flags and must come out
  // Japanese.
  if (kana) return Script::Japanese;
  if (han) return Script::Chinese;
  return first.value_or(Script::Latin);
}

bool IsRightToLeft(Script s) { return s == Script::Arabic; }

bool DrawsNoGlyph(char32_t c) {
  return c < 0x20 || In(c, 0x7F, 0x9F) || In(c, 0x200B, 0x200F) || In(c, 0x2028, 0x202E) ||
         In(c, 0x2060, 0x2064) || In(c, 0xFE00, 0xFE0F) || c == 0xFEFF || In(c, 0xE0100, 0xE01EF);
}

FontRegistry::FontRegistry(FontRegistryDef def) : def_(std::move(def)) {}

void FontRegistry::Index() {
  // Set before the walk, so roots that are missing or hold no fonts are not searched again.
  indexed_ = true;
  for (const fs::path& root : def_.roots) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    // The increment overwrites `ec`, so a failed type check skips just that entry, while a failed
    // increment ends this root and the next one is tried.
    for (; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // The first path found for a name stays, so earlier roots take precedence over later ones.
      files_.try_emplace(it->path().filename().string(), it->path());
    }
  }
}

std::optional<FontFace> FontRegistry::Find(Script script) {
  auto known = chosen_.find(script);
  // A stored nullopt also returns here, which keeps the error below to one per script.
  if (known != chosen_.end()) return known->second;
  if (!indexed_) Index();

  Wanted wanted = WantedFor(script);
  std::optional<FontFace> face;
  for (const std::string& name : wanted.files) {
    auto it = files_.find(name);
    if (it == files_.end()) continue;
    bool collection = it->second.extension() == ".ttc";
    face = FontFace{it->second, collection ? FaceIndexFor(it->second, wanted.faceSuffix) : 0, script};
    break;
  }
  if (!face) {
    std::string roots, names;
    for (const fs::path& r : def_.roots) roots += (roots.empty() ? "" : ", ") + r.string();
    for (const std::string& n : wanted.files) names += (names.empty() ? "" : ", ") + n;
    Log::Errorf("Text: no font for {} text: none of {} found under {}", ToString(script), names,
                roots.empty() ? "(no folders)" : roots);
  }
  chosen_[script] = face;
  return face;
}

bool FontRegistry::Covers(const FontFace& face, char32_t c) {
  // The index is part of the key because the faces of one collection share a path.
  auto key = std::make_pair(face.file.string(), face.faceIndex);
  auto it = coverage_.find(key);
  if (it == coverage_.end()) {
    std::shared_ptr<void> set;
    int count = 0;
    if (FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(key.first.c_str()),
                                       unsigned(face.faceIndex), nullptr, &count)) {
      FcCharSet* cs = nullptr;
      if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch && cs) {
        // The character set belongs to the pattern destroyed just below, so the cache takes a
        // reference of its own, released by the deleter.
        set = std::shared_ptr<void>(
            FcCharSetCopy(cs), [](void* charset) { FcCharSetDestroy(static_cast<FcCharSet*>(charset)); });
      }
      FcPatternDestroy(p);
    }
    // A null set is stored for a file that could not be read; it then covers nothing and is not
    // queried again.
    it = coverage_.emplace(key, std::move(set)).first;
  }
  return it->second && FcCharSetHasChar(static_cast<FcCharSet*>(it->second.get()), FcChar32(c));
}

std::vector<FontRun> FontRegistry::Runs(std::string_view utf8) {
  const Script script = DetectScript(utf8);
  const std::optional<FontFace> shipped = Find(script);
  std::vector<FontRun> runs;
  detail::ForEachCodePoint(utf8, [&](detail::CodePoint cp) {
    const char32_t c = cp.value;
    const FontFace* face = nullptr;
    // Declared outside the branches because `face` may point at it until the run is stored.
    std::optional<FontFace> fallback;
    // Marks and invisible characters belong to the character before them.
    const bool attached = DrawsNoGlyph(c) || In(c, 0x0300, 0x036F) || In(c, 0x1AB0, 0x1AFF) ||
                          In(c, 0x20D0, 0x20FF) || In(c, 0xFE20, 0xFE2F);
    if (attached && !runs.empty())
      face = &runs.back().face;
    else if (shipped && (attached || Covers(*shipped, c)))
      face = &*shipped;
    else if ((fallback = FallbackFor(c, script, shipped.has_value())))
      face = &*fallback;
    else if (shipped)
      face = &*shipped;  // drawn as a box; FallbackFor said so
    else if (!runs.empty())
      face = &runs.back().face;
    else
      return;
    // Runs merge only when the bytes also adjoin. If "a−b" needs a fallback for U+2212 (three
    // bytes), the runs are {0, 1}, {1, 3} and {4, 1}.
    if (!runs.empty() && runs.back().face == *face && runs.back().offset + runs.back().length == cp.offset) {
      runs.back().length += cp.length;
    } else {
      runs.push_back({cp.offset, cp.length, *face});
    }
  });
  return runs;
}

std::optional<FontFace> FontRegistry::FallbackFor(char32_t c, Script script, bool shipped) {
  // The script is in the key because it sets the preferred family, so one character may get
  // different faces in different scripts.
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
    // Both substitutions must precede the sort: they apply the user's configuration and fill in
    // the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. A trimmed list drops fonts that add no new characters, and could
    // lose the one usable font when an earlier font with the same character is refused by
    // OpenableFace.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; !face && sorted && i < sorted->nfont; ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !has) continue;
      // The sort orders fonts by closeness and does not filter them, so a font near the top may
      // still lack the character.
      if (!FcCharSetHasChar(has, FcChar32(c))) continue;
      if (auto openable = OpenableFace(sorted->fonts[i]))
        face = FontFace{openable->first, openable->second, script};
    }
    // `face` holds copies by now, so the patterns it came from can go.
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(want);
  }
  // Without a shipped face the script's error has said it all.
  if (!face && shipped)
    Log::Warningf("Text: no installed font draws U+{:04X}; it shows as a box", uint32_t(c));
  // Failures are stored too, so the warning appears once per script and character and fontconfig
  // is not searched again.
  fallbacks_[key] = face;
  return face;
}

}  // namespace fh
