#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>  // Required for: SDL_OpenAudioDevice() and the audio subsystem

#if defined(FH_HAVE_ALSA)
#include <alsa/asoundlib.h>  // Required for: snd_lib_error_set_handler, to keep ALSA's lines off the console
#endif

#include "platform/audio/page_audio.h"
#include "platform/core/log.h"

namespace fh {

namespace {

#if defined(FH_HAVE_ALSA)
// SDL loads the same libasound, so its probing reports through this handler too.
extern "C" void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

void SilenceSoundLibraries() {
#if defined(FH_HAVE_ALSA)
  snd_lib_error_set_handler(&DropAlsaMessage);
#endif
}

std::nullptr_t Fail(std::string* failure, std::string reason) {
  if (failure)
    *failure = std::move(reason);
  else
    Log::Warningf("AUDIO: {}", reason);
  return nullptr;
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Mixer& mixer, const SdlAudioOutputDef& def,
                                                     std::string* failure) {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && !def.driver.empty()) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, def.driver.c_str());
  }
  SilenceSoundLibraries();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return Fail(failure, std::string("Failed to start SDL audio: ") + SDL_GetError());
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer));
  SDL_AudioSpec want{};
  want.freq = mixer.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples =
      static_cast<Uint16>(def.bufferFrames > 0 && def.bufferFrames <= 32768 ? def.bufferFrames : 1024);
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes, the mixer always sees `want`.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out->device_ == 0) {
    // Not fatal: the caller mixes on the headless output instead.
    std::string reason = std::string("Failed to open the sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Fail(failure, std::move(reason));
  }
  out->rate_ = have.freq;
  Log::Infof("AUDIO: Playing on '{}' at {} Hz", SDL_GetCurrentAudioDriver(), have.freq);
  SDL_PauseAudioDevice(out->device_, 0);
  detail::OutputOpened();
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  // SDL_CloseAudioDevice waits for a running callback to finish.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::SetPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  out->mixer_.Mix(
      std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace fh
