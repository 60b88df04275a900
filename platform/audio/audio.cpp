#include "platform/audio/audio.h"

#include "platform/audio/headless_audio_output.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace fh {

Audio::Audio(Engine& engine) : engine_(engine) {
  if (!engine.def().headless) output_ = SdlAudioOutput::Open(mixer_);
  if (!output_) {
    if (!engine.def().headless) Log::Warning("AUDIO: No sound device; mixing on the headless output");
    output_ = std::make_unique<HeadlessAudioOutput>(mixer_);
  }
  system_ = engine.AddSystem(Phase::Input, [this] {
    if (!paused_) output_->Advance(Time::unscaledDeltaTime);
  });
}

Audio::~Audio() {
  engine_.RemoveSystem(system_);
  output_.reset();
}

Audio& Audio::Current() { return Engine::Current().Service<Audio>(); }

void Audio::SetPaused(bool paused) {
  paused_ = paused;
  if (auto* device = dynamic_cast<SdlAudioOutput*>(output_.get())) device->SetPaused(paused);
}

}  // namespace fh
