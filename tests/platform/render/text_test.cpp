#include "platform/render/text.h"

#include <gtest/gtest.h>

#include "platform/render/text_fit.h"
#include "tests/platform/render/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

int InkedPixels(const Texture& t) {
  int n = 0;
  for (Color32 c : t.Pixels()) n += c.a > 0;
  return n;
}

// The leftmost and rightmost inked columns of rows [y0, y1).
std::pair<int, int> InkColumns(const Texture& t, int y0, int y1) {
  // Starts beyond both ends, so rows without ink return {Width, -1}, an inverted range.
  int lo = t.Width(), hi = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < t.Width(); ++x)
      if (t.GetPixel(x, y).a > 0) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

class Text : public ::testing::Test {
 protected:
  // Declared before text because members are built in declaration order and text is constructed
  // from this registry.
  FontRegistry fonts;
  TextRenderer text{fonts};
};

TEST_F(Text, EveryLanguageScriptDrawsWithItsFont) {
  struct Case {
    const char* language;
    const char* sample;
    Script script;
    const char* fontFile;
  } cases[] = {
      {"English", "Feed the folk", Script::Latin, "NotoSans-Regular"},
      {"Russian", "Покорми лесного жителя", Script::Cyrillic, "NotoSans-Regular"},
      {"Japanese", "もりのなかまにごはん", Script::Japanese, "NotoSansCJK"},
      {"Korean", "숲속 친구에게 먹이를", Script::Korean, "NotoSansCJK"},
      {"Chinese", "给森林朋友喂食", Script::Chinese, "NotoSansCJK"},
      {"Thai", "ให้อาหารเพื่อนในป่า", Script::Thai, "NotoSansThai"},
      {"Arabic", "أطعم صديق الغابة", Script::Arabic, "NotoSansArabic"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectScript(c.sample), c.script) << c.language;
    TextLayout layout = text.Layout({.text = c.sample, .pointSize = 28});
    ASSERT_TRUE(layout.face) << c.language;
    EXPECT_NE(layout.face->file.filename().string().find(c.fontFile), std::string::npos)
        << c.language << ": " << layout.face->file;
    EXPECT_GT(layout.width, 0) << c.language;
    EXPECT_GT(layout.height, 0) << c.language;

    TexturePtr t = text.Render({.text = c.sample, .pointSize = 28, .color = Color::Red()});
    ASSERT_TRUE(t) << c.language;
    EXPECT_EQ(t->Width(), layout.width) << c.language;
    EXPECT_EQ(t->Height(), layout.height) << c.language;
    // A blank texture of the right size would pass the checks so far, so ink is counted as well.
    EXPECT_GT(InkedPixels(*t), 50) << c.language;
    // Ink is in the asked colour.
    for (Color32 px : t->Pixels()) {
      // Clear pixels have no ink to compare. For the rest alpha is set aside, so a half-covered
      // edge must hold (255, 0, 0) with a lower alpha, not a darkened red.
      if (px.a == 0) continue;
      ASSERT_EQ((Color32{px.r, px.g, px.b, 255}), (Color32{255, 0, 0, 255})) << c.language;
    }
  }
  EXPECT_TRUE(IsRightToLeft(Script::Arabic));
  EXPECT_FALSE(IsRightToLeft(Script::Thai));
}

TEST_F(Text, CollectionFacesFollowTheLanguage) {
  // One collection file holds the Japanese, Korean and Chinese faces; each language gets its own.
  std::optional<FontFace> ja = fonts.Find(Script::Japanese), ko = fonts.Find(Script::Korean),
                          zh = fonts.Find(Script::Chinese);
  ASSERT_TRUE(ja && ko && zh);
  EXPECT_EQ(ja->file, ko->file);
  EXPECT_NE(ja->faceIndex, ko->faceIndex);
  EXPECT_NE(ko->faceIndex, zh->faceIndex);
  // Needed as well, because ja != ko and ko != zh would still allow ja == zh.
  EXPECT_NE(ja->faceIndex, zh->faceIndex);
  // Han characters with kana are Japanese, with Hangul Korean.
  EXPECT_EQ(DetectScript("日本のもり"), Script::Japanese);
  // Han characters are shared by the three languages, so the Hangul beside this one decides.
  EXPECT_EQ(DetectScript("森 숲"), Script::Korean);
  EXPECT_EQ(DetectScript("123 !"), Script::Latin);
  // 0xFF and 0xFE never occur in UTF-8 and 0xC3 lacks its second byte; such bytes must not upset
  // the detection.
  EXPECT_EQ(DetectScript("\xFF\xFE bad bytes \xC3"), Script::Latin);
}

TEST_F(Text, WrapsToTheWidthAtSpacesAndBetweenCharacters) {
  struct Case {
    const char* sample;
    int width;
  } cases[] = {
      {"The little folk of the forest are hungry again today", 200},
      {"给森林里的朋友们喂一些好吃的食物吧", 120},
      {"ให้อาหารเพื่อนในป่าวันนี้อีกครั้งนะ", 90},
      {"Supercalifragilisticexpialidocious", 80},  // one word wider than the width
  };
  for (const Case& c : cases) {
    TextLayout one = text.Layout({.text = c.sample, .pointSize = 20});
    TextLayout wrapped = text.Layout({.text = c.sample, .pointSize = 20, .wrapWidth = c.width});
    // A text that already fits would not exercise wrapping.
    EXPECT_GT(one.width, c.width) << c.sample;
    EXPECT_GE(wrapped.lines.size(), 2u) << c.sample;
    EXPECT_LE(wrapped.width, c.width) << c.sample;
    EXPECT_GT(wrapped.height, one.height) << c.sample;
    std::string joined, original(c.sample);
    for (const std::string& line : wrapped.lines) joined += line;
    // A break may drop the space it falls on, so spaces are left out of the comparison. In UTF-8
    // the byte 0x20 is always a space, so no other character is damaged.
    std::erase(original, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, original) << "no text lost or repeated";
  }
  // A line break in the text always starts a new line.
  EXPECT_EQ(text.Layout({.text = "one\ntwo\n\nfour"}).lines,
            (std::vector<std::string>{"one", "two", "", "four"}));
}

// A label fitted to a button's face: it keeps its size when it fits, wraps where there is room
// for two lines, and shrinks (never below the smallest size) where there is not.
TEST_F(Text, FittedTextStaysInsideItsBoxInEveryScript) {
  struct Case {
    const char* sample;
    int width, height;
  } cases[] = {
      {"Privacy", 240, 40},                      // fits as it is
      {"Политика конфиденциальности", 240, 60},  // two words: two lines, or smaller
      {"Datenschutzerklärung", 160, 30},         // one long word: smaller
      {"プライバシーポリシー", 120, 30},         // no spaces
      {"นโยบายความเป็นส่วนตัว", 120, 30},
  };
  for (const Case& c : cases) {
    const FittedText fit = FitText(text, {.text = c.sample, .pointSize = 24}, c.width, c.height, 8);
    const TextLayout l =
        text.Layout({.text = c.sample, .pointSize = fit.pointSize, .wrapWidth = fit.wrapWidth});
    EXPECT_LE(l.width, c.width) << c.sample;
    EXPECT_LE(l.height, c.height) << c.sample;
    EXPECT_GE(fit.pointSize, 8) << c.sample;
  }
  EXPECT_EQ(FitText(text, {.text = "Privacy", .pointSize = 24}, 240, 40, 8).pointSize, 24);
  EXPECT_EQ(FitText(text, {.text = "Privacy", .pointSize = 24}, 0, 0, 8).wrapWidth, 0)
      << "no box, no fitting";
}

TEST_F(Text, AlignmentPlacesShorterLinesInsideTheWidest) {
  const char* sample = "a much longer first line\nshort";
  TextLayout layout = text.Layout({.text = sample, .pointSize = 20});
  ASSERT_EQ(layout.lines.size(), 2u);
  int top = layout.height / 2;  // second line lies in the lower half
  struct Case {
    TextAlign align;
    bool nearLeft, nearRight;
  } cases[] = {
      {TextAlign::Left, true, false}, {TextAlign::Center, false, false}, {TextAlign::Right, false, true}};
  for (const Case& c : cases) {
    TexturePtr t = text.Render({.text = sample, .pointSize = 20, .align = c.align});
    ASSERT_TRUE(t);
    // Starts two rows below the middle to keep the first line's ink out of the measurement.
    auto [lo, hi] = InkColumns(*t, top + 2, t->Height());
    // Left-aligned ink must start in the first five columns, right-aligned ink must end in the
    // last four, and centred ink does neither.
    EXPECT_EQ(lo < 5, c.nearLeft) << int(c.align) << " " << lo;
    EXPECT_EQ(hi > t->Width() - 5, c.nearRight) << int(c.align) << " " << hi;
  }
}

TEST(TextFonts, ACharacterTheShippedFaceLacksIsDrawnWithAFontThatHasIt) {
  // Noto Sans has digits but no minus sign (U+2212), Noto Sans Thai no digits; the desktop's
  // fonts have both.
  FontRegistry fonts;
  TextRenderer text(fonts);
  struct Case {
    const char* text;
    std::vector<std::string> runs;  // the text of each run
    const char* shipped;            // the file of the script's face, which draws the other runs
  } cases[] = {
      {"3 + 2 = ?", {"3 + 2 = ?"}, "NotoSans-Regular.ttf"},
      {"3 \u2212 2 = ?", {"3 ", "\u2212", " 2 = ?"}, "NotoSans-Regular.ttf"},
      {"\u0E2D\u0E32\u0E22\u0E38 18 \u0E1B\u0E35",
       {"\u0E2D\u0E32\u0E22\u0E38 ", "18", " \u0E1B\u0E35"},
       "NotoSansThai-Regular.ttf"},
  };
  for (const Case& c : cases) {
    const std::string_view all = c.text;
    std::vector<FontRun> runs = fonts.Runs(all);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      // Offsets and lengths count bytes. U+2212 takes three, so the second case splits into "3 "
      // at 0 with length 2, the minus at 2 with length 3, and the rest at 5 with length 6.
      EXPECT_EQ(all.substr(runs[i].offset, runs[i].length), c.runs[i]) << c.text;
      // The runs in the table alternate, starting with the shipped face: even ones use it, odd
      // ones must use another file.
      EXPECT_EQ(runs[i].face.file.filename() == c.shipped, i % 2 == 0) << c.text << " run " << i;
    }
    TextLayout layout = text.Layout({.text = all});
    EXPECT_EQ(layout.missing, U"") << c.text;
    EXPECT_EQ(layout.face->file.filename(), c.shipped);
    // Every run is drawn: the sum is as wide as its pieces together.
    int pieces = 0;
    // A piece measured alone may get a different face: "18" by itself counts as Latin, but inside
    // the Thai text it is a fallback run. Hence the 4 pixels of slack.
    for (const std::string& r : c.runs) pieces += text.Layout({.text = r}).width;
    EXPECT_NEAR(layout.width, pieces, 4) << c.text;
  }

  // Kept to the shipped faces, the box is drawn, and said once.
  FontRegistry shippedOnly({.useSystemFonts = false});
  TextRenderer boxed(shippedOnly);
  test::LogCapture log;
  EXPECT_EQ(boxed.Layout({.text = "3 \u2212 2"}).missing, U"\u2212");
  // A different text with the same missing character. The count below covers both calls, so the
  // report is per character, not per text.
  boxed.Layout({.text = "5 \u2212 1"});
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("U+2212"), std::string::npos) << log.Lines()[0];
}

TEST(TextFonts, NoFontForAScriptIsAClearErrorAndDrawsNothing) {
  test::TempDir empty;
  FontRegistry fonts({.roots = {empty.path()}, .useSystemFonts = false});
  TextRenderer text(fonts);
  test::LogCapture log;
  EXPECT_FALSE(text.Render({.text = "สวัสดี"}));
  EXPECT_FALSE(text.Layout({.text = "สวัสดี"}).face);
  // Render and Layout both failed for Thai, yet only the first failure is logged.
  ASSERT_EQ(log.Lines().size(), 1u) << "logged once per script";
  EXPECT_NE(log.Lines()[0].find("Thai"), std::string::npos);
  EXPECT_NE(log.Lines()[0].find("NotoSansThai-Regular.ttf"), std::string::npos);
  EXPECT_NE(log.Lines()[0].find(empty.path().string()), std::string::npos);

  // Fonts are present from here on, so the null picture below comes from the empty text and not
  // from a missing face.
  FontRegistry installed;
  TextRenderer real(installed);
  TextLayout none = real.Layout({.text = ""});
  EXPECT_EQ(none.width, 0);
  EXPECT_FALSE(real.Render({.text = ""}));
}

}  // namespace
}  // namespace fh
