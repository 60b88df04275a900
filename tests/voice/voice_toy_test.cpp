// The voice toy in the shipped dress-up room: the child holds the microphone button and speaks
// (a file microphone), the character says it back pitched to its own voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/tracking/event_tracker.h"
#include "framework/tracking/log_event_tracker.h"
#include "platform/audio/audio_chorus_filter.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/microphone.h"
#include "platform/device/permissions.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "tests/voice/voice_fixture.h"
#include "voice/chorus_toggle.h"
#include "voice/loudness_reaction.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

// One spectrum bin of 1024 at 48 kHz, in Hz.
constexpr double kBin = 48000.0 / 2 / 1024;

class VoiceToy : public VoiceFixture {};

TEST_F(VoiceToy, ARecordingIsCutToWhatWasSaidAndPlayedBackAtTheCharactersPitch) {
  for (double hz : {300.0, 500.0}) {
    Speak(Speech(hz, 1.2));
    OpenRoom();
    ASSERT_TRUE(ButtonOn());
    Say(1.0);
    EXPECT_TRUE(character().Speaking);
    EXPECT_TRUE(In("Character", "Listen"));
    // The recording goes on for 0.6 s after the release, then the character talks.
    ASSERT_TRUE(h.StepUntil([&] { return toy()._isPlayed; }, 60));
    EXPECT_TRUE(In("Character", "Talk"));
    h.Step(2);
    auto clip = VoiceClip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Cutted");
    EXPECT_NEAR(clip->Length(), 1.0 + 0.6, 2.0 / 60) << hz;
    // The average pitch of the child becomes the character's 400 Hz.
    EXPECT_NEAR(400.0 / BigPitch(), hz, kBin) << hz;

    ASSERT_TRUE(UntilIdle()) << hz;
    EXPECT_FALSE(character().Speaking);
    EXPECT_EQ(At("Effects").GetComponent<AudioSourceComponent>()->Clip()->Name(), "voice_done");
    EXPECT_TRUE(In("Character", "Done") || In("Character", "Rest"));
    ExpectQuiet();
  }
}

// While the child speaks, the level bar follows the mean and the peak bar beside it the peak: a
// sine of 0.5 reads a peak of 75000 on the microphone's scale, 0.15 + 0.5 wide.
TEST_F(VoiceToy, ThePeakBarJumpsOutWithTheVoice) {
  Speak(Speech(300, 1.2));
  OpenRoom();
  EXPECT_NEAR(At("Screen/PeakBar").transform().localScale().x, 0.15f, 1e-4f);
  Press();
  h.StepSeconds(0.5);
  EXPECT_NEAR(At("Screen/PeakBar").transform().localScale().x, 0.65f, 0.02f);
  EXPECT_GT(At("Screen/LevelBar").transform().localScale().x, 0.15f);
  Release();
  ASSERT_TRUE(UntilIdle());
  EXPECT_NEAR(At("Screen/PeakBar").transform().localScale().x, 0.15f, 1e-4f);
}

// The room's other voices are coloured by a chorus that a touch switches off and on again: the
// parrot's hello, the music box and the mirror's chime, which also sets the bubbles off when loud.
TEST_F(VoiceToy, TheRoomsChorusTogglesSwitchWithATouch) {
  OpenRoom();
  At("PhotoButton").SetActive(false);  // at 4:3 it covers the parrot (a layout fault of its own)
  struct Case {
    const char* object;
    float delay;  // ms, once switched on again
  } cases[] = {{"Parrot", 26}, {"MusicBox", 8}, {"Mirror", 10}};
  for (const Case& c : cases) {
    auto* toggle = At(c.object).GetComponent<ChorusToggle>();
    ASSERT_NE(toggle, nullptr) << c.object;
    EXPECT_TRUE(toggle->isStarted) << c.object;
    const Vec3 middle = At(c.object).GetComponent<BoxCollider>()->bounds().center;
    Tap(c.object, middle - At(c.object).transform().position());
    EXPECT_FALSE(toggle->isStarted) << c.object;
    Tap(c.object, middle - At(c.object).transform().position());
    EXPECT_TRUE(toggle->flange) << c.object;
    h.StepSeconds(2.1);
    EXPECT_EQ(At(c.object).GetComponent<AudioChorusFilter>()->filter().Delay(), c.delay) << c.object;
  }
  // The mirror chimes when touched, and its loud chime sets the bubbles off.
  Tap("Mirror",
      At("Mirror").GetComponent<BoxCollider>()->bounds().center - At("Mirror").transform().position());
  EXPECT_TRUE(Sounding("Mirror"));
  float loudest = 0;
  EXPECT_TRUE(h.StepUntil(
      [&] {
        loudest = std::max(loudest, At("Mirror").GetComponent<ChorusLoudnessReaction>()->volume);
        return Sounding("Bubbles");
      },
      60))
      << loudest;
  ExpectQuiet();
}

TEST_F(VoiceToy, SilenceLeavesThePitchWhereTheLastRecordingSetIt) {
  Speak(Speech(300, 1.2));
  OpenRoom();
  Say(1.0);
  ASSERT_TRUE(UntilIdle());
  const float pitch = BigPitch();
  EXPECT_NEAR(pitch, 400.0 / 300.0, 0.12);

  Speak(Speech(300, 0.0, 3.0));
  Say(1.0);
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(BigPitch(), pitch);
}

TEST_F(VoiceToy, PressesWhileBusyAreIgnoredAndQuickTapsStillRecordTheTail) {
  Speak(Speech(300, 3.0));
  OpenRoom();

  // A tap shorter than a frame: down and up in the same frame still records about 0.6 s.
  auto at = Input::Current().ScreenPointOf("Screen/MicButton");
  Input::Current().FeedMouse(PointerAction::Down, *at);
  Input::Current().FeedMouse(PointerAction::Up, *at);
  h.Step();
  ASSERT_TRUE(h.StepUntil([&] { return toy()._isPlayed; }, 60));
  h.Step(2);
  EXPECT_NEAR(VoiceClip()->Length(), 0.6, 2.0 / 60);

  // A press while the character speaks is ignored.
  Press();
  EXPECT_FALSE(recorder()._rec);
  EXPECT_FALSE(toy()._rec);
  Release();
  ASSERT_TRUE(UntilIdle());

  // Release, press and release again within 0.6 s: one recording, stopped 0.6 s after the last release.
  Say(0.5);
  h.StepSeconds(0.3);
  Say(0.2);
  EXPECT_TRUE(toy()._rec);
  ASSERT_TRUE(h.StepUntil([&] { return toy()._isPlayed; }, 60));
  h.Step(2);
  EXPECT_NEAR(VoiceClip()->Length(), 0.5 + 0.3 + 0.2 + 0.6, 3.0 / 60);
  ASSERT_TRUE(UntilIdle());
}

// The button is a press-to-record button: a finger that slides off it while speaking still ends
// the recording when it lifts, with the usual tail.
TEST_F(VoiceToy, AFingerSlidOffTheButtonStillEndsTheRecordingWhenItLifts) {
  Speak(Speech(300, 3.0));
  OpenRoom();
  const Vec2 away = *Input::Current().ScreenPointOf("Screen/MicButton") + Vec2{0, 300};
  Press();
  EXPECT_TRUE(recorder()._rec);
  h.StepSeconds(0.4);
  Input::Current().FeedMouse(PointerAction::Move, away);
  h.StepSeconds(0.4);
  EXPECT_TRUE(recorder()._rec);
  Input::Current().FeedMouse(PointerAction::Up, away);
  h.Step();
  ASSERT_TRUE(h.StepUntil([&] { return toy()._isPlayed; }, 60));
  h.Step(2);
  EXPECT_NEAR(VoiceClip()->Length(), 0.8 + 0.6, 3.0 / 60);
  ASSERT_TRUE(UntilIdle());
  ExpectQuiet();
}

TEST_F(VoiceToy, WithoutAMicrophoneOrPermissionTheButtonIsOffAndNothingSticks) {
  OpenRoom();  // headless: no microphone
  EXPECT_FALSE(ButtonOn());
  Press();
  Release();
  EXPECT_FALSE(character().Speaking);

  // Should a press still get through, the recorder reports the missing device and the toy
  // comes back to idle once released.
  Vantor::EventTracker::Add(std::make_shared<Vantor::LogEventTracker>());
  toy().OnPointerDown();
  h.Step(3);
  EXPECT_TRUE(h.LogContains(VoiceRecorder::kNoMicrophoneEvent)) << h.LogText();
  toy().OnPointerUp();
  ASSERT_TRUE(UntilIdle(2));
  EXPECT_FALSE(character().Speaking);
  EXPECT_TRUE(h.LogContains("idle again")) << h.LogText();
}

TEST_F(VoiceToy, ADeniedMicrophoneKeepsTheButtonOff) {
  Speak(Speech(300, 1.0));
  Permissions::Current().SetDenied(Permission::kMicrophone, true);
  OpenRoom();
  EXPECT_FALSE(ButtonOn());
  Say(0.5);
  h.StepSeconds(1);
  EXPECT_FALSE(character().Speaking);
  EXPECT_FALSE(Microphone::IsRecording(""));

  Permissions::Current().SetDenied(Permission::kMicrophone, false);
  h.Step();
  EXPECT_TRUE(ButtonOn());
}

TEST_F(VoiceToy, AMicrophoneThatGoesAwayDuringARecordingLeavesTheToyIdle) {
  Speak(Speech(300, 3.0));
  OpenRoom();
  Press();
  h.StepSeconds(0.5);
  Microphone::Current().SetBackend(CreateNoMicrophone());
  h.Step();
  EXPECT_FALSE(ButtonOn());
  Release();
  ASSERT_TRUE(UntilIdle(2));
  EXPECT_FALSE(character().Speaking);
  EXPECT_FALSE(toy()._isPlayed);
  EXPECT_TRUE(h.LogContains("went away during a recording")) << h.LogText();
}

TEST_F(VoiceToy, ARecordingStaysInMemoryAndGoesWithTheScene) {
  Speak(Speech(300, 1.2));
  OpenRoom();
  auto files = [&] {
    std::vector<fs::path> all;
    for (const auto& e : fs::recursive_directory_iterator(h.dataDir())) all.push_back(e.path());
    std::sort(all.begin(), all.end());
    return all;
  };
  const auto before = files();
  Say(1.0);
  ASSERT_TRUE(h.StepUntil([&] { return toy()._isPlayed; }, 60));
  h.Step(2);
  std::weak_ptr<AudioClip> recording = VoiceClip();
  ASSERT_FALSE(recording.expired());
  ASSERT_TRUE(UntilIdle());
  EXPECT_EQ(files(), before);

  ASSERT_TRUE(h.LoadScene("Loader"));
  h.Step(2);
  EXPECT_TRUE(recording.expired());
}

}  // namespace
}  // namespace fh::test
