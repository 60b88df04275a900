// Downloaded pictures: the size a picture from the network may have.
//
// The catalogue's banners, the parents' app icons and the corner advertisement are drawn at a
// few hundred pixels; a server (or whoever sits between) may send anything. A picture wider or
// taller than kMaxDownloadedPictureSide is refused by its header, before a pixel is decoded, so a
// 8192 x 8192 picture costs its compressed bytes and nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/render/texture.h"

namespace Vantor {

/// Pixels a side, enough for a full-screen banner on a large tablet.
inline constexpr int kMaxDownloadedPictureSide = 2048;

/// Decodes downloaded PNG or JPEG bytes; nullptr (logged, naming `source`) when the header is
/// refused (larger than kMaxDownloadedPictureSide, not a picture) or the data does not decode.
fh::TexturePtr DecodeDownloadedPicture(std::span<const std::uint8_t> bytes, std::string_view source);

/// The bytes a decoded picture of that size holds (4 a pixel).
constexpr std::size_t DecodedBytes(int width, int height) {
  return std::size_t(width) * std::size_t(height) * 4;
}

}  // namespace Vantor
