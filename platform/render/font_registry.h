// FontRegistry: which installed font file draws a piece of text.
//
// The app's fourteen languages need five families of the Noto fonts, the shipped fonts: Noto Sans
// for Latin, Cyrillic and Greek; Noto Sans CJK for Chinese, Japanese and Korean (the face for the
// language within the collection file); Noto Sans Thai; Noto Sans Arabic, written right to left.
// The registry looks for those files under its roots (by default /usr/share/fonts, in the browser
// /fonts, the faces packed into the page; searched through once, on first use) and picks by the
// script a string is written in. The browser build packs one subset face per CJK language
// (NotoSansCJKjp/kr/sc-Regular.otf, scripts/web-fonts.sh) instead of the collection. When no file covers
// a script, `Find` logs one clear error naming the files it looked for and returns nullopt.
//
// Runs choose by the characters as well: a character the script's shipped face lacks (Noto Sans
// has no U+2212 minus sign, Noto Sans Thai no digits) is drawn with the font that the desktop's
// font matching (fontconfig) picks for it, the shipped face's family preferred; in the browser,
// without fontconfig, with the first bundled face that has it, Noto Sans first (the faces' own
// coverage read through FreeType, web/font_fallback.cpp). The text is cut into runs of one face
// each. Marks and characters that draw nothing (line breaks, joiners,
// direction marks) stay in the run before them. A character no installed font draws stays with the
// shipped face (it shows as a box) and is logged once as a warning naming it (U+XXXX).
// `useSystemFonts = false` keeps to the shipped faces.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

enum class Script { Latin, Cyrillic, Greek, Arabic, Thai, Japanese, Korean, Chinese };

std::string_view ToString(Script s);

/// The script of a string: any Hangul makes it Korean, else any kana Japanese, else any Han
/// ideograph Chinese, else the first Arabic, Thai, Cyrillic or Greek letter decides; Latin
/// otherwise (also for empty text and digits alone).
Script DetectScript(std::string_view utf8);

/// True for scripts written right to left (Arabic).
bool IsRightToLeft(Script s);

/// One face of a font file; `faceIndex` picks it inside a collection (.ttc).
struct FontFace {
  std::filesystem::path file;
  int faceIndex = 0;
  Script script = Script::Latin;
  friend bool operator==(const FontFace&, const FontFace&) = default;
};

/// Bytes [offset, offset + length) of a text drawn with one face.
struct FontRun {
  size_t offset = 0;
  size_t length = 0;
  FontFace face;
};

struct FontRegistryDef {
#ifdef __EMSCRIPTEN__
  std::vector<std::filesystem::path> roots = {"/fonts"};  // packed into the page (web/CMakeLists.txt)
#else
  std::vector<std::filesystem::path> roots = {"/usr/share/fonts"};
#endif
  /// Look beyond the script's shipped face for characters it lacks (see above).
  bool useSystemFonts = true;
};

/// True for characters that draw nothing and so need no glyph (controls, joiners, marks of
/// direction, variation selectors, the byte order mark).
bool DrawsNoGlyph(char32_t c);

class FontRegistry {
 public:
  explicit FontRegistry(FontRegistryDef def = {});

  /// The face for `script`; nullopt (logged once per script) when none is installed.
  std::optional<FontFace> Find(Script script);
  /// The shipped face for the script of `utf8`.
  std::optional<FontFace> ForText(std::string_view utf8) { return Find(DetectScript(utf8)); }
  /// `utf8` cut into runs of one face each, in text order (see the top); empty for empty text and
  /// when no font at all draws it.
  std::vector<FontRun> Runs(std::string_view utf8);
  /// Whether `face` has a glyph for `c` (false for a file that cannot be read).
  bool Covers(const FontFace& face, char32_t c);

 private:
  void Index();
  // `shipped`: the script has a shipped face, which then draws `c` as a box when nothing else can.
  std::optional<FontFace> FallbackFor(char32_t c, Script script, bool shipped);

  FontRegistryDef def_;
  bool indexed_ = false;
  std::map<std::string, std::filesystem::path> files_;  // file name -> first path found
  std::map<Script, std::optional<FontFace>> chosen_;
  // Glyph coverage per face (a fontconfig character set, or in the browser the open face itself,
  // shared by its pointer).
  std::map<std::pair<std::string, int>, std::shared_ptr<void>> coverage_;
  // Faces for characters that the shipped face lacks, by script and character.
  std::map<std::pair<Script, char32_t>, std::optional<FontFace>> fallbacks_;
};

}  // namespace fh
