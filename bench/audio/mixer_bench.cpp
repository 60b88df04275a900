// Cost of mixing: one device block (1024 frames at 48000 Hz, about 21 ms of sound) with N voices
// playing at different pitches and clip rates, so every voice resamples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

std::shared_ptr<fh::AudioClip> Tone(int rate, int channels) {
  std::vector<float> s(static_cast<std::size_t>(rate) * channels);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
  return fh::AudioClip::FromSamples("tone", std::move(s), channels, rate);
}

void BM_MixBlock(benchmark::State& state) {
  fh::Mixer mixer;
  std::vector<fh::AudioSource> sources;
  auto mono = Tone(44100, 1), stereo = Tone(48000, 2);
  for (int i = 0; i < state.range(0); ++i) {
    sources.push_back(mixer.CreateSource(
        {.clip = i % 2 ? mono : stereo, .volume = 0.05f, .pitch = 0.7f + 0.05f * i, .loop = true}));
    sources.back().Play();
  }
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    mixer.Mix(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
