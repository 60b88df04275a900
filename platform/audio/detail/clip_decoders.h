// Internal: the format readers behind LoadAudioClip. Each returns true and fills `out`, or false and
// sets `error` to the reason, which the caller logs with the source's name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fh::detail {

struct DecodedAudio {
  std::vector<float> samples;  // interleaved
  int channels = 0;
  int frequency = 0;
};

bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);

/// Shared checks of a stream's format; sets `error` and returns false when refused.
bool CheckDecodedFormat(int channels, long frequency, std::string& error);
/// The most frames a file may hold at `frequency`.
std::uint64_t MaxClipFrames(int frequency);

}  // namespace fh::detail
