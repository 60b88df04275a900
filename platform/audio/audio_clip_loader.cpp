#include "platform/audio/audio_clip_loader.h"

#include <cmath>
#include <cstring>

#include "platform/audio/detail/clip_decoders.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace fh {

namespace detail {

bool CheckDecodedFormat(int channels, long frequency, std::string& error) {
  if (channels < 1 || channels > AudioClip::kMaxChannels) {
    error = fmt::format("{} channels (1 to {} supported)", channels, AudioClip::kMaxChannels);
    return false;
  }
  if (frequency < AudioClip::kMinFrequency || frequency > AudioClip::kMaxFrequency) {
    error = fmt::format("frequency {} Hz outside [{}, {}]", frequency, AudioClip::kMinFrequency,
                        AudioClip::kMaxFrequency);
    return false;
  }
  return true;
}

std::uint64_t MaxClipFrames(int frequency) { return static_cast<std::uint64_t>(kMaxClipSeconds * frequency); }

}  // namespace detail

namespace {

// Files larger than this cannot hold a clip we would accept in any supported format. It is above
// the app's usual read cap, since ten minutes of uncompressed stereo take 115 MB.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* magic) {
  std::size_t n = std::strlen(magic);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

}  // namespace

std::shared_ptr<AudioClip> LoadAudioClip(std::span<const std::uint8_t> bytes, std::string_view source,
                                         std::string name) {
  detail::DecodedAudio decoded;
  std::string error;
  bool ok = false;
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
    ok = detail::DecodeWav(bytes, decoded, error);
  } else if (StartsWith(bytes, 0, "OggS")) {
    ok = detail::DecodeOggVorbis(bytes, decoded, error);
  } else {
    error = bytes.empty() ? "empty file" : "not a WAV or Ogg Vorbis file";
  }
  if (ok && decoded.samples.empty()) {
    ok = false;
    error = "no samples";
  }
  if (!ok) {
    Log::Errorf("AUDIO: [{}] Clip refused: {}", source, error);
    return nullptr;
  }
  for (float& s : decoded.samples) {
    if (!std::isfinite(s)) s = 0.0f;
  }
  if (name.empty()) name = std::string(source);
  return AudioClip::FromSamples(std::move(name), std::move(decoded.samples), decoded.channels,
                                decoded.frequency);
}

std::shared_ptr<AudioClip> LoadAudioClipFile(const std::filesystem::path& path) {
  // Files refuses a larger file and logs a failure with the path.
  auto bytes = Files::ReadBytes(path, kMaxFileBytes);
  if (!bytes) return nullptr;
  return LoadAudioClip(*bytes, path.string(), path.stem().string());
}

}  // namespace fh
