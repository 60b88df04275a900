// Ogg Vorbis reader: vorbisfile over the bytes in memory through its callback interface, so no
// temporary file is needed. The length is checked while decoding, not taken from the stream's own
// claim, so a lying header cannot make us allocate more than the limit allows.
#include <fmt/format.h>         // Required for: fmt::format of error texts
#include <vorbis/vorbisfile.h>  // Required for: ov_open_callbacks(), ov_read_float()

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio_clip_loader.h"  // Required for: kMaxClipSeconds
#include "platform/audio/detail/clip_decoders.h"

namespace fh::detail {

namespace {

struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

size_t Read(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  std::size_t items = std::min(count, (s->bytes.size() - s->position) / size);
  std::memcpy(ptr, s->bytes.data() + s->position, items * size);
  s->position += items * size;
  return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  ogg_int64_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->position)
                                          : static_cast<ogg_int64_t>(s->bytes.size());
  ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
  s->position = static_cast<std::size_t>(target);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

// Frees the decoder on every path out of DecodeOggVorbis.
struct VorbisFile {
  OggVorbis_File file{};
  bool open = false;
  ~VorbisFile() {
    if (open) ov_clear(&file);
  }
};

}  // namespace

bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error) {
  MemoryStream stream{bytes};
  ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  VorbisFile vf;
  int rc = ov_open_callbacks(&stream, &vf.file, nullptr, 0, callbacks);
  if (rc < 0) {
    error = fmt::format("not a readable Ogg Vorbis stream (error {})", rc);
    return false;
  }
  vf.open = true;
  const vorbis_info* info = ov_info(&vf.file, -1);
  if (info == nullptr) {
    error = "Ogg Vorbis stream without header";
    return false;
  }
  if (!CheckDecodedFormat(info->channels, info->rate, error)) return false;
  const int channels = info->channels;
  const long rate = info->rate;
  const std::uint64_t maxFrames = MaxClipFrames(static_cast<int>(rate));
  ogg_int64_t claimed = ov_pcm_total(&vf.file, -1);
  auto tooLong = [&](double seconds) {
    error = fmt::format("{:.1f} s is longer than the {:.0f} s allowed", seconds, kMaxClipSeconds);
    return false;
  };
  if (claimed > 0 && static_cast<std::uint64_t>(claimed) > maxFrames)
    return tooLong(double(claimed) / double(rate));
  if (claimed > 0) out.samples.reserve(static_cast<std::size_t>(claimed) * channels);

  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    long frames = ov_read_float(&vf.file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data; vorbisfile resynchronises after it
    if (frames < 0) {
      error = fmt::format("damaged Ogg Vorbis data (error {})", frames);
      return false;
    }
    const vorbis_info* now = ov_info(&vf.file, section);
    if (now == nullptr || now->channels != channels || now->rate != rate) {
      error = "chained Ogg Vorbis sections change channels or frequency";
      return false;
    }
    std::size_t have = out.samples.size() / channels;
    if (have + static_cast<std::uint64_t>(frames) > maxFrames)
      return tooLong(double(have + frames) / double(rate));
    out.samples.resize((have + frames) * channels);
    float* dst = out.samples.data() + have * channels;
    for (long f = 0; f < frames; ++f) {
      for (int c = 0; c < channels; ++c) *dst++ = pcm[c][f];
    }
  }
  out.channels = channels;
  out.frequency = static_cast<int>(rate);
  return true;
}

}  // namespace fh::detail
