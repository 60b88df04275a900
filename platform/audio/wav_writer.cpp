#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/log.h"

namespace fh {

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Open(const std::filesystem::path& path, int sampleRate, int channels) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log::Errorf("AUDIO: [{}] Failed to create the sound file", path.string());
    return nullptr;
  }
  std::unique_ptr<WavWriter> w(new WavWriter(f, path, sampleRate, channels));
  w->WriteHeader();
  return w;
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::WriteHeader() {
  const std::uint64_t bytes64 = frames_ * std::uint64_t(channels_) * 2;
  const std::uint32_t bytes = std::uint32_t(std::min<std::uint64_t>(bytes64, 0xffffffffu - 36));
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
  const long end = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  const bool ok = std::fwrite(h.data(), 1, h.size(), file_) == h.size();
  if (end > long(h.size())) std::fseek(file_, end, SEEK_SET);
  if (!ok) {
    Log::Errorf("AUDIO: [{}] Failed to write the sound file", path_.string());
    std::fclose(file_);
    file_ = nullptr;
  }
}

void WavWriter::Write(std::span<const float> interleaved) {
  // Nothing to add; fwrite must not be handed the null data of an empty buffer either.
  if (!file_ || interleaved.empty()) return;
  std::vector<std::int16_t> pcm(interleaved.size());
  for (std::size_t i = 0; i < interleaved.size(); ++i) {
    const float s = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
    pcm[i] = std::int16_t(std::lrint(s * 32767.0f));
  }
  // Little-endian hosts only write the values as they lie (every platform we build for).
  if (std::fwrite(pcm.data(), sizeof(std::int16_t), pcm.size(), file_) != pcm.size()) {
    Log::Errorf("AUDIO: [{}] Failed to write the sound file", path_.string());
    std::fclose(file_);
    file_ = nullptr;
    return;
  }
  frames_ += interleaved.size() / std::size_t(channels_);
}

void WavWriter::Flush() {
  if (!file_) return;
  WriteHeader();
  if (file_) std::fflush(file_);
}

void WavWriter::Close() {
  if (!file_) return;
  WriteHeader();
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace fh
