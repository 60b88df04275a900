// Reads the picture size from PNG and JPEG headers without decoding, so that untrusted bytes can
// be refused before the decoder allocates anything.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fh::detail {

enum class PictureFormat { Unknown, Png, Jpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::Unknown;
  int width = 0;
  int height = 0;
  /// Why the header could not be read; empty when it could.
  std::string error;
};

/// The format and size the bytes claim. A PNG's size is its IHDR chunk, a JPEG's the first
/// start-of-frame segment. Truncation, a zero size, an unknown signature, or a size larger than
/// the compressed data that follows could ever produce fills `error`.
PictureHeader ReadPictureHeader(std::span<const uint8_t> bytes);

}  // namespace fh::detail
