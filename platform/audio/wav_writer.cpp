/*
 * Converts float samples to 16-bit PCM and appends them behind a 44-byte WAV header. Open writes a
 * header for zero frames, Write adds samples and counts frames, and Flush and Close rewrite the
 * header from that count before they commit the file. The header thus trails the data between
 * flushes.
 */
#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fh {

namespace {

constexpr std::uint64_t kHeaderBytes = 44;

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}

// The largest file whose sizes the header can tell: the RIFF size (36 + data bytes) is 32 bits,
// and the data ends on a whole frame.
std::uint64_t LargestFile(int channels) {
  const std::uint64_t frameBytes = std::uint64_t(channels) * 2;
  // The division drops a partial frame: in stereo, 4294967259 bytes become 1073741814 frames of 4
  // bytes, 4294967256 bytes, and the file limit is 4294967300.
  return kHeaderBytes + (0xffffffffu - 36) / frameBytes * frameBytes;
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Open(const std::filesystem::path& path, int sampleRate, int channels) {
  auto file = Files::OpenStream(path, StreamMode::InPlace, LargestFile(channels));
  if (!file) return nullptr;
  std::unique_ptr<WavWriter> w(new WavWriter(std::move(*file), sampleRate, channels));
  if (!w->WriteHeader() || !w->file_.Checkpoint()) return nullptr;
  return w;
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::WriteHeader() {
  // The narrowing keeps the value because Open's size limit holds the data below 32 bits.
  const std::uint32_t bytes = std::uint32_t(frames_ * std::uint64_t(channels_) * 2);
  std::vector<std::uint8_t> h;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  Put32(h, 36 + bytes);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(h, 16);
  Put16(h, 1);  // integer PCM
  Put16(h, std::uint32_t(channels_));
  Put32(h, std::uint32_t(rate_));
  Put32(h, std::uint32_t(rate_ * channels_ * 2));
  Put16(h, std::uint32_t(channels_ * 2));
  Put16(h, 16);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  Put32(h, bytes);
  // The first header is appended to the empty file; later ones overwrite the same 44 bytes and
  // leave the samples behind them alone.
  return file_.Size() == 0 ? file_.Write(h).ok() : file_.WriteAt(0, h).ok();
}

void WavWriter::Write(std::span<const float> interleaved) {
  if (!file_.IsOpen() || interleaved.empty()) return;
  std::vector<std::int16_t> pcm(interleaved.size());
  for (std::size_t i = 0; i < interleaved.size(); ++i) {
    // NaN and infinities become silence; clamp would let a NaN through to lrint, whose result is
    // then unspecified.
    const float s = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
    pcm[i] = std::int16_t(std::lrint(s * 32767.0f));
  }
  // Little-endian hosts only write the values as they lie (every platform we build for).
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(pcm.data()), pcm.size() * sizeof(std::int16_t));
  // Frames count only after a successful write, so the header never claims samples that failed to
  // go out.
  if (!file_.Write(bytes)) return;
  frames_ += interleaved.size() / std::size_t(channels_);
}

void WavWriter::Flush() {
  if (file_.IsOpen() && WriteHeader()) file_.Checkpoint();
}

void WavWriter::Close() {
  if (file_.IsOpen() && WriteHeader()) file_.Finish();
}

}  // namespace fh
