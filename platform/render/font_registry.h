// FontRegistry: which installed font file draws a piece of text.
//
// The app's fourteen languages need five families of the Noto fonts: Noto Sans for Latin,
// Cyrillic and Greek; Noto Sans CJK for Chinese, Japanese and Korean (the face for the language
// within the collection file); Noto Sans Thai; Noto Sans Arabic, written right to left. The
// registry looks for those files under its roots (by default /usr/share/fonts, searched through
// once, on first use) and picks by the script a string is written in. When no file covers a
// script, `Find` logs one clear error naming the files it looked for and returns nullopt.
#pragma once

#include <filesystem>
#include <map>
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

struct FontRegistryDef {
  std::vector<std::filesystem::path> roots = {"/usr/share/fonts"};
};

class FontRegistry {
 public:
  explicit FontRegistry(FontRegistryDef def = {});

  /// The face for `script`; nullopt (logged once per script) when none is installed.
  std::optional<FontFace> Find(Script script);
  std::optional<FontFace> ForText(std::string_view utf8) { return Find(DetectScript(utf8)); }

 private:
  void Index();

  FontRegistryDef def_;
  bool indexed_ = false;
  std::map<std::string, std::filesystem::path> files_;  // file name -> first path found
  std::map<Script, std::optional<FontFace>> chosen_;
};

}  // namespace fh
