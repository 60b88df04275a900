// JSON text from outside the program: the one way in for scene files, templates, clips,
// controllers, sprite manifests, materials, the build list and the preference store.
//
// The JSON library parses without recursion, but copying, comparing, printing and every reader
// that walks the tree do recurse, so a file nested a few thousand levels deep would overflow the
// stack further on. `Parse` refuses such text before the tree is built: nesting of arrays and
// objects deeper than `kMaxDepth` is an error naming the depth, like any other syntax error.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace fh::JsonText {

/// Deepest nesting of arrays and objects accepted (the shipped data stays under 20).
inline constexpr int kMaxDepth = 100;

/// How deeply arrays and objects nest in `text`, counting no further than `limit + 1`.
/// Strings and, when `comments`, // and /* */ comments are skipped as the parser skips them, so
/// on the part of the text that the parser accepts the two agree.
int NestingDepth(std::string_view text, bool comments, int limit = kMaxDepth);

/// Parses `text` (comments allowed when `comments`). On failure returns nothing and sets `error`
/// to the reason ("not valid JSON: ..." or "nested deeper than 100 levels").
std::optional<nlohmann::json> Parse(std::string_view text, std::string& error, bool comments = true);

/// `j` as a float when it is a number that a float holds, finite; nothing otherwise. JSON has no
/// infinity, but a number like 1e39 overflows a float to one: data must never give one.
std::optional<float> FiniteFloat(const nlohmann::json& j);
/// The same for a double.
std::optional<double> FiniteDouble(const nlohmann::json& j);

}  // namespace fh::JsonText
