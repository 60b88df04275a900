// WAV reader: walks the RIFF chunks of a whole file in memory, takes "fmt " and "data", skips the
// rest, and converts the samples to floats. Every size read from the file is checked against the
// bytes actually present before it is used.
#include <fmt/format.h>  // Required for: fmt::format of error texts

#include <cstring>

#include "platform/audio/audio_clip_loader.h"  // Required for: kMaxClipSeconds
#include "platform/audio/detail/clip_decoders.h"

namespace fh::detail {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  long frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

bool ReadFormat(std::span<const std::uint8_t> chunk, WavFormat& f, std::string& error) {
  if (chunk.size() < 16) {
    error = "format chunk is too short";
    return false;
  }
  const std::uint8_t* p = chunk.data();
  f.tag = U16(p);
  f.channels = U16(p + 2);
  f.frequency = static_cast<long>(U32(p + 4));
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.tag == kFormatExtensible) {
    // The real format code is the first two bytes of the sub-format GUID.
    if (chunk.size() < 40) {
      error = "extensible format chunk is too short";
      return false;
    }
    f.tag = U16(p + 24);
  }
  if (!CheckDecodedFormat(f.channels, f.frequency, error)) return false;
  bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  bool flt = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
  if (!pcm && !flt) {
    error = fmt::format("unsupported sample format {} with {} bits", f.tag, f.bits);
    return false;
  }
  if (f.blockAlign != f.channels * f.bits / 8) {
    error =
        fmt::format("block size {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits);
    return false;
  }
  return true;
}

float ReadSample(const std::uint8_t* p, const WavFormat& f) {
  if (f.tag == kFormatFloat) {
    if (f.bits == 32) {
      std::uint32_t u = U32(p);
      float v;
      std::memcpy(&v, &u, sizeof v);
      return v;
    }
    std::uint64_t u = U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return static_cast<float>(v);
  }
  switch (f.bits) {
    case 8:
      return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 16:
      return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // Place the three bytes at the top of a 32-bit word, then shift back to sign-extend.
      std::int32_t s = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) |
                                                 (static_cast<std::uint32_t>(p[1]) << 16) |
                                                 (static_cast<std::uint32_t>(p[2]) << 24)) >>
                       8;
      return float(s) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
  }
}

}  // namespace

bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error) {
  WavFormat format;
  bool haveFormat = false;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::size_t at = 12;  // after "RIFF", the RIFF size and "WAVE"
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* header = bytes.data() + at;
    std::uint32_t size = U32(header + 4);
    at += 8;
    if (size > bytes.size() - at) {
      error = fmt::format("chunk '{}' of {} bytes runs past the end of the file",
                          std::string(reinterpret_cast<const char*>(header), 4), size);
      return false;
    }
    std::span<const std::uint8_t> body = bytes.subspan(at, size);
    if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
      if (!ReadFormat(body, format, error)) return false;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0 && !haveData) {
      data = body;
      haveData = true;
    }
    at += size + (size & 1u);  // chunks are padded to an even size
  }
  if (!haveFormat) {
    error = "no format chunk";
    return false;
  }
  if (!haveData) {
    error = "no data chunk";
    return false;
  }
  std::size_t frames = data.size() / format.blockAlign;
  if (frames > MaxClipFrames(static_cast<int>(format.frequency))) {
    error = fmt::format("{:.1f} s is longer than the {:.0f} s allowed",
                        static_cast<double>(frames) / static_cast<double>(format.frequency), kMaxClipSeconds);
    return false;
  }
  int bytesPerSample = format.bits / 8;
  out.channels = format.channels;
  out.frequency = static_cast<int>(format.frequency);
  out.samples.resize(frames * format.channels);
  const std::uint8_t* p = data.data();
  for (float& s : out.samples) {
    s = ReadSample(p, format);
    p += bytesPerSample;
  }
  return true;
}

}  // namespace fh::detail
