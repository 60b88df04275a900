// The voice toy's parts on their own: the pitch measurement of one spectrum, and the chorus toggles.
#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "platform/audio/audio_chorus_filter.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "tests/support/harness.h"
#include "voice/chorus_toggle.h"
#include "voice/loudness_reaction.h"
#include "voice/pitch_control.h"

namespace fh::test {
namespace {

TEST(PitchControl, ThePeakIsTheFirstLoudestBinRefinedByItsNeighboursExceptAtTheEnds) {
  PitchControl p;
  p.fSample = 48000;  // 23.4375 Hz a bin
  const float bin = 23.4375f;
  struct Case {
    std::vector<std::pair<int, float>> bins;
    float hz;
  } cases[] = {
      {{{10, 0.5f}}, 10 * bin},                                // lone peak: no shift
      {{{10, 0.5f}, {11, 0.25f}}, (10 + 0.5f * 0.25f) * bin},  // pulled toward the louder side
      {{{10, 0.5f}, {9, 0.25f}, {11, 0.25f}}, 10 * bin},       // balanced
      {{{0, 0.5f}, {1, 0.25f}}, 0.0f},                         // bin 0: not refined, reads 0
      {{{1023, 0.5f}, {1022, 0.25f}}, 1023 * bin},             // last bin: not refined
      {{{10, 0.5f}, {20, 0.5f}}, 10 * bin},                    // a tie keeps the lower bin
      {{{10, 0.009f}}, 0.0f},                                  // under the threshold: silence
  };
  for (const Case& c : cases) {
    p.spectrum.assign(1024, 0.0f);
    for (auto [i, v] : c.bins) p.spectrum[i] = v;
    EXPECT_NEAR(p.Measure(), c.hz, 1e-3f) << c.bins.front().first;
  }
}

class ChorusToggles : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAllTypes(); }
  template <class T>
  T& Make(const char* name) {
    auto errors =
        h.LoadSceneText(std::string(R"({"objects": [{"name": ")") + name +
                        R"(", "components": [{"type": "AudioSource", "loop": true, "playOnAwake": false},
        {"type": "AudioChorusFilter", "delay": 40, "rate": 0.5}, {"type": ")" +
                        name + R"("}]}]})");
    EXPECT_TRUE(errors.empty()) << errors.front();
    return *GameObject::Find(name)->GetComponent<T>();
  }
  Harness h;
};

TEST_F(ChorusToggles, ATapOnStartsTheSoundAndTheSettingsArriveInTheFirstSecondOfTheCycle) {
  Flanger& f = Make<Flanger>("Flanger");
  auto* source = f.GetComponent<AudioSourceComponent>();
  source->SetClip(AudioClip::Create("hum", 48000, 1, 48000));
  const auto& chorus = f.GetComponent<AudioChorusFilter>()->filter();
  // Wait until the 2 s cycle is in its second second: the settings must wait for the next cycle.
  h.StepUntil([] { return std::fmod(Time::time, 2.0) >= 1.05; });
  f.Toggle();
  EXPECT_TRUE(f.isStarted && f.flange);
  h.Step();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(f.once);
  EXPECT_EQ(chorus.Delay(), 40.0f);
  h.StepUntil([] { return std::fmod(Time::time, 2.0) < 1.0; });
  h.Step();
  EXPECT_TRUE(f.once);
  EXPECT_EQ(chorus.Delay(), 26.0f);
  EXPECT_EQ(chorus.Rate(), 6.0f);

  f.Toggle();
  EXPECT_FALSE(f.isStarted || f.flange || f.once);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(ChorusToggles, TheRecordingTogglesStartOnAndNeverTouchTheirSound) {
  ChorusLoudnessReaction& v = Make<ChorusLoudnessReaction>("voice4_rec");
  EXPECT_TRUE(v.isStarted);
  v.Toggle();  // the first tap switches it off
  EXPECT_FALSE(v.isStarted);
  v.Toggle();
  EXPECT_TRUE(v.flange);
  h.StepSeconds(1.3);  // 1.2 s cycle
  EXPECT_EQ(v.GetComponent<AudioChorusFilter>()->filter().Delay(), 10.0f);
  EXPECT_FALSE(v.GetComponent<AudioSourceComponent>()->IsPlaying());
}

}  // namespace
}  // namespace fh::test
