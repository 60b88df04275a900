// WavWriter: writes float stereo sound to a WAV file as it comes (16-bit PCM), for the session
// recorder (`--record-audio`) and tests that listen to what the app played.
//
// The file stands under its own name from Open on and grows as sound comes (an in-place stream of
// Files). The header's sizes are written with each Flush and at Close, so a run that stops without
// closing leaves a file that plays up to its last flush; Close flushes the file to the disk.
// Samples are clipped to [-1, 1].
//
// A file holds at most what the format can tell: 4 GiB of samples, about six hours and twelve
// minutes at 48 kHz stereo. The write that would pass that fails like a full disk.
//
// Failures: a file that cannot be made or written logs one error line naming it (Files' format);
// Open then returns null, and a later failing write stops the writer (IsOpen turns false) with
// the file cut back to what it held at the last Flush, which plays whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/core/files.h"

namespace fh {

class WavWriter {
 public:
  static std::unique_ptr<WavWriter> Open(const std::filesystem::path& path, int sampleRate, int channels);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool IsOpen() const { return file_.IsOpen(); }
  /// Appends interleaved frames of the writer's channel count.
  void Write(std::span<const float> interleaved);
  /// Brings the header up to date: what is written so far plays whole.
  void Flush();
  /// Completes the file and flushes it to the disk.
  void Close();
  std::uint64_t FramesWritten() const { return frames_; }

 private:
  WavWriter(FileStream file, int rate, int channels)
      : file_(std::move(file)), rate_(rate), channels_(channels) {}
  bool WriteHeader();
  FileStream file_;
  int rate_, channels_;
  std::uint64_t frames_ = 0;
};

}  // namespace fh
