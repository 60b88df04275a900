/*
 * Pulls interleaved stereo frames out of a mixer and judges the sources by the samples that
 * arrive, so a source's time moves on only as far as a test mixes. The clips are computed so that
 * a sample explains itself: a sine shows pitch and level, a ramp shows the position it was read
 * at, and a constant shows gain and summing. Sources are handles that take part in the mix between
 * Play and their stop, end or destruction. The last test needs no mixer and checks the clip's own
 * storage.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/audio/sound_fixtures.h"

namespace fh {
namespace {

using test::MeasureFrequency;
using test::Peak;
using test::Sine;

// Two floats per frame, left then right. Successive calls return consecutive stretches of output,
// because the sources keep their positions in between.
std::vector<float> MixFrames(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  mixer.Mix(out);
  return out;
}

// A looping clip of exactly one second, so its wave continues seamlessly over the wrap.
std::shared_ptr<AudioClip> SineClip(double hz, int rate, int channels = 1) {
  // Passing the rate as the frame count gives the one second. The seamless wrap needs a whole
  // number for hz, so that the last cycle ends exactly at the clip's end.
  return AudioClip::FromSamples("sine", Sine(hz, rate, rate, channels), channels, rate);
}

// Frame k holds k / frames on every channel: the output value tells the position it was read at.
std::shared_ptr<AudioClip> RampClip(int frames, int rate) {
  std::vector<float> ramp(frames);
  // The cast makes this a float division; k / frames in integers would be 0 for every frame.
  for (int k = 0; k < frames; ++k) ramp[k] = static_cast<float>(k) / frames;
  return AudioClip::FromSamples("ramp", std::move(ramp), 1, rate);
}

TEST(Mixer, PlaysAClipAtItsOwnPitchOnBothChannels) {
  Mixer mixer;  // 48000 Hz
  AudioSource source = mixer.CreateSource({.clip = SineClip(440, 48000), .loop = true});
  source.Play();
  std::vector<float> out = MixFrames(mixer, 48000);
  EXPECT_NEAR(MeasureFrequency(out, 48000, 0), 440.0, 0.5);
  EXPECT_NEAR(Peak(out, 0), 0.8f, 1e-3);
  // Exact equality holds because a mono clip feeds the same value to both channels.
  EXPECT_EQ(Peak(out, 0), Peak(out, 1));
  EXPECT_TRUE(source.IsPlaying());
}

// One row: the expected frequency is toneHz times pitch, and the two rates must cancel out. For
// 44100 into 48000 at pitch 2 the read position moves 1.8375 clip frames per output frame, and 441
// Hz comes out as 882 Hz.
struct PitchCase {
  int clipRate;
  int outputRate;
  float pitch;
  double toneHz;
  double expectedHz;
};

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, OutputFrequencyIsToneTimesPitchWhateverTheRates) {
  const PitchCase& c = GetParam();
  Mixer mixer({.sampleRate = c.outputRate});
  AudioSource source =
      mixer.CreateSource({.clip = SineClip(c.toneHz, c.clipRate), .pitch = c.pitch, .loop = true});
  source.Play();
  // One second of output uses up pitch seconds of clip, so the rows with pitch 2 also cross the
  // loop point while being measured.
  std::vector<float> out = MixFrames(mixer, c.outputRate);
  EXPECT_NEAR(MeasureFrequency(out, c.outputRate), c.expectedHz, c.expectedHz * 0.002);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPitch,
                         ::testing::Values(PitchCase{48000, 48000, 2.0f, 440, 880},
                                           PitchCase{48000, 48000, 0.5f, 440, 220},
                                           PitchCase{44100, 48000, 1.0f, 441, 441},
                                           PitchCase{44100, 48000, 2.0f, 441, 882},
                                           PitchCase{22050, 44100, 1.0f, 300, 300}));

TEST(Mixer, InterpolatesLinearlyBetweenClipFrames) {
  Mixer mixer;
  AudioSource source = mixer.CreateSource({.clip = RampClip(1000, 48000), .pitch = 0.5f});
  source.Play();
  std::vector<float> out = MixFrames(mixer, 100);
  // Output frame f reads clip position f * 0.5, so odd frames fall halfway between two clip
  // frames. Frame 3 reads position 1.5, the mean of 0.001 and 0.002, which is 0.0015; picking the
  // nearest frame would miss by 0.0005, far beyond the tolerance.
  for (int f = 0; f < 100; ++f) ASSERT_NEAR(out[f * 2], f * 0.5f / 1000, 1e-6) << "frame " << f;
}

TEST(Mixer, SourceVolumeMasterVolumeAndMuteScaleTheMix) {
  Mixer mixer({.masterVolume = 0.5f});
  AudioSource a = mixer.CreateSource({.clip = SineClip(440, 48000), .volume = 0.5f, .loop = true});
  a.Play();
  // The gains multiply: 0.8 * 0.5 * 0.5 = 0.2. 4800 frames hold 44 whole cycles of 440 Hz, enough
  // to reach the peak.
  EXPECT_NEAR(Peak(MixFrames(mixer, 4800)), 0.8f * 0.5f * 0.5f, 1e-3);

  mixer.SetMasterVolume(1.0f);
  a.SetVolume(7.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(a.Volume(), 1.0f);
  EXPECT_NEAR(Peak(MixFrames(mixer, 4800)), 0.8f, 1e-3);

  // The next 4800 frames are 0.1 s at 48000 Hz, and at pitch 1 that is also 0.1 s of clip time.
  double before = a.Time();
  a.SetMute(true);
  EXPECT_EQ(Peak(MixFrames(mixer, 4800)), 0.0f);
  EXPECT_NEAR(a.Time() - before, 0.1, 1e-6);  // muted sources keep going
}

TEST(Mixer, SumsSourcesAndClipsTheSumToFullScale) {
  Mixer mixer;
  std::vector<float> one(4800, 0.7f);
  AudioSource a = mixer.CreateSource({.clip = AudioClip::FromSamples("dc", one, 1, 48000)});
  AudioSource b = mixer.CreateSource({.clip = AudioClip::FromSamples("dc", one, 1, 48000), .volume = 0.2f});
  a.Play();
  b.Play();
  // 0.7 + 0.7 * 0.2 = 0.84 stays below full scale and passes unchanged. At full volume below, the
  // sum of 1.4 is cut to exactly 1.0.
  EXPECT_NEAR(MixFrames(mixer, 10)[0], 0.84f, 1e-6);
  b.SetVolume(1.0f);
  EXPECT_EQ(MixFrames(mixer, 10)[0], 1.0f);
}

TEST(Mixer, NonLoopingSourceStopsAtTheEndAndLoopingOneWraps) {
  Mixer mixer;
  auto clip = SineClip(480, 48000);  // 1 s
  AudioSource once = mixer.CreateSource({.clip = clip});
  once.Play();
  // 1.5 s of output from a 1 s clip. The clip ends at frame 48000, which is index 96000 in the
  // interleaved buffer, hence the split below.
  std::vector<float> out = MixFrames(mixer, 72000);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.Time(), 0.0);
  EXPECT_GT(Peak(std::span(out).first(96000)), 0.7f);
  EXPECT_EQ(Peak(std::span(out).subspan(96000)), 0.0f);  // silent after the end

  AudioSource looped = mixer.CreateSource({.clip = clip, .loop = true});
  looped.Play();
  out = MixFrames(mixer, 72000);
  EXPECT_TRUE(looped.IsPlaying());
  // 1.5 s played minus the 1 s length of the clip leaves 0.5 s.
  EXPECT_NEAR(looped.Time(), 0.5, 1e-6);
  EXPECT_NEAR(MeasureFrequency(std::span(out).subspan(96000), 48000), 480.0,
              0.5);  // sound goes on after the wrap
}

TEST(Mixer, TimeAdvancesByPitchInClipSeconds) {
  Mixer mixer;
  for (float pitch : {0.5f, 1.0f, 2.0f}) {
    // The handle dies at the end of each pass and takes its voice along, so the pitches are
    // measured one at a time.
    AudioSource source = mixer.CreateSource({.clip = SineClip(440, 44100), .pitch = pitch});
    source.Play();
    MixFrames(mixer, 12000);  // 0.25 s of output
    EXPECT_NEAR(source.Time(), 0.25 * pitch, 1e-6) << "pitch " << pitch;
    // At pitch 2, 0.25 s of output covers 22050 clip frames. At pitch 0.5 it covers 5512.5, which
    // no whole frame number can equal, so one frame of tolerance is allowed.
    EXPECT_NEAR(source.TimeSamples(), 0.25 * pitch * 44100, 1.0) << "pitch " << pitch;
  }
}

TEST(Mixer, SeekPauseAndStopControlWhereTheClipIsRead) {
  Mixer mixer;
  // With 48000 frames at 48000 Hz the ramp's value equals the clip time in seconds, so a seek to
  // 0.5 s must read 0.5.
  AudioSource source = mixer.CreateSource({.clip = RampClip(48000, 48000)});
  source.Play();
  source.SetTime(0.5);
  EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.5f, 1e-6);
  source.SetTimeSamples(12000);
  EXPECT_EQ(source.TimeSamples(), 12000);
  EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.25f, 1e-6);

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(Peak(MixFrames(mixer, 480)), 0.0f);
  // One frame was mixed since the seek to 12000, and the 480 mixed during the pause add nothing.
  EXPECT_EQ(source.TimeSamples(), 12001);  // held while paused
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(MixFrames(mixer, 1)[0], 12001.0f / 48000, 1e-6);

  source.Play();  // from the start again
  EXPECT_EQ(MixFrames(mixer, 1)[0], 0.0f);
  source.SetTime(99.0);  // past the end: the last frame
  EXPECT_EQ(source.TimeSamples(), 47999);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 0);
}

TEST(Mixer, ClipSwapsStopAndInvalidCallsChangeNothing) {
  Log::SetConsole(false);
  Mixer mixer;
  AudioSource source = mixer.CreateSource({.clip = SineClip(440, 48000), .loop = true});
  source.Play();
  source.SetPitch(0.0f);  // refused
  source.SetPitch(NAN);
  EXPECT_EQ(source.Pitch(), 1.0f);
  // A new clip stops the source even though it was looping; it does not carry on in the new clip.
  source.SetClip(SineClip(220, 48000));
  EXPECT_FALSE(source.IsPlaying());

  AudioSource empty = mixer.CreateSource();
  empty.Play();  // no clip: nothing to play
  EXPECT_FALSE(empty.IsPlaying());
  AudioSource invalid;
  invalid.Play();
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_FALSE(invalid.IsPlaying());
  Log::SetConsole(true);
}

TEST(Mixer, DestroyingOrMovingASourceHandle) {
  Mixer mixer;
  std::vector<float> dc(48000, 0.5f);
  AudioSource a = mixer.CreateSource({.clip = AudioClip::FromSamples("dc", dc, 1, 48000)});
  a.Play();
  AudioSource moved = std::move(a);
  EXPECT_FALSE(a.IsValid());
  EXPECT_TRUE(moved.IsPlaying());
  EXPECT_EQ(MixFrames(mixer, 1)[0], 0.5f);
  // Assigning an empty handle releases the voice the old one held. Only one of the clip's 48000
  // frames has been mixed, so the silence below cannot be the clip's end.
  moved = AudioSource();  // the voice leaves the mix
  EXPECT_EQ(MixFrames(mixer, 1)[0], 0.0f);

  // A handle may outlive its mixer.
  AudioSource survivor;
  {
    Mixer shortLived;
    survivor = shortLived.CreateSource({.clip = AudioClip::FromSamples("dc", dc, 1, 48000)});
  }
  // The mixer is destroyed by now, yet the handle still keeps and reports its playing state.
  survivor.Play();
  EXPECT_TRUE(survivor.IsPlaying());
}

TEST(Mixer, KeepsTheNewestOutputReadableForTheMixAndEachSource) {
  Mixer mixer({.historyFrames = 256});
  AudioSource left = mixer.CreateSource({.clip = RampClip(48000, 48000), .volume = 0.5f});
  AudioSource stereo = mixer.CreateSource({.clip = SineClip(440, 48000, 2)});
  // Filled with -1 so that the zeros checked below must have been written by the call.
  std::vector<float> older(8, -1.0f);
  mixer.GetOutputData(older, 0);
  EXPECT_EQ(older, std::vector<float>(8, 0.0f));  // nothing mixed yet

  left.Play();
  stereo.Play();
  std::vector<float> out = MixFrames(mixer, 1000);
  // Reads are aligned to the newest frame. Of 1000 mixed frames the last 256 are kept, 744 to 999,
  // so a request for 300 gets 44 zeros first and then frame 744. A request for 4 gets frames 996
  // to 999.
  std::vector<float> mixLeft(300), mixRight(4), leftOnly(4), stereoRight(4);
  mixer.GetOutputData(mixLeft, 0);
  mixer.GetOutputData(mixRight, 1);
  left.GetOutputData(leftOnly, 0);
  stereo.GetOutputData(stereoRight, 1);
  for (int i = 0; i < 44; ++i) EXPECT_EQ(mixLeft[i], 0.0f);  // older than the 256 kept frames
  for (int i = 0; i < 256; ++i) EXPECT_EQ(mixLeft[44 + i], out[(744 + i) * 2]) << i;
  for (int i = 0; i < 4; ++i) {
    int frame = 996 + i;
    EXPECT_EQ(mixRight[i], out[frame * 2 + 1]);
    // A source's own output already includes its volume, but not the other source.
    EXPECT_FLOAT_EQ(leftOnly[i], 0.5f * frame / 48000);
    // Channel 1 of the sine is a quarter turn ahead, which makes it a cosine.
    EXPECT_NEAR(stereoRight[i], 0.8f * std::cos(2 * M_PI * 440 * frame / 48000), 1e-4);
  }
}

// Silences the right channel of whatever passes through it.
class RightMute : public AudioFilter {
 public:
  // Works in place on interleaved stereo, where odd indexes are the right channel. The rate is
  // kept for the test to check.
  void Process(std::span<float> stereo, int sampleRate) override {
    rate = sampleRate;
    for (std::size_t i = 1; i < stereo.size(); i += 2) stereo[i] = 0.0f;
  }
  int rate = 0;
};

TEST(Mixer, FiltersChangeOnlyTheirOwnSource) {
  Mixer mixer({.sampleRate = 44100});
  std::vector<float> dc(4410, 0.25f);
  AudioSource filtered = mixer.CreateSource({.clip = AudioClip::FromSamples("dc", dc, 1, 44100)});
  AudioSource plain = mixer.CreateSource({.clip = AudioClip::FromSamples("dc", dc, 1, 44100)});
  auto filter = std::make_shared<RightMute>();
  filtered.AddFilter(filter);
  filtered.Play();
  plain.Play();
  std::vector<float> out = MixFrames(mixer, 10);
  // Both sources give 0.25 per channel. Left sums to 0.5, while right holds only the unfiltered
  // source's 0.25; a filter acting on the whole mix would leave 0 there.
  EXPECT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[1], 0.25f);
  EXPECT_EQ(filter->rate, 44100);
  filtered.RemoveFilter(filter.get());
  EXPECT_EQ(MixFrames(mixer, 10)[1], 0.5f);
}

TEST(AudioClip, CreatedEmptyFilledAndReadWithWrapAround) {
  Log::SetConsole(false);
  auto clip = AudioClip::Create("Cutted", 4, 2, 48000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Cutted");
  EXPECT_EQ(clip->Samples(), 4);
  EXPECT_DOUBLE_EQ(clip->Length(), 4.0 / 48000);
  std::vector<float> all(8, -1.0f);
  ASSERT_TRUE(clip->GetData(all, 0));
  EXPECT_EQ(all, std::vector<float>(8, 0.0f));

  std::vector<float> frames = {1, 2, 3, 4, 5, 6};  // three stereo frames from frame 2: wraps to 0
  // Frames 2, 3 and 0 receive the pairs (1,2), (3,4) and (5,6); frame 1 keeps its zeros.
  ASSERT_TRUE(clip->SetData(frames, 2));
  ASSERT_TRUE(clip->GetData(all, 0));
  EXPECT_EQ(all, (std::vector<float>{5, 6, 0, 0, 1, 2, 3, 4}));
  std::vector<float> two(4);
  ASSERT_TRUE(clip->GetData(two, 3));
  EXPECT_EQ(two, (std::vector<float>{3, 4, 5, 6}));

  // Ten floats are five stereo frames, one more than the clip holds. Wrapping does not excuse data
  // longer than the clip, and an offset must lie within 0 to 3.
  std::vector<float> tooMany(10);
  EXPECT_FALSE(clip->SetData(tooMany, 0));
  EXPECT_FALSE(clip->GetData(two, 4));
  EXPECT_FALSE(clip->GetData(two, -1));
  EXPECT_EQ(AudioClip::Create("x", 0, 1, 48000), nullptr);
  EXPECT_EQ(AudioClip::Create("x", 10, 9, 48000), nullptr);
  EXPECT_EQ(AudioClip::Create("x", 10, 1, 0), nullptr);
  Log::SetConsole(true);
}

}  // namespace
}  // namespace fh
