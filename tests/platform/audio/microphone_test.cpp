// Microphones on the engine's clock (the file microphone), described mixers and their snapshots,
// and the session recording read back as a file.
#include "platform/audio/microphone.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/file_microphone.h"
#include "platform/core/resources.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/harness.h"

namespace fh {
namespace {

using test::Harness;

// Writes mono samples as a 16-bit WAV file and returns the path, so the call can stand inside
// another. The stream is a temporary that closes at the end of its statement, so the file is
// complete before anyone opens it.
std::filesystem::path WriteWav(const std::filesystem::path& path, const std::vector<float>& mono, int rate) {
  auto bytes = test::MakeWav(mono, 1, rate, test::WavSample::Pcm16);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

TEST(FileMicrophone, RecordsTheFileAtTheClocksPaceThenSilenceAndStopsWhenFull) {
  Harness h;
  // Half a second of 440 Hz at 44.1 kHz, recorded at 48 kHz into one second.
  auto mic = CreateFileMicrophone(WriteWav(h.dataDir() / "voice.wav", test::Sine(440, 44100, 22050), 44100));
  // Must hold before the next line, which moves the microphone into the backend and leaves this
  // pointer empty.
  ASSERT_TRUE(mic);
  Microphone::Current().SetBackend(std::move(mic));
  ASSERT_EQ(Microphone::devices(), std::vector<std::string>{"File microphone (voice.wav)"});

  // One second at 48000 Hz without looping gives a clip of 48000 samples, allocated in full at the
  // start.
  auto clip = Microphone::Start("", false, 1, 48000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Samples(), 48000);
  EXPECT_EQ(clip->Channels(), 1);
  h.StepSeconds(0.25);
  // 0.25 s x 48000 = 12000 frames. The margin of 800 is a sixtieth of a second.
  EXPECT_NEAR(Microphone::GetPosition(""), 12000, 800);
  EXPECT_GT(Microphone::Level(), 0.2f);  // a sine of 0.8: power 0.32
  EXPECT_NEAR(Microphone::Peak(), 0.8f, 0.01f);

  // Now at 0.75 s, while the file holds only 0.5 s of sound. Level and peak follow the newest
  // input, so they fall to zero although the clip still contains the tone.
  h.StepSeconds(0.5);  // past the file's end
  EXPECT_NEAR(Microphone::Level(), 0.0f, 1e-6f);
  EXPECT_NEAR(Microphone::Peak(), 0.0f, 1e-6f);
  std::vector<float> data(48000);
  clip->GetData(data, 0);
  std::vector<float> stereo;
  // Frames 4800 to 19200 are 0.1 s to 0.4 s, well inside the sound. Each sample is doubled because
  // MeasureFrequency expects interleaved stereo.
  for (int i = 4800; i < 19200; ++i) stereo.insert(stereo.end(), {data[i], data[i]});
  // Proves the conversion between rates: 44.1 kHz samples copied unconverted into a 48 kHz clip
  // would read as about 479 Hz.
  EXPECT_NEAR(test::MeasureFrequency(stereo, 48000), 440.0, 2.0);

  h.StepSeconds(0.5);  // the clip is full: the recording has ended by itself
  EXPECT_FALSE(Microphone::IsRecording(""));
  EXPECT_EQ(Microphone::GetPosition(""), 0);
}

TEST(FileMicrophone, ADeviceThatGoesAwayEndsTheRecordingAndBadFilesAreRefused) {
  Harness h;
  Microphone::Current().SetBackend(
      CreateFileMicrophone(WriteWav(h.dataDir() / "v.wav", test::Sine(300, 48000, 48000), 48000)));
  // Ten seconds leave plenty of room, so the end seen below comes from the change of backend and
  // not from a full clip.
  ASSERT_TRUE(Microphone::Start("", false, 10, 48000));
  h.Step(5);
  EXPECT_TRUE(Microphone::IsRecording(""));
  Microphone::Current().SetBackend(CreateNoMicrophone());
  // One step gives the engine the chance to notice that the device is gone.
  h.Step();
  EXPECT_FALSE(Microphone::IsRecording(""));
  EXPECT_TRUE(Microphone::devices().empty());
  EXPECT_FALSE(Microphone::Start("", false, 10, 48000));

  std::ofstream(h.dataDir() / "junk.wav") << "not a sound";
  EXPECT_FALSE(CreateFileMicrophone(h.dataDir() / "junk.wav"));
}

// "Voice" stands before "Mic" because a parent has to be an earlier group. The expose entry gives
// the effect's pitch parameter the name by which GetFloat and SetFloat reach it.
constexpr const char* kMixer = R"({ "groups": [
    {"name": "Voice", "effects": [{"type": "PitchShifter", "pitch": 1, "expose": {"pitch": "BigPitch"}}]},
    {"name": "Mic", "parent": "Voice", "volume": 0} ],
  "snapshots": [ {"name": "Default", "volumes": {"Voice": 1}}, {"name": "REC", "volumes": {"Voice": 0.2}} ] })";

TEST(AudioMixer, ExposedParametersAndSnapshotsMoveTheEnginesMix) {
  Harness h;
  std::string error;
  auto m = AudioMixer::Parse(kMixer, "Mixers/Test", error);
  ASSERT_TRUE(m) << error;
  float v = 0;
  EXPECT_TRUE(m->GetFloat("BigPitch", v));
  EXPECT_EQ(v, 1.0f);
  EXPECT_TRUE(m->SetFloat("BigPitch", 1.25f));
  EXPECT_TRUE(m->GetFloat("BigPitch", v));
  EXPECT_EQ(v, 1.25f);
  EXPECT_FALSE(m->SetFloat("Nope", 1.0f));

  Mixer& mixer = Audio::Current().mixer();
  const MixerGroupId voice = m->GroupId("Voice");
  EXPECT_EQ(mixer.GroupVolume(m->GroupId("Mic")), 0.0f);
  ASSERT_TRUE(m->TransitionTo("REC", 0.5f));
  h.StepSeconds(0.25);
  // Halfway through the 0.5 s transition the volume is halfway from 1 to 0.2, which is 0.6.
  EXPECT_NEAR(mixer.GroupVolume(voice), 0.6f, 0.05f);
  // Runs past the end of the transition, where the volume must rest on the target without
  // overshooting.
  h.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(mixer.GroupVolume(voice), 0.2f);
  EXPECT_FALSE(m->TransitionTo("Loud", 0.1f));
}

TEST(AudioMixer, MalformedDescriptionsAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "repeated"},
      {R"({"groups": [{"name": "A", "parent": "B"}]})", "no earlier group 'B'"},
      {R"({"groups": [{"name": "A", "effects": [{"type": "Reverb"}]}]})", "unknown effect 'Reverb'"},
      {R"({"groups": [{"name": "A", "effects": [{"type": "Chorus", "expose": {"pitch": "P"}}]}]})",
       "no parameter 'pitch'"},
      {R"({"groups": [{"name": "A", "volume": 2}]})", "[0, 1]"},
      {R"({"groups": [{"name": "A"}], "snapshots": [{"name": "S", "volumes": {"B": 1}}]})", "no group 'B'"},
      {R"({"groups": 3})", ""},
      {"{", ""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a reason left by an earlier refusal cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(AudioMixer::Parse(c.json, "m", error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
  }
}

TEST(SessionRecording, WritesTheFinalMixToAWavFileThatDecodes) {
  Harness h;
  const auto file = h.dataDir() / "session.wav";
  ASSERT_TRUE(Audio::Current().RecordTo(file));
  AudioSource s = Audio::Current().mixer().CreateSource(
      {.clip = AudioClip::FromSamples("t", test::Sine(500, 48000, 48000), 1, 48000), .volume = 0.5f});
  s.Play();
  // The sound lasts 1 s and the recording 1.5 s: the file's length must follow the clock, with
  // silence after the tone.
  h.StepSeconds(1.5);
  Audio::Current().StopRecording();
  auto clip = LoadAudioClipFile(file);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_NEAR(clip->Length(), 1.5, 0.02);
  std::vector<float> all(std::size_t(clip->Samples()) * 2);
  clip->GetData(all, 0);
  // Skips the first 0.1 s and takes 38400 frames, ending at 0.9 s, before the tone stops. The
  // factors of 2 are for the two interleaved channels.
  std::span<const float> sound(all.data() + 2 * 4800, 2 * 38400);
  EXPECT_NEAR(test::MeasureFrequency(sound, 48000), 500.0, 1.0);
  // The tone's amplitude of 0.8 at volume 0.5 gives 0.4.
  EXPECT_NEAR(test::Peak(sound), 0.4f, 0.01f);

  // Missing folders are not created for a recording; the call just reports failure.
  EXPECT_FALSE(Audio::Current().RecordTo(h.dataDir() / "no" / "such" / "folder.wav"));
}

}  // namespace
}  // namespace fh
