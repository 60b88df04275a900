// Loading clips from WAV and Ogg Vorbis files.
//
// The format is recognised by its first bytes ("RIFF....WAVE" or "OggS"), not by the file name.
// WAV: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits (plain or extensible
// format), 1 to 8 channels. Ogg Vorbis: any stream vorbisfile reads, as long as every chained section
// keeps the first one's channel count and frequency.
//
// Files are outside data. A malformed or absurd file (a bad or truncated header, a data chunk running
// past the end, no samples, more than `kMaxClipSeconds`, more than 8 channels, a frequency outside
// [AudioClip::kMinFrequency, AudioClip::kMaxFrequency]) is refused: the loader logs one error line
// naming the source and the reason, and returns null. Non-finite float samples are read as silence.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace fh {

/// The longest clip a file may hold, in seconds.
inline constexpr double kMaxClipSeconds = 600.0;

/// Decodes a whole file held in memory. `source` names it in log lines (a path, a URL, a resource
/// name); `name` becomes the clip's name (the source when empty).
std::shared_ptr<AudioClip> LoadAudioClip(std::span<const std::uint8_t> bytes, std::string_view source,
                                         std::string name = {});

/// Reads and decodes a file; the clip is named after the file name without its extension.
std::shared_ptr<AudioClip> LoadAudioClipFile(const std::filesystem::path& path);

}  // namespace fh
