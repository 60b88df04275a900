#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/audio/headless_audio_output.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/core/log.h"
#include "tests/platform/audio/sound_fixtures.h"

namespace fh {
namespace {

std::shared_ptr<AudioClip> Tone(int rate, int seconds = 1) {
  return AudioClip::FromSamples("tone", test::Sine(500, rate, rate * seconds), 1, rate);
}

TEST(HeadlessAudioOutput, MixesExactlyTheFramesTheVirtualClockCovers) {
  Mixer mixer;
  AudioSource source = mixer.CreateSource({.clip = Tone(48000, 3)});
  source.Play();
  HeadlessAudioOutput output(mixer);
  for (int frame = 0; frame < 60; ++frame) output.Advance(1.0 / 60);
  EXPECT_EQ(mixer.MixedFrames(), 48000u);
  EXPECT_NEAR(source.Time(), 1.0, 1e-9);
  for (int frame = 0; frame < 7; ++frame) output.Advance(1.0 / 7);  // 6857.14... frames each
  EXPECT_EQ(mixer.MixedFrames(), 96000u);

  mixer.SetSampleRate(44100);
  output.Advance(0.5);
  EXPECT_EQ(mixer.MixedFrames(), 96000u + 22050u);
  EXPECT_NEAR(source.Time(), 2.5, 1e-9);  // still one clip second per second
}

TEST(HeadlessAudioOutput, SameRunSoundsTheSameEveryTime) {
  auto run = [] {
    Mixer mixer;
    AudioSource a = mixer.CreateSource({.clip = Tone(44100), .volume = 0.6f, .pitch = 1.3f, .loop = true});
    AudioSource b = mixer.CreateSource({.clip = Tone(48000), .volume = 0.3f});
    HeadlessAudioOutput output(mixer);
    a.Play();
    output.Advance(0.1);
    b.Play();
    for (int i = 0; i < 10; ++i) output.Advance(1.0 / 60);
    std::vector<float> last(4096);
    mixer.GetOutputData(last, 0);
    return last;
  };
  std::vector<float> first = run();
  EXPECT_EQ(first, run());
  EXPECT_NE(first, std::vector<float>(4096, 0.0f));
}

// Wakes the test once the device's thread has mixed a few blocks of the filtered source.
class BlockCounter : public AudioFilter {
 public:
  void Process(std::span<float>, int) override {
    std::lock_guard lock(mutex);
    ++blocks;
    changed.notify_all();
  }
  bool WaitFor(int n) {
    std::unique_lock lock(mutex);
    // The deadline only bounds a broken device; the wait ends as soon as the thread has mixed.
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return blocks >= n; });
  }
  std::mutex mutex;
  std::condition_variable changed;
  int blocks = 0;
};

TEST(SdlAudioOutput, DeviceThreadPullsTheMix) {
  Log::SetConsole(false);
  Mixer mixer({.sampleRate = 44100});
  AudioSource source = mixer.CreateSource({.clip = Tone(44100), .loop = true});
  auto counter = std::make_shared<BlockCounter>();
  source.AddFilter(counter);
  source.Play();
  {
    // SDL's dummy driver runs the real callback thread without sound hardware.
    std::unique_ptr<SdlAudioOutput> output =
        SdlAudioOutput::Open(mixer, {.driver = "dummy", .bufferFrames = 512});
    ASSERT_TRUE(output);
    EXPECT_EQ(output->SampleRate(), 44100);
    output->Advance(1.0);  // the device keeps its own time
    ASSERT_TRUE(counter->WaitFor(4));
  }
  std::uint64_t mixed = mixer.MixedFrames();
  EXPECT_GE(mixed, 4u * 512u);
  std::vector<float> last(512);
  source.GetOutputData(last, 0);
  EXPECT_GT(*std::max_element(last.begin(), last.end()), 0.5f);
  EXPECT_EQ(mixer.MixedFrames(), mixed);  // closed: no more callbacks
  Log::SetConsole(true);
}

}  // namespace
}  // namespace fh
