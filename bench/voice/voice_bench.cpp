// The voice toy's figures.
//   Spectrum1024           one 1024-bin spectrum of a source (what the pitch analysis reads every
//                          recording frame). Target: under 50 us.
//   PitchShiftedVoiceGroup one second of 48 kHz stereo mixed through the voice group's pitch
//                          shifter at 400/300. Target: under 50 ms, i.e. 5% of one core.
//   DressupFrameSpeaking   a frame of the dress-up room at 1280x720 (2x pictures, software
//                          renderer) while the character says a recording back, lips, stars and
//                          effects included. Target: under 8 ms, like the meadow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/register_all_types.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/mixer.h"
#include "platform/audio/pitch_shifter.h"
#include "platform/audio/spectrum.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "voice/voice_toy_controller.h"

namespace {

std::vector<float> Tone(double hz, int frames) {
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = 0.5f * float(std::sin(2 * M_PI * hz * i / 48000.0));
  return s;
}

void BM_Spectrum1024(benchmark::State& state) {
  fh::Mixer mixer;
  fh::AudioSource voice =
      mixer.CreateSource({.clip = fh::AudioClip::FromSamples("v", Tone(300, 48000), 1, 48000), .loop = true});
  voice.Play();
  std::vector<float> block(4096 * 2);
  mixer.Mix(block);
  std::vector<float> bins(1024);
  for (auto _ : state) {
    voice.GetSpectrumData(bins, 0);
    benchmark::DoNotOptimize(bins.data());
  }
}
BENCHMARK(BM_Spectrum1024)->Unit(benchmark::kMicrosecond)->Name("Spectrum1024");

void BM_PitchShiftedVoiceGroup(benchmark::State& state) {
  fh::Mixer mixer;
  const fh::MixerGroupId group = mixer.CreateGroup({.name = "Voice"});
  auto shifter = std::make_shared<fh::PitchShifter>();
  shifter->SetPitch(400.0f / 300.0f);
  mixer.AddGroupFilter(group, shifter);
  fh::AudioSource voice =
      mixer.CreateSource({.clip = fh::AudioClip::FromSamples("v", Tone(300, 48000), 1, 48000), .loop = true});
  voice.SetOutputGroup(group);
  voice.Play();
  // As the device pulls it: blocks of 1024 frames.
  std::vector<float> block(1024 * 2);
  for (auto _ : state) {
    for (int done = 0; done < 48000; done += 1024) mixer.Mix(block);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_PitchShiftedVoiceGroup)->Unit(benchmark::kMillisecond)->Name("PitchShiftedVoiceGroup");

void BM_DressupFrameSpeaking(benchmark::State& state) {
  fh::Log::SetConsole(false);
  fh::Resources::ClearRoots();
  fh::Resources::AddRoot(FH_SOURCE_RESOURCES);
  fh::Resources::AddRoot(FH_BUILD_RESOURCES);
  fh::Engine engine(fh::EngineDef{.headless = true});
  fh::RegisterAllTypes();
  fh::Renderer::Current().SetBackend(fh::CreateHeadlessBackend({.width = 1280, .height = 720}));
  fh::SetSpriteResolution(fh::SpriteResolution::X2);
  engine.scenes().LoadSceneNow("Dressup");
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);
  // The character says a long recording back, pitched, as after a real one.
  auto* voice = fh::GameObject::Find("Voice")->GetComponent<fh::AudioSourceComponent>();
  fh::Resources::Load<fh::AudioMixer>("Mixers/Voice")->SetFloat("BigPitch", 400.0f / 300.0f);
  voice->SetClip(fh::AudioClip::FromSamples("Cutted", Tone(300, 48000 * 20), 1, 48000));
  voice->Play();
  for (auto _ : state) engine.Step(1.0f / 60);
  voice->Stop();
}
BENCHMARK(BM_DressupFrameSpeaking)->Unit(benchmark::kMillisecond)->Name("DressupFrameSpeaking");

}  // namespace

BENCHMARK_MAIN();
