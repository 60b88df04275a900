// Every shipped text draws with real glyphs: no string of any language may come out as boxes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "localization/localization.h"
#include "platform/render/font_registry.h"
#include "platform/render/text.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

std::string Names(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) out += fmt::format(" U+{:04X}", uint32_t(c));
  return out;
}

TEST(GlyphCoverage, EveryLocalizedStringOfEveryLanguageHasAGlyphForEachCharacter) {
  Harness h;
  // The fonts as the app's labels and text meshes choose them.
  FontRegistry fonts;
  TextRenderer text(fonts);
  for (const LanguageInfo& language : kLanguages) {
    const StringTable table = Localization::Load(std::string(language.name));
    ASSERT_FALSE(table.Empty()) << language.name;
    for (const auto& [key, value] : table.Entries()) {
      const TextLayout layout = text.Layout({.text = value, .pointSize = 24});
      if (value.empty()) continue;
      ASSERT_TRUE(layout.face) << language.name << " " << key;
      EXPECT_EQ(layout.missing, U"") << language.name << " \"" << key << "\" lacks" << Names(layout.missing)
                                     << " in " << layout.face->file.string();
    }
  }
}

}  // namespace
}  // namespace fh::test
