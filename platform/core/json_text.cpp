// Depth-checked JSON parsing.
#include "platform/core/json_text.h"

#include <cmath>   // Required for: std::isfinite, std::fabs
#include <limits>  // Required for: the largest float

namespace fh::JsonText {

int NestingDepth(std::string_view text, bool comments, int limit) {
  int depth = 0;
  int deepest = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '"') {
      // A string: up to the next quote that no backslash escapes.
      for (++i; i < n && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n') ++i;
    } else if (comments && c == '/' && i + 1 < n && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > limit) break;
      }
    } else if (c == ']' || c == '}') {
      // More closers than openers is a syntax error the parser reports; keep counting from 0.
      if (depth > 0) --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> Parse(std::string_view text, std::string& error, bool comments) {
  if (NestingDepth(text, comments) > kMaxDepth) {
    error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, comments);
  } catch (const nlohmann::json::exception& e) {
    error = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
}

std::optional<double> FiniteDouble(const nlohmann::json& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<float> FiniteFloat(const nlohmann::json& j) {
  const std::optional<double> d = FiniteDouble(j);
  if (!d || std::fabs(*d) > double(std::numeric_limits<float>::max())) return std::nullopt;
  return float(*d);
}

}  // namespace fh::JsonText
