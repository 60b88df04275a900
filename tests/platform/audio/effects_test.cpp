// Spectra, mixer groups and the two effects (pitch shifter, chorus), measured on mixed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/chorus_filter.h"
#include "platform/audio/mixer.h"
#include "platform/audio/pitch_shifter.h"
#include "platform/audio/spectrum.h"
#include "tests/platform/audio/sound_fixtures.h"

namespace fh {
namespace {

using test::MeasureFrequency;
using test::Sine;

std::vector<float> MixFrames(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  mixer.Mix(out);
  return out;
}

std::shared_ptr<AudioClip> Loop(double hz, float amplitude = 0.8f) {
  return AudioClip::FromSamples("sine", Sine(hz, 48000, 48000, 1, amplitude), 1, 48000);
}

int PeakBin(const std::vector<float>& bins) {
  return int(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

TEST(Spectrum, ASineOnABinCentreReadsHalfItsAmplitudeThereAndLittleElsewhere) {
  // 1024 bins of 48 kHz: 23.4375 Hz each; bin 32 is 750 Hz.
  Spectrum s(1024);
  const std::vector<float> wave = Sine(750.0, 48000, s.WindowSize(), 1, 0.6f);
  std::vector<float> bins(1024);
  s.Compute(wave, bins);
  EXPECT_EQ(PeakBin(bins), 32);
  EXPECT_NEAR(bins[32], 0.3f, 0.01f);
  EXPECT_LT(bins[40], 1e-4f);  // Blackman-Harris sidelobes
  EXPECT_LT(bins[0], 1e-4f);

  std::vector<float> silence(s.WindowSize(), 0.0f);
  s.Compute(silence, bins);
  EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
}

TEST(Spectrum, SourcesAndTheMixReadTheNewestOutputAndBadSizesReadZeros) {
  Mixer mixer;
  AudioSource a = mixer.CreateSource({.clip = Loop(750), .volume = 0.5f, .loop = true});
  a.Play();
  MixFrames(mixer, 4096);
  std::vector<float> bins(64), mix(64), bad(100, 1.0f);
  a.GetSpectrumData(bins, 0);  // 64 bins: 375 Hz each, 750 Hz in bin 2
  mixer.GetSpectrumData(mix, 0);
  EXPECT_EQ(PeakBin(bins), 2);
  EXPECT_NEAR(bins[2], 0.2f, 0.02f);  // 0.8 x 0.5 / 2
  EXPECT_NEAR(mix[2], bins[2], 1e-4f);
  a.GetSpectrumData(bad, 0);  // not a power of two: an assert line, zeros
  EXPECT_EQ(*std::max_element(bad.begin(), bad.end()), 0.0f);
}

TEST(MixerGroups, AGroupSumsItsSourcesThroughItsFiltersAndVolumeIntoItsParent) {
  Mixer mixer;
  const MixerGroupId parent = mixer.CreateGroup({.name = "All", .volume = 0.5f});
  const MixerGroupId voice = mixer.CreateGroup({.name = "Voice", .parent = parent, .volume = 0.5f});
  AudioSource s = mixer.CreateSource({.clip = Loop(440, 0.8f), .loop = true});
  s.SetOutputGroup(voice);
  s.Play();
  std::vector<float> out = MixFrames(mixer, 4800);
  EXPECT_NEAR(test::Peak(out), 0.8f * 0.25f, 0.01f);
  // The source's own output is before its group.
  std::vector<float> own(480);
  s.GetOutputData(own, 0);
  EXPECT_NEAR(*std::max_element(own.begin(), own.end()), 0.8f, 0.01f);

  mixer.SetGroupVolume(voice, 0.0f);
  out = MixFrames(mixer, 4800);
  EXPECT_EQ(test::Peak(out), 0.0f);
}

TEST(PitchShifter, RaisesOrLowersThePitchAndKeepsTheLength) {
  for (float ratio : {0.5f, 400.0f / 300.0f, 2.0f}) {
    Mixer mixer;
    const MixerGroupId voice = mixer.CreateGroup({.name = "Voice"});
    auto shifter = std::make_shared<PitchShifter>();
    shifter->SetPitch(ratio);
    mixer.AddGroupFilter(voice, shifter);
    // One second of 300 Hz, not looping: the shifted sound must last as long.
    AudioSource s =
        mixer.CreateSource({.clip = AudioClip::FromSamples("v", Sine(300, 48000, 48000), 1, 48000)});
    s.SetOutputGroup(voice);
    s.Play();
    std::vector<float> out = MixFrames(mixer, 48000 * 2);
    // Well inside the sound (past the shifter's start-up).
    std::span<const float> middle(out.data() + 2 * 12000, 2 * 24000);
    EXPECT_NEAR(MeasureFrequency(middle, 48000), 300.0 * ratio, 300.0 * ratio * 0.02) << ratio;
    // Sound until about one second (plus the shifter's latency), then quiet.
    std::span<const float> late(out.data() + 2 * 48000 * 3 / 2, 2 * 4800);
    EXPECT_LT(test::Peak(late), 0.01f) << ratio;
    std::span<const float> end(out.data() + 2 * 44000, 2 * 2000);
    EXPECT_GT(test::Peak(end), 0.3f) << ratio;
  }
}

TEST(ChorusFilter, MixesTheDrySoundWithACopyAtTheDelay) {
  ChorusFilter chorus({.delay = 10, .rate = 0, .depth = 0, .dryMix = 0.5f, .wetMix = 0.5f});
  // An impulse: the dry half at once, the wet half 10 ms (480 frames) later.
  std::vector<float> block(2 * 1024, 0.0f);
  block[0] = block[1] = 1.0f;
  chorus.Process(block, 48000);
  EXPECT_FLOAT_EQ(block[0], 0.5f);
  EXPECT_NEAR(block[2 * 480], 0.5f, 1e-5f);
  EXPECT_NEAR(block[2 * 479] + block[2 * 481], 0.0f, 1e-5f);
  chorus.SetDelay(1e9f);  // clamped to 100 ms, not a crash
  EXPECT_FLOAT_EQ(chorus.Delay(), 100.0f);
  chorus.Process(block, 48000);
}

}  // namespace
}  // namespace fh
