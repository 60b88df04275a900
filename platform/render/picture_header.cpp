// Picture header sniffing for PNG (IHDR) and JPEG (SOFn).

#include "platform/render/detail/picture_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace fh::detail {
namespace {

uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t ReadBe16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

PictureHeader ReadPng(std::span<const uint8_t> b) {
  PictureHeader h{.format = PictureFormat::Png};
  // Signature (8), then the first chunk must be IHDR: length (4) "IHDR" width (4) height (4)
  // bit depth (1) colour type (1).
  if (b.size() < 8 + 8 + 8 + 2) {
    h.error = "PNG header is truncated";
    return h;
  }
  if (ReadBe32(&b[8]) != 13 || std::memcmp(&b[12], "IHDR", 4) != 0) {
    h.error = "PNG does not start with an IHDR chunk";
    return h;
  }
  uint32_t w = ReadBe32(&b[16]);
  uint32_t hgt = ReadBe32(&b[20]);
  // PNG limits sides to 2^31 - 1; anything larger than int cannot be a real picture.
  if (w == 0 || hgt == 0 || w > 0x7FFFFFFFu || hgt > 0x7FFFFFFFu) {
    h.error = "PNG header gives an invalid size";
    return h;
  }
  h.width = int(w);
  h.height = int(hgt);

  // Bits per pixel from bit depth and colour type (grey, -, RGB, palette, grey+alpha, -, RGBA).
  static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  uint8_t depth = b[24], colourType = b[25];
  int channels = colourType < 7 ? kChannels[colourType] : 0;
  if (channels == 0 || depth == 0 || depth > 16) {
    h.error = "PNG header gives an invalid pixel format";
    return h;
  }
  // The decoder allocates the whole picture after reading IHDR. Deflate packs at most 1032 bytes
  // into one, so a header asking for more than the compressed data can hold is a lie.
  uint64_t idat = 0;
  for (size_t at = 8; at + 12 <= b.size();) {
    uint32_t len = ReadBe32(&b[at]);
    if (std::memcmp(&b[at + 4], "IDAT", 4) == 0) idat += std::min<uint64_t>(len, b.size() - (at + 12));
    if (std::memcmp(&b[at + 4], "IEND", 4) == 0) break;
    at += 12 + size_t(std::min<uint64_t>(len, b.size()));
  }
  uint64_t rowBytes = 1 + (uint64_t(w) * uint64_t(channels) * depth + 7) / 8;
  if (uint64_t(hgt) * rowBytes > idat * 1032 + 1024) {
    h.error = "PNG header claims " + std::to_string(w) + "x" + std::to_string(hgt) + " but only " +
              std::to_string(idat) + " bytes of picture data follow";
  }
  return h;
}

bool IsStartOfFrame(uint8_t marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureHeader ReadJpeg(std::span<const uint8_t> b) {
  PictureHeader h{.format = PictureFormat::Jpeg};
  size_t i = 2;  // past SOI
  while (true) {
    // Markers may be preceded by any number of 0xFF fill bytes.
    if (i >= b.size() || b[i] != 0xFF) {
      h.error = i >= b.size() ? "JPEG ends before its frame header" : "JPEG segment marker expected";
      return h;
    }
    while (i < b.size() && b[i] == 0xFF) ++i;
    if (i >= b.size()) {
      h.error = "JPEG ends before its frame header";
      return h;
    }
    uint8_t marker = b[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
    if (marker == 0xD9 || marker == 0xDA) {
      h.error = "JPEG has no frame header before its image data";
      return h;
    }
    if (i + 2 > b.size()) {
      h.error = "JPEG segment is truncated";
      return h;
    }
    uint16_t len = ReadBe16(&b[i]);
    if (len < 2 || i + len > b.size()) {
      h.error = "JPEG segment is truncated";
      return h;
    }
    if (IsStartOfFrame(marker)) {
      // length (2), precision (1), height (2), width (2)
      if (len < 7) {
        h.error = "JPEG frame header is truncated";
        return h;
      }
      h.height = ReadBe16(&b[i + 3]);
      h.width = ReadBe16(&b[i + 5]);
      // A zero height means "defined later by a DNL marker"; refused, as the size must be known.
      if (h.width == 0 || h.height == 0) {
        h.error = "JPEG frame header gives an invalid size";
        return h;
      }
      // Every 8x8 block of the first component costs at least one bit of entropy-coded data, so
      // the bytes after the frame header bound the picture the decoder will allocate.
      uint64_t blocks = uint64_t((h.width + 7) / 8) * uint64_t((h.height + 7) / 8);
      uint64_t rest = b.size() - (i + len);
      if (blocks > rest * 8 + 64)
        h.error = "JPEG header claims " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                  " but only " + std::to_string(rest) + " bytes of picture data follow";
      return h;
    }
    i += len;
  }
}

}  // namespace

PictureHeader ReadPictureHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() >= kPngSignature.size() &&
      std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0)
    return ReadPng(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ReadJpeg(bytes);
  PictureHeader h;
  h.error = bytes.empty() ? "no bytes" : "not a PNG or JPEG picture";
  return h;
}

}  // namespace fh::detail
