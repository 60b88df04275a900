/*
 * Runs one recording at a time for an engine: the service picks a device, makes a mono clip, wraps
 * it in a shared sink and hands that to the current back end to fill. Static calls find the
 * service through the running engine and answer from the sink. A per-frame system ticks the back
 * end and watches for a vanished device. The sink stays set after a recording ends, so its
 * recording() flag, not its presence, tells whether one is running.
 */
#include "platform/audio/microphone.h"

#include <algorithm>

#include "platform/audio/detail/capture_sink.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace fh {

namespace {

// Used whenever no back end is given, so backend_ is never null and callers need no test.
class NoMicrophone final : public MicrophoneBackend {
 public:
  std::vector<std::string> Devices() override { return {}; }
  bool Start(const std::string&, std::shared_ptr<detail::CaptureSink>) override { return false; }
  void End() override {}
  std::string_view Name() const override { return "none"; }
};

}  // namespace

std::unique_ptr<MicrophoneBackend> CreateNoMicrophone() { return std::make_unique<NoMicrophone>(); }

Microphone::Microphone(Engine& engine) : engine_(engine), backend_(CreateNoMicrophone()) {
  system_ = engine.AddSystem(Phase::Input, [this] {
    backend_->Tick(Time::unscaledDeltaTime);
    // A device that went away ends its recording.
    if (sink_ && sink_->recording()) {
      const auto names = backend_->Devices();
      if (std::find(names.begin(), names.end(), device_) == names.end()) {
        Log::Warningf("AUDIO: Microphone '{}' disappeared during a recording", device_);
        EndRecording();
      }
    }
  });
}

Microphone::~Microphone() {
  // The system's lambda captures this, so it goes before the members it uses.
  engine_.RemoveSystem(system_);
  EndRecording();
}

Microphone& Microphone::Current() { return Engine::Current().Service<Microphone>(); }

void Microphone::SetBackend(std::unique_ptr<MicrophoneBackend> backend) {
  // The old back end has to end its recording while it still exists.
  EndRecording();
  backend_ = backend ? std::move(backend) : CreateNoMicrophone();
  Log::Infof("AUDIO: Microphone back end '{}' with {} device(s)", backend_->Name(),
             backend_->Devices().size());
}

std::string Microphone::Resolve(std::string_view device) {
  if (!device.empty()) return std::string(device);
  const auto names = backend_->Devices();
  return names.empty() ? std::string() : names.front();
}

void Microphone::EndRecording() {
  if (!sink_) return;
  backend_->End();
  sink_->Stop();
}

std::vector<std::string> Microphone::devices() { return Current().backend_->Devices(); }

std::shared_ptr<AudioClip> Microphone::Start(std::string_view device, bool loop, int lengthSec,
                                             int frequency) {
  Microphone& m = Current();
  const std::string name = m.Resolve(device);
  const auto names = m.backend_->Devices();
  // The name is empty here when the back end lists no devices.
  if (name.empty() || std::find(names.begin(), names.end(), name) == names.end()) {
    Log::Warningf("AUDIO: No microphone '{}' to record from", name);
    return nullptr;
  }
  if (lengthSec <= 0 || lengthSec > kMaxSeconds || frequency < AudioClip::kMinFrequency ||
      frequency > AudioClip::kMaxFrequency) {
    Log::Warningf("AUDIO: Cannot record {} s at {} Hz", lengthSec, frequency);
    return nullptr;
  }
  // Arguments rejected above leave a running recording alone; past this point the old one has
  // ended even if the new one fails.
  m.EndRecording();
  // One channel, so 10 s at 48000 Hz asks for 480000 frames.
  auto clip = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency);
  if (!clip) return nullptr;
  auto sink = std::make_shared<detail::CaptureSink>(clip, loop);
  m.sink_ = sink;
  m.device_ = name;
  if (!m.backend_->Start(name, sink)) {
    Log::Warningf("AUDIO: Microphone '{}' did not start", name);
    m.sink_.reset();
    return nullptr;
  }
  return clip;
}

void Microphone::End(std::string_view device) {
  Microphone& m = Current();
  // An empty name resolves to the first device, so it does not end a recording made from the
  // second.
  if (m.sink_ && m.device_ == m.Resolve(device)) m.EndRecording();
}

bool Microphone::IsRecording(std::string_view device) {
  Microphone& m = Current();
  return m.sink_ && m.device_ == m.Resolve(device) && m.sink_->recording();
}

int Microphone::GetPosition(std::string_view device) {
  Microphone& m = Current();
  if (!m.sink_ || m.device_ != m.Resolve(device) || !m.sink_->recording()) return 0;
  return m.sink_->position();
}

float Microphone::Level() {
  Microphone& m = Current();
  return m.sink_ ? m.sink_->level() : 0.0f;
}

float Microphone::Peak() {
  Microphone& m = Current();
  return m.sink_ ? m.sink_->peak() : 0.0f;
}

}  // namespace fh
