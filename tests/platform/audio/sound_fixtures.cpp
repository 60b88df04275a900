/*
 * Computes test sounds in memory and measures what comes back. WAV files are built field by field,
 * low byte first, by small helpers that append to a byte vector, with the total size filled in at
 * the end. Ogg files come from running the real Vorbis encoder and collecting its pages.
 */
#include "tests/platform/audio/sound_fixtures.h"

#include <vorbis/vorbisenc.h>  // Required for: encoding the Ogg fixtures

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace fh::test {

std::vector<float> Sine(double hz, int rate, int frames, int channels, float amplitude) {
  std::vector<float> out(static_cast<std::size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      // Worked out from the frame index and not summed up step by step, so rounding errors do not
      // grow with length.
      double phase = 2 * std::numbers::pi * hz * f / rate + c * std::numbers::pi / 2;
      out[f * channels + c] = amplitude * static_cast<float>(std::sin(phase));
    }
  }
  return out;
}

// N rising crossings enclose N - 1 periods. Crossings at frames 10, 110 and 210 at 48000 Hz give 2
// * 48000 / 200 = 480 Hz. Using only the first and last spreads timing errors over the whole
// stretch.
double MeasureFrequency(std::span<const float> stereo, int rate, int channel) {
  // -1 means no crossing yet; a real one is never negative.
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t f = 1; f < stereo.size() / 2; ++f) {
    float a = stereo[(f - 1) * 2 + channel], b = stereo[f * 2 + channel];
    if (a < 0 && b >= 0) {
      // With a = -0.1 and b = 0.3 the crossing lies 0.25 frames after frame f - 1. The test above
      // keeps a - b below zero, so the division is defined.
      double t = (f - 1) + a / (a - b);  // interpolated crossing, in frames
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

float Peak(std::span<const float> stereo, int channel) {
  float peak = 0;
  for (std::size_t f = 0; f < stereo.size() / 2; ++f)
    peak = std::max(peak, std::fabs(stereo[f * 2 + channel]));
  return peak;
}

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutBytes(std::vector<std::uint8_t>& b, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t v : bytes) b.push_back(v);  // (insert() trips a false g++ 12 overflow warning)
}
// Reads exactly four bytes, so a three-letter literal also contributes its terminating zero.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  PutBytes(b, std::span(reinterpret_cast<const std::uint8_t*>(tag), 4));
}

}  // namespace

std::vector<std::uint8_t> MakeWav(std::span<const float> samples, int channels, int rate, WavSample format,
                                  bool extensible) {
  // Indexed by the value of WavSample, so the order must match the enum.
  static constexpr int kBits[] = {8, 16, 24, 32, 32, 64};
  int bits = kBits[static_cast<int>(format)];
  bool isFloat = format == WavSample::Float32 || format == WavSample::Float64;
  std::uint16_t code = isFloat ? 3 : 1;
  std::vector<std::uint8_t> data;
  for (float s : samples) {
    double v = std::clamp(static_cast<double>(s), -1.0, 1.0);
    // Full scale is 2^(bits-1), as readers divide by it; +1.0 is clamped to the largest code.
    auto quantise = [v](int bits) {
      double scale = std::ldexp(1.0, bits - 1);
      return static_cast<std::int64_t>(std::min(std::llround(v * scale), static_cast<long long>(scale) - 1));
    };
    switch (format) {
      case WavSample::Pcm8:
        // 8-bit WAV samples are unsigned with silence at 128: -1.0 becomes 0 and +1.0 becomes 127
        // + 128 = 255.
        data.push_back(static_cast<std::uint8_t>(quantise(8) + 128));
        break;
      case WavSample::Pcm16:
        Put16(data, static_cast<std::uint32_t>(quantise(16)));
        break;
      case WavSample::Pcm24: {
        // The conversion to unsigned keeps the two's complement bits, so the low three bytes are
        // right for negative values too: -1.0 is written as 00 00 80.
        auto u = static_cast<std::uint32_t>(quantise(24));
        data.push_back(u & 0xFF);
        data.push_back((u >> 8) & 0xFF);
        data.push_back((u >> 16) & 0xFF);
        break;
      }
      case WavSample::Pcm32:
        Put32(data, static_cast<std::uint32_t>(quantise(32)));
        break;
      case WavSample::Float32: {
        // The float formats store the sample itself, not the clamped v.
        float f = s;
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(data, u);
        break;
      }
      case WavSample::Float64: {
        double d = s;
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        Put32(data, u & 0xFFFFFFFFu);
        Put32(data, u >> 32);
        break;
      }
    }
  }
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  // An unknown chunk before the format, as many editors write, must be skipped. Odd size: padded.
  PutTag(b, "LIST");
  // The size leaves out the pad byte. A reader that moves on by 3 and not 4 lands one byte early
  // and misses the format chunk.
  Put32(b, 3);
  PutTag(b, "abc");  // three bytes and the pad byte
  PutTag(b, "fmt ");
  // The plain fields take 16 bytes; the extensible form adds a 2-byte extension size and the 22
  // bytes it announces.
  Put32(b, extensible ? 40 : 16);
  // 0xFFFE marks the extensible form, whose real format code moves into the sub-format GUID.
  Put16(b, extensible ? 0xFFFE : code);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  if (extensible) {
    Put16(b, 22);    // extension size
    Put16(b, bits);  // valid bits
    Put32(b, 0);     // channel mask
    Put16(b, code);  // sub-format GUID: the format code, then the fixed tail
    static constexpr std::uint8_t kGuidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    PutBytes(b, kGuidTail);
  }
  PutTag(b, "data");
  Put32(b, static_cast<std::uint32_t>(data.size()));
  PutBytes(b, data);
  // The RIFF size counts everything after the tag and the size field itself, hence minus 8.
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);  // little-endian host, as the rest of the engine assumes
  return b;
}

std::vector<std::uint8_t> MakeOgg(std::span<const float> samples, int channels, int rate) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.6f) != 0)
    throw std::runtime_error("vorbis encoder setup");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  std::vector<std::uint8_t> out;
  ogg_page page;
  // A page only points into the stream's own buffers, so its bytes are copied out before the next
  // libogg call.
  auto writePage = [&] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, comment, code;
  // Vorbis requires these three header packets first and in this order. The flush after them ends
  // the page, so audio starts on a fresh one.
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &page) != 0) writePage();

  const std::size_t frames = samples.size() / channels;
  const std::size_t chunk = 1024;
  // The loop has no end condition because the encoder needs one extra pass with n = 0. 2500 frames
  // give passes of 1024, 1024, 452 and 0.
  for (std::size_t at = 0;; at += chunk) {
    std::size_t n = at < frames ? std::min(chunk, frames - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t f = 0; f < n; ++f)
        for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(at + f) * channels + c];
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 marks the end of the stream
    // One write may release no block or several, as the encoder holds samples back to overlap its
    // windows.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) writePage();
      }
    }
    // Leaving only here lets the blocks released by the end mark be written first.
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) writePage();
  // Cleared from the dependent to what it depends on: the block uses the encoder state, which uses
  // vi, so vi goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace fh::test
