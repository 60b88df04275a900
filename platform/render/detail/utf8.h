// UTF-8 decoding for text layout: code points with their byte offsets. Invalid bytes decode as
// U+FFFD one byte at a time, so any input can be walked.
#pragma once

#include <cstddef>
#include <string_view>

namespace fh::detail {

struct CodePoint {
  char32_t value = 0;
  size_t offset = 0;  // first byte in the string
  size_t length = 0;  // bytes
};

/// The code point starting at `offset` (which must be < text.size()).
inline CodePoint DecodeUtf8(std::string_view text, size_t offset) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(offset);
  CodePoint bad{0xFFFD, offset, 1};
  size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || offset + len > text.size()) return len == 1 ? CodePoint{b0, offset, 1} : bad;
  if (len == 1) return {b0, offset, 1};
  char32_t v = b0 & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    unsigned char b = byte(offset + i);
    if ((b & 0xC0) != 0x80) return bad;
    v = (v << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return bad;
  return {v, offset, len};
}

/// Calls `f(CodePoint)` for every code point of `text`.
template <class F>
void ForEachCodePoint(std::string_view text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    CodePoint cp = DecodeUtf8(text, i);
    f(cp);
    i += cp.length;
  }
}

}  // namespace fh::detail
