// WavWriter: writes float stereo sound to a WAV file as it comes (16-bit PCM), for the session
// recorder (`--record-audio`) and tests that listen to what the app played.
//
// The header's sizes are written with each Flush and at Close, so a run that stops without closing
// leaves a file that plays up to its last flush. Samples are clipped to [-1, 1].
//
// Failures: a file that cannot be made or written logs one error line naming it; Open then returns
// null and a later failing write stops the writer (IsOpen turns false).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

namespace fh {

class WavWriter {
 public:
  static std::unique_ptr<WavWriter> Open(const std::filesystem::path& path, int sampleRate, int channels);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  /// Appends interleaved frames of the writer's channel count.
  void Write(std::span<const float> interleaved);
  /// Brings the header up to date and pushes the data to the file.
  void Flush();
  void Close();
  std::uint64_t FramesWritten() const { return frames_; }

 private:
  WavWriter(std::FILE* f, std::filesystem::path path, int rate, int channels)
      : file_(f), path_(std::move(path)), rate_(rate), channels_(channels) {}
  void WriteHeader();
  std::FILE* file_;
  std::filesystem::path path_;
  int rate_, channels_;
  std::uint64_t frames_ = 0;
};

}  // namespace fh
