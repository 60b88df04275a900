// Microphone: recording sound from a capture device into a clip, and the current input level.
//
//   auto names = fh::Microphone::devices();              // empty: no microphone
//   auto clip = fh::Microphone::Start(names[0], false, 10, 48000);   // 10 s, mono, 48 kHz
//   int n = fh::Microphone::GetPosition(names[0]);       // frames recorded so far
//   fh::Microphone::End(names[0]);                       // the clip keeps what was recorded
//
// A recording writes mono frames into a silent clip of `lengthSec` seconds at `frequency` Hz,
// starting at frame 0. A non-looping recording stops by itself when the clip is full (its position
// stays at the clip's length); a looping one wraps and overwrites the oldest sound. An empty device
// name means the first device. One device records at a time: starting again ends the previous
// recording. The sound stays in memory: nothing here writes it anywhere.
//
// Back ends (one per engine, SetBackend replaces it and ends a recording in progress):
//   SDL capture (sdl_microphone.h)   the system's capture devices, by their names; the window's
//                                    default. The device's thread writes into the clip.
//   file (file_microphone.h)         one device that "hears" a WAV file: each recording starts
//                                    at the file's beginning and takes its sound at the pace of
//                                    the engine's clock (virtual in headless runs), silence after
//                                    its end. For headless runs and tests (--microphone FILE.wav).
//   none                             no devices; the headless default (--no-microphone).
//
// Level: the power (mean square) of the newest 1024 recorded frames, in [0, 1]; 0 when nothing is
// recording. A level meter reads it once per frame.
//
// Failures: starting a device that does not exist or will not open logs a warning and returns null;
// the position of a device that is not recording is 0. A device that disappears while recording
// (unplugged; SetBackend) ends the recording with a warning line; the clip keeps what was recorded.
//
// Main thread only (the SDL back end's own thread stays inside it).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace fh {

namespace detail {
class CaptureSink;
}

/// A source of capture devices.
class MicrophoneBackend {
 public:
  virtual ~MicrophoneBackend() = default;
  virtual std::vector<std::string> Devices() = 0;
  /// Starts writing `device`'s sound into `sink`; false when it cannot.
  virtual bool Start(const std::string& device, std::shared_ptr<detail::CaptureSink> sink) = 0;
  virtual void End() = 0;
  /// Once per engine frame on the main thread, with the frame's real duration.
  virtual void Tick(double /*seconds*/) {}
  /// "sdl", "file" or "none", for log lines.
  virtual std::string_view Name() const = 0;
};

class Microphone : public EngineService {
 public:
  /// The longest recording, in seconds.
  static constexpr int kMaxSeconds = 3600;

  explicit Microphone(Engine& engine);
  ~Microphone() override;

  /// The running engine's microphone service (made on first use).
  static Microphone& Current();

  static std::vector<std::string> devices();
  static std::shared_ptr<AudioClip> Start(std::string_view device, bool loop, int lengthSec, int frequency);
  static void End(std::string_view device);
  static bool IsRecording(std::string_view device);
  static int GetPosition(std::string_view device);
  /// The input level (see the top).
  static float Level();
  /// The peak: the largest absolute value of the same newest 1024 frames, in [0, 1]; 0 when
  /// nothing is recording.
  static float Peak();

  void SetBackend(std::unique_ptr<MicrophoneBackend> backend);
  MicrophoneBackend& backend() { return *backend_; }

 private:
  std::string Resolve(std::string_view device);
  void EndRecording();

  Engine& engine_;
  std::unique_ptr<MicrophoneBackend> backend_;
  std::shared_ptr<detail::CaptureSink> sink_;
  std::string device_;
  int system_ = 0;
};

/// The back end with no devices.
std::unique_ptr<MicrophoneBackend> CreateNoMicrophone();

}  // namespace fh
