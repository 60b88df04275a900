/*
 * Loads AudioSource components from scene text and judges them by what the engine's mix holds
 * afterwards. The fixture writes two WAV files under a resource root, loads a one-object scene and
 * steps the harness in sixtieths of a second; the tests then read the newest 4096 frames back from
 * the current Audio service, or the source's own clock. A level taken over that window also
 * contains frames mixed before a change, so enough steps must pass between changing a source and
 * measuring it. The last two tests build a window-mode Engine instead and check which output it
 * chose and what it logged.
 */
#include "platform/audio/audio_source_component.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/register_types.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

// The WAV files and in-memory clips share this rate, so expected sample positions derive from it:
// half a second is kClipRate / 2 = 22050.
constexpr int kClipRate = 44100;

float Rms(const std::vector<float>& v) {
  double sum = 0;
  for (float s : v) sum += double(s) * s;
  return float(std::sqrt(sum / v.size()));
}

class AudioSourceScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAudioTypes();
    Resources::AddRoot(h.dataDir() / "res");
    // A second of 440 Hz at 0.8 and a quarter second of a constant 0.25, as shipped sounds.
    WriteWav("Sounds/tone", Sine(440, kClipRate, kClipRate), 1);
    // 11025 equal samples: with a constant clip the gain can be read from a single output sample,
    // so volume 0.5 must show as 0.125 whatever the phase.
    WriteWav("Sounds/level", std::vector<float>(kClipRate / 4, 0.25f), 1);
  }
  // Runs before the member h is destroyed, so the unloading happens while the harness still
  // exists.
  void TearDown() override { Resources::UnloadUnused(); }

  void WriteWav(const std::string& path, const std::vector<float>& samples, int channels) {
    WriteFile(path + ".wav", MakeWav(samples, channels, kClipRate, WavSample::Float32));
  }
  // The path is relative to the resource root. The stream is a temporary, so it is flushed and
  // closed at the end of the statement and the file is complete before a scene loads it.
  void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    auto file = h.dataDir() / "res" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // Loads a scene of one object "Speaker" carrying an AudioSource with the given fields.
  AudioSourceComponent& LoadSpeaker(const std::string& fields) {
    auto errors =
        h.LoadSceneText(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource")" +
                        (fields.empty() ? "" : ", " + fields) + "}]}]}");
    // The streamed message is evaluated only if the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return *GameObject::Find("Speaker")->GetComponent<AudioSourceComponent>();
  }

  // The newest 4096 frames of the whole mix, left channel.
  std::vector<float> Mix() {
    // At a 48 kHz output 4096 frames last about 85 ms, a little over five steps; ten steps
    // therefore replace the whole window.
    std::vector<float> v(4096);
    Audio::Current().GetOutputData(v, 0);
    return v;
  }
  float Level() { return Rms(Mix()); }
  // Interleaves both channels as left, right, left, right, the layout MeasureFrequency is given
  // for mixed output. No step may come between the two reads, or the channels would cover
  // different moments.
  std::vector<float> Stereo() {
    std::vector<float> left = Mix(), right(left.size()), both;
    Audio::Current().GetOutputData(right, 1);
    for (size_t i = 0; i < left.size(); ++i) both.insert(both.end(), {left[i], right[i]});
    return both;
  }

  Harness h;
};

TEST_F(AudioSourceScene, PlaysItsClipOnAwakeAtTheClipsFrequencyAndLevel) {
  AudioSourceComponent& source = LoadSpeaker(R"("clip": "Sounds/tone")");
  ASSERT_TRUE(source.Clip());
  EXPECT_EQ(source.Clip()->Name(), "tone");
  EXPECT_TRUE(source.IsPlaying());

  h.Step(30);  // half a second
  // The frequency is measured on mixed frames, so it needs the output's rate and not the clip's
  // 44100.
  const int rate = Audio::Current().OutputSampleRate();
  EXPECT_NEAR(MeasureFrequency(Stereo(), rate), 440.0, 2.0);
  EXPECT_NEAR(Level(), 0.8f / std::sqrt(2.0f), 0.01f);
  EXPECT_NEAR(source.Time(), 0.5, 1e-6);
  EXPECT_NEAR(source.TimeSamples(), kClipRate / 2, 1);

  // Not looping: it ends after its second and the mix falls silent.
  h.Step(40);
  // 70 steps have run and the clip ended after 60. The ten silent steps since then outlast the
  // window, which is why the level can be compared with exactly 0.
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(AudioSourceScene, DataFieldsReachTheMix) {
  AudioSourceComponent& source =
      LoadSpeaker(R"("clip": "Sounds/tone", "pitch": 2, "loop": true, "volume": 0.5)");
  EXPECT_FLOAT_EQ(source.Pitch(), 2.0f);
  h.Step(80);  // 4/3 s: 8/3 passes of the clip at pitch 2
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(MeasureFrequency(Stereo(), Audio::Current().OutputSampleRate()), 880.0, 4.0);
  // The clip's peak of 0.8 times volume 0.5 is 0.4, and dividing by sqrt(2) turns that peak into
  // an RMS level.
  EXPECT_NEAR(Level(), 0.4f / std::sqrt(2.0f), 0.01f);
  EXPECT_NEAR(source.Time(), 2.0 / 3.0, 1e-6);  // wrapped twice

  // Without playOnAwake, nothing plays until asked.
  h.LoadSceneText(R"({"objects": [{"name": "Quiet", "components": [
      {"type": "AudioSource", "clip": "Sounds/tone", "playOnAwake": false}]}]})");
  auto& quiet = *GameObject::Find("Quiet")->GetComponent<AudioSourceComponent>();
  h.Step(10);
  EXPECT_FALSE(quiet.IsPlaying());
  // Also shows that the looping Speaker of the previous scene no longer sounds.
  EXPECT_EQ(Level(), 0.0f);
  quiet.Play();
  h.Step(10);
  EXPECT_GT(Level(), 0.5f);
}

// The music and sounds volumes each reach only their own sources, also a source that changes group.
TEST_F(AudioSourceScene, MusicAndSoundsHaveVolumesOfTheirOwn) {
  // Uses the constant clip, so the level equals 0.25 times the gains in force. Each volume change
  // is followed by ten steps to clear the older gain out of the window.
  AudioSourceComponent& tune = LoadSpeaker(R"("clip": "Sounds/level", "loop": true, "music": true)");
  h.Step(10);
  EXPECT_NEAR(Level(), 0.25f, 0.01f);
  Audio::Current().SetSoundVolume(0);
  h.Step(10);
  EXPECT_NEAR(Level(), 0.25f, 0.01f) << "the sounds volume leaves the music alone";
  Audio::Current().SetMusicVolume(0.5f);
  h.Step(10);
  EXPECT_NEAR(Level(), 0.125f, 0.01f);
  tune.SetMusic(false);  // now a sound, at the sounds volume of 0
  h.Step(10);
  EXPECT_EQ(Level(), 0.0f);
}

TEST_F(AudioSourceScene, StopsWhenDisabledDeactivatedOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(AudioSourceComponent&)> off;
  } cases[] = {
      {"disabled", [](AudioSourceComponent& s) { s.setEnabled(false); }},
      {"deactivated", [](AudioSourceComponent& s) { s.gameObject().SetActive(false); }},
      {"destroyed", [](AudioSourceComponent& s) { Destroy(&s.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSourceComponent& source = LoadSpeaker(R"("clip": "Sounds/tone", "loop": true)");
    // Adds a one-shot over the looping clip, so silence afterwards requires both kinds of playback
    // to have stopped.
    source.PlayOneShot(source.Clip());
    h.Step(5);
    ASSERT_GT(Level(), 0.5f);
    // The reference must not be used after this call, because one case destroys the object behind
    // it. Only the mix is examined from here on.
    c.off(source);
    h.Step(10);  // longer than the history read back
    EXPECT_EQ(Level(), 0.0f);
  }

  // Enabled again, a playOnAwake source starts over from the beginning.
  AudioSourceComponent& source = LoadSpeaker(R"("clip": "Sounds/tone", "loop": true)");
  // A third of a second puts the clip near sample 14700, which makes a restart at 0
  // distinguishable from a resume.
  h.Step(20);
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();  // refused while inactive
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(h.LogContains("AudioSource on 'Speaker': cannot Play while disabled or inactive"));
  source.gameObject().SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 0);
}

// The shots overlap on a fixed timeline: the first sounds from 0 to 0.25 s, the second from 0.1 to
// 0.35 s. The readings fall at 0.1, 0.2, 0.3 and 0.5 s, giving one shot, both, the second alone,
// then silence.
TEST_F(AudioSourceScene, OneShotsOverlapScaleWithTheSourceAndFreeThemselves) {
  AudioSourceComponent& source = LoadSpeaker(R"("volume": 0.5)");  // no clip of its own
  auto level = Resources::Load<AudioClip>("Sounds/level");
  ASSERT_TRUE(level);
  auto shot = AudioClip::FromSamples("shot", std::vector<float>(kClipRate / 4, 0.25f), 1, kClipRate);
  // Observes the clip without owning it, so it can tell when the last owner has let go.
  std::weak_ptr<AudioClip> watch = shot;

  source.PlayOneShot(level);
  h.Step(6);  // 0.1 s: one sounding
  // Reads just the newest sample, which needs no full window of settled output: 0.25 times the
  // source volume 0.5.
  EXPECT_FLOAT_EQ(Mix().back(), 0.125f);
  // Moving hands over the test's only strong reference; keeping a copy here would stop watch from
  // expiring. The shot's own scale multiplies the source's volume: 0.25 x 0.5 x 0.5 = 0.0625.
  source.PlayOneShot(std::move(shot), 0.5f);
  h.Step(6);  // both sounding
  EXPECT_FLOAT_EQ(Mix().back(), 0.125f + 0.0625f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FALSE(source.Clip());  // the source's own clip is untouched

  h.Step(6);  // 0.3 s: the first has ended
  EXPECT_FLOAT_EQ(Mix().back(), 0.0625f);
  h.Step(12);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_TRUE(watch.expired());  // the ended one-shot let go of its clip
}

TEST_F(AudioSourceScene, VolumeMuteListenerAndPauseShapeTheMix) {
  struct Case {
    const char* what;
    std::function<void(AudioSourceComponent&)> set;
    // A negative value marks the case where no frames may be mixed; MixedFrames is compared there
    // instead of a level.
    float level;     // of the constant 0.25 clip
    // Separates silence from standing still: a muted source still advances 0.1 s, a paused one 0.
    // Freezing the game's time scale does not hold the sound back.
    double advance;  // clip seconds after 0.1 s
  } cases[] = {
      {"full", [](AudioSourceComponent&) {}, 0.25f, 0.1},
      {"volume 0", [](AudioSourceComponent& s) { s.SetVolume(0.0f); }, 0.0f, 0.1},
      {"volume clamped", [](AudioSourceComponent& s) { s.SetVolume(3.0f); }, 0.25f, 0.1},
      {"muted", [](AudioSourceComponent& s) { s.SetMute(true); }, 0.0f, 0.1},
      {"listener at half", [](AudioSourceComponent&) { AudioListener::setVolume(0.5f); }, 0.125f, 0.1},
      {"source paused", [](AudioSourceComponent& s) { s.Pause(); }, 0.0f, 0.0},
      {"listener paused", [](AudioSourceComponent&) { AudioListener::setPause(true); }, -1.0f, 0.0},
      {"game time frozen", [](AudioSourceComponent&) { fh::Time::timeScale = 0; }, 0.25f, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These three settings are static and outlast a scene load, so each case resets them before
    // loading, or it would inherit the previous case's change.
    AudioListener::setVolume(1.0f);
    AudioListener::setPause(false);
    fh::Time::timeScale = 1;
    AudioSourceComponent& source = LoadSpeaker(R"("clip": "Sounds/level", "loop": true)");
    // Plays one step before the change, which is the 1/60 in the expected time. With six more
    // steps the total is about 0.117 s, short of the 0.25 s clip, so looping does not wrap the
    // time.
    h.Step(1);
    c.set(source);
    const std::uint64_t before = Audio::Current().mixer().MixedFrames();
    h.Step(6);
    if (c.level >= 0) {
      EXPECT_FLOAT_EQ(Mix().back(), c.level);
    } else {
      EXPECT_EQ(Audio::Current().mixer().MixedFrames(), before);  // nothing mixed at all
    }
    EXPECT_NEAR(source.Time(), 1.0 / 60 + c.advance, 1e-6);
  }
  // The last case leaves the time scale at 0, so the settings are restored for whatever test runs
  // next.
  AudioListener::setPause(false);
  fh::Time::timeScale = 1;
}

TEST_F(AudioSourceScene, PlayAndStopAreBindableByEventLists) {
  AudioSourceComponent& source = LoadSpeaker(R"("clip": "Sounds/tone", "playOnAwake": false)");
  auto call = [&](const char* op) {
    EventList list;
    list.AddCall({.target = &source.gameObject(), .component = "AudioSource", .op = op});
    list.Invoke();
  };
  call("Play");
  EXPECT_TRUE(source.IsPlaying());
  call("Stop");
  EXPECT_FALSE(source.IsPlaying());
  // Checked before the unknown path further down, which is meant to be reported.
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
  // A one-shot by the sound's path, as scene data binds it; an unknown path is reported.
  auto shot = [&](const char* path) {
    EventList list;
    list.AddCall({.target = &source.gameObject(),
                  .component = "AudioSource",
                  .op = "PlayOneShot",
                  .arg = std::string(path)});
    list.Invoke();
  };
  shot("Sounds/tone");
  // Stop came before this, so only the one-shot can make the source count as playing.
  EXPECT_TRUE(source.IsPlaying());
  shot("Sounds/none");
  EXPECT_TRUE(h.LogContains("AudioSource on 'Speaker': no sound 'Sounds/none' to play")) << h.LogText();
}

TEST_F(AudioSourceScene, CopiesPlayOnTheirOwnVoice) {
  AudioSourceComponent& source = LoadSpeaker(R"("clip": "Sounds/tone", "loop": true, "volume": 0.5)");
  GameObject* copy = Instantiate(source.gameObject());
  auto& other = *copy->GetComponent<AudioSourceComponent>();
  // Compares pointers: the copy shares the clip object while having playback of its own.
  EXPECT_EQ(other.Clip(), source.Clip());
  EXPECT_FLOAT_EQ(other.Volume(), 0.5f);
  EXPECT_TRUE(other.Loop());
  source.Stop();
  h.Step(10);
  EXPECT_TRUE(other.IsPlaying());
  // The level of a single voice at volume 0.5, as the original was stopped before any step.
  EXPECT_NEAR(Level(), 0.4f / std::sqrt(2.0f), 0.01f);
}

TEST_F(AudioSourceScene, BadClipsAndPitchesInSceneDataAreReportedWithTheirSource) {
  WriteFile("Sounds/broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  // The third path leads out of the root and back to a file that does exist, so its refusal is due
  // to the form of the path and not to a missing sound.
  for (const char* path : {"Sounds/missing", "Sounds/broken", "../res/Sounds/tone"}) {
    SCOPED_TRACE(path);
    auto errors = h.LoadSceneText(std::string(R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": ")") +
                                  path + R"("}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("object 'Speaker', AudioSource.clip"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  }
  EXPECT_TRUE(h.LogContains("broken.wav] Clip refused"));

  for (const char* pitch : {"0", "-1"}) {
    SCOPED_TRACE(pitch);
    // Unlike a bad clip, a bad pitch is no load error: LoadSpeaker still expects an empty error
    // list, the complaint goes to the log, and the source plays at pitch 1.
    AudioSourceComponent& source = LoadSpeaker(std::string(R"("clip": "Sounds/tone", "pitch": )") + pitch);
    EXPECT_TRUE(
        h.LogContains("AudioSource on 'Speaker': pitch " + std::string(pitch) + " must be a positive"));
    EXPECT_FLOAT_EQ(source.Pitch(), 1.0f);
    h.Step(30);
    EXPECT_NEAR(source.Time(), 0.5, 1e-6);
  }
}

// The window-mode engine plays on the sound device, and mixes headless when none opens.
TEST(AudioService, WindowModeUsesTheDeviceOrFallsBackToHeadless) {
  Log::SetConsole(false);
  std::vector<std::string> lines;
  int listener = Log::AddListener([&](LogKind, std::string_view t) { lines.emplace_back(t); });
  struct Case {
    const char* driver;
    const char* output;
  } cases[] = {{"dummy", "sdl"}, {"no-such-driver", "headless"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    // Must be set before the Engine is built, since SDL picks its audio driver from this variable
    // when audio starts.
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    Engine engine({.headless = false});
    EXPECT_EQ(Audio::Current().output().Name(), c.output);
  }
  unsetenv("SDL_AUDIODRIVER");
  // The listener holds a reference to lines, so it is removed before that vector goes out of
  // scope.
  Log::RemoveListener(listener);
  Log::SetConsole(true);
  bool warned = false;
  for (const auto& l : lines)
    warned |= l.find("No sound device; mixing on the headless output") != std::string::npos;
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace fh::test

namespace fh::test {
namespace {

// A machine without a sound card: ALSA's configuration names a card that is not there. The app
// says so in one line of its own; the sound library's probing stays off the console.
TEST(AudioService, NoSoundCardIsOneWarningAndNoLibraryNoise) {
  TempDir dir;
  const std::filesystem::path config = dir.path() / "asound.conf";
  std::ofstream(config) << "pcm.!default { type hw card \"nosuchcard\" }\n";
  // Makes ALSA read the file just written in place of its usual configuration; like the driver
  // variable, it has to be in place before the engine starts.
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  Log::SetConsole(false);
  std::vector<std::string> lines;
  int listener = Log::AddListener([&](LogKind, std::string_view t) { lines.emplace_back(t); });

  // The console, caught in a file while the engine starts.
  const std::filesystem::path caught = dir.path() / "stderr.txt";
  // Flushed before and after the swap, so text already buffered does not land in the file and
  // captured text does not escape to the real console.
  std::fflush(stderr);
  // Redirects the descriptor itself, which also catches libraries that write to standard error
  // without going through Log. The duplicate is what later restores it.
  const int saved = dup(2);
  const int file = open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  dup2(file, 2);
  {
    // The engine lives and dies inside this block, so output from its shutdown is captured too.
    Engine engine({.headless = false});
    EXPECT_EQ(Audio::Current().output().Name(), "headless");
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("ALSA_CONFIG_PATH");
  Log::RemoveListener(listener);
  Log::SetConsole(true);

  std::ifstream in(caught);
  const std::string console((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(console, "");
  int audio = 0;
  // Each matching line adds one, so a repeated warning fails the test just as a missing one does.
  for (const auto& l : lines) audio += l.find("AUDIO:") != std::string::npos;
  EXPECT_EQ(audio, 1) << testing::PrintToString(lines);
}

}  // namespace
}  // namespace fh::test
