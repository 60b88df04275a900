#include "platform/core/json_text.h"

#include <gtest/gtest.h>

namespace fh::test {
namespace {

TEST(JsonText, NestingDepthSkipsStringsAndComments) {
  struct Case {
    const char* text;
    bool comments;
    int depth;
  } cases[] = {
      {R"({"a": [1, {"b": []}]})", true, 4},
      {R"(["[[[", "\"[[", "\\"])", true, 1},  // brackets in strings, escaped quotes
      {"[ // [[[\n [] /* [[[ */ ]", true, 2},
      {"[ /* [[[ never closed", true, 1},
      {"]]]] [[ ]]", true, 2},  // stray closers do not hide later openers
      {"42", true, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonText::NestingDepth(c.text, c.comments), c.depth) << c.text;
  // Without comments a "/" is just a character the parser will refuse.
  EXPECT_EQ(JsonText::NestingDepth("[ // [\n ]", false), 2);
}

TEST(JsonText, ParseRefusesDeepNestingAndNamesSyntaxErrors) {
  std::string error;
  const std::string ok = std::string(JsonText::kMaxDepth, '[') + std::string(JsonText::kMaxDepth, ']');
  EXPECT_TRUE(JsonText::Parse(ok, error));

  const std::string deep = "[" + ok + "]";
  EXPECT_FALSE(JsonText::Parse(deep, error));
  EXPECT_EQ(error, "nested deeper than 100 levels");

  EXPECT_FALSE(JsonText::Parse(std::string(200000, '{'), error));  // stops counting early
  EXPECT_EQ(error, "nested deeper than 100 levels");

  EXPECT_FALSE(JsonText::Parse(R"({"a": 1,})", error));
  EXPECT_TRUE(error.starts_with("not valid JSON: ")) << error;
  EXPECT_TRUE(JsonText::Parse("{\"a\": 1 /* note */}", error));
  EXPECT_FALSE(JsonText::Parse("{\"a\": 1 /* note */}", error, false));
}

}  // namespace
}  // namespace fh::test
