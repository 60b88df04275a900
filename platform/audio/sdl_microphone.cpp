/*
 * Records from SDL capture devices into a shared sink. The factory starts SDL's audio subsystem
 * and the backend's destructor releases it. Start opens a device and lets it run, SDL's thread
 * then pushes blocks into the sink through Callback, and End closes the device before dropping the
 * sink.
 */
#include "platform/audio/sdl_microphone.h"

#include <SDL.h>  // Required for: SDL_OpenAudioDevice() with capture

#include "platform/audio/detail/capture_sink.h"
#include "platform/audio/page_audio.h"
#include "platform/core/log.h"

namespace fh {

namespace {

class SdlMicrophone final : public MicrophoneBackend {
 public:
  ~SdlMicrophone() override {
    End();
    // Must follow End: the device has to be closed while the subsystem still runs.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::vector<std::string> Devices() override {
    std::vector<std::string> names;
    const int n = SDL_GetNumAudioDevices(1);
    // SDL may return -1 when it cannot list devices; the loop then leaves the list empty.
    for (int i = 0; i < n; ++i) {
      if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    }
    return names;
  }

  bool Start(const std::string& device, std::shared_ptr<detail::CaptureSink> sink) override {
    End();
    SDL_AudioSpec want{};
    want.freq = sink->frequency();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlMicrophone::Callback;
    want.userdata = this;
    // Set before the device runs, because Callback reads sink_ without a lock.
    sink_ = std::move(sink);
    SDL_AudioSpec have{};
    // The final 0 permits no format changes, so SDL converts and Callback can read mono floats.
    device_ = SDL_OpenAudioDevice(device.c_str(), 1, &want, &have, 0);
    if (device_ == 0) {
      Log::Warningf("AUDIO: Failed to open the microphone '{}': {}", device, SDL_GetError());
      sink_.reset();
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    detail::CaptureOpened();
    return true;
  }

  void End() override {
    // Closing waits for a running callback, so the sink is no longer written afterwards.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    // Zero makes a repeated End harmless.
    device_ = 0;
    sink_.reset();
  }

  std::string_view Name() const override { return "sdl"; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes) {
    auto* m = static_cast<SdlMicrophone*>(self);
    if (m->sink_) {
      // A block of 4096 bytes gives 1024 samples.
      m->sink_->Write(
          std::span<const float>(reinterpret_cast<const float*>(stream), std::size_t(bytes) / sizeof(float)));
    }
  }

  SDL_AudioDeviceID device_ = 0;
  std::shared_ptr<detail::CaptureSink> sink_;
};

}  // namespace

std::unique_ptr<MicrophoneBackend> CreateSdlMicrophone() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warningf("AUDIO: No microphones: SDL audio did not start: {}", SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlMicrophone>();
}

}  // namespace fh
