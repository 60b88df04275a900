/*
 * Runs the mixer against a sound device or a headless output, and moves recorded audio from the
 * mixing side to a file. A tap appends mixed blocks to a buffer under a lock, and the per-frame
 * system empties that buffer into the writer.
 */
#include "platform/audio/audio.h"

#include "platform/audio/detail/mixer_instance.h"
#include "platform/audio/headless_audio_output.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/audio/wav_writer.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/time.h"

namespace fh {

Audio::Audio(Engine& engine) : engine_(engine) {
  musicGroup_ = mixer_.CreateGroup({.name = "Music"});
  soundGroup_ = mixer_.CreateGroup({.name = "Sounds"});
  std::string failure;
  if (!engine.def().headless) output_ = SdlAudioOutput::Open(mixer_, {}, &failure);
  if (!output_) {
    // Said once, with the reason: the app carries on without sound.
    if (!engine.def().headless)
      Log::Warningf("AUDIO: No sound device; mixing on the headless output ({})", failure);
    output_ = std::make_unique<HeadlessAudioOutput>(mixer_);
  }
  // Draining comes last so that blocks mixed by this frame's Advance reach the file in the same
  // frame.
  system_ = engine.AddSystem(Phase::Input, [this] {
    if (!paused_) output_->Advance(Time::unscaledDeltaTime);
    for (auto& [asset, instance] : mixers_) instance->Tick(Time::unscaledDeltaTime);
    DrainRecording();
  });
}

// The output goes first so that it mixes nothing more; StopRecording then writes what is still
// buffered.
Audio::~Audio() {
  engine_.RemoveSystem(system_);
  output_.reset();
  StopRecording();
}

detail::MixerInstance& Audio::MixerFor(const AudioMixer& mixer) {
  // Keyed by address: the first lookup inserts an empty slot, which is filled at once.
  auto& slot = mixers_[&mixer];
  if (!slot) slot = std::make_unique<detail::MixerInstance>(mixer, mixer_, soundGroup_);
  return *slot;
}

bool Audio::RecordTo(const std::filesystem::path& path) {
  StopRecording();
  auto writer = WavWriter::Open(path, mixer_.SampleRate(), Mixer::kChannels);
  if (!writer) return false;
  recorder_ = std::move(writer);
  Log::Infof("AUDIO: Recording the mix to {}", Paths::ForLog(path));
  mixer_.SetTap([this](std::span<const float> block) {
    std::lock_guard lock(recordMutex_);
    recorded_.insert(recorded_.end(), block.begin(), block.end());
  });
  return true;
}

void Audio::StopRecording() {
  if (!recorder_) return;
  // The tap is removed before the last drain, so no block arrives after it.
  mixer_.SetTap({});
  DrainRecording();
  recorder_->Close();
  recorder_.reset();
}

void Audio::DrainRecording() {
  if (!recorder_) return;
  std::vector<float> block;
  {
    // Swapping keeps the lock short, and the mixing side never waits for the file write.
    std::lock_guard lock(recordMutex_);
    block.swap(recorded_);
  }
  recorder_->Write(block);
  recorder_->Flush();
}

Audio& Audio::Current() { return Engine::Current().Service<Audio>(); }

void Audio::SetPaused(bool paused) {
  paused_ = paused;
  if (auto* device = dynamic_cast<SdlAudioOutput*>(output_.get())) device->SetPaused(paused);
}

}  // namespace fh
