// Base64: the standard alphabet with padding and no line breaks, for bytes kept in text stores.
//
//   std::string text = Vantor::Base64::Encode(bytes);
//   std::optional<std::vector<uint8_t>> back = Vantor::Base64::Decode(text);   // nullopt: not Base64
//
// Decode is strict: only the 64 characters and '=' padding at the end, a length that is a multiple
// of four, and no other characters (blanks or line breaks included), since the texts come from a
// store that may be damaged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

struct Base64 {
  static std::string Encode(std::span<const std::uint8_t> bytes);
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace Vantor
