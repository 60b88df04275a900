// A whole headless run of the app in the dress-up room, spoken to through --microphone and
// listened to through --record-audio: the character's voice comes out at its own pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/app.h"
#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/spectrum.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/voice/voice_fixture.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

// The strongest frequency below `maxHz` in each 2048-frame window of channel 0 from `from` to `to`
// seconds, found and refined as the pitch analysis does; the median of the windows.
double MedianPitch(const AudioClip& clip, double from, double to, double maxHz) {
  Spectrum s(1024);
  std::vector<float> all(std::size_t(clip.Samples()) * clip.Channels()), window(2048), bins(1024);
  clip.GetData(all, 0);
  const double bin = clip.Frequency() / 2.0 / 1024;
  std::vector<double> found;
  for (int start = int(from * clip.Frequency()); start + 2048 <= int(to * clip.Frequency()); start += 1024) {
    for (int i = 0; i < 2048; ++i) window[i] = all[std::size_t(start + i) * clip.Channels()];
    s.Compute(window, bins);
    const int top = int(maxHz / bin);
    const int n = int(std::max_element(bins.begin() + 1, bins.begin() + top) - bins.begin());
    const double dL = bins[n - 1] / bins[n], dR = bins[n + 1] / bins[n];
    found.push_back((n + 0.5 * (dR * dR - dL * dL)) * bin);
  }
  if (found.empty()) return 0;
  std::nth_element(found.begin(), found.begin() + found.size() / 2, found.end());
  return found[found.size() / 2];
}

TEST(VoiceSession, TheRecordedRunShowsTheChildsVoicePlayedBackAtTheCharactersPitch) {
  TempDir dir;
  const auto speech = dir.path() / "speech.wav";
  const auto bytes = MakeWav(Speech(300, 1.2), 1, 48000, WavSample::Pcm16);
  std::ofstream(speech, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto script = dir.path() / "session.txt";
  // Purple hair, the cap on, then hold the microphone button for one second (60 frames of
  // 1/60 s) from frame 60.
  std::ofstream(script) << "frame 5 tap Pot4\n"
                           "frame 10 drag 0 Hat1 -> Character/Body/Head/Hat 20\n"
                           "frame 60 press Screen/MicButton 60\n";

  app::Options o;
  o.headless = true;
  o.frames = 420;
  o.scene = "Dressup";
  o.dataDir = (dir.path() / "data").string();
  o.inputScript = script.string();
  o.microphone = speech.string();
  o.recordAudio = (dir.path() / "heard.wav").string();
  // The character mid-sentence, for the README when FH_SCREENSHOT_DIR is set.
  const char* shots = std::getenv("FH_SCREENSHOT_DIR");
  o.screenshots.push_back({195, ((shots ? fs::path(shots) : dir.path()) / "dressup.png").string()});
  ASSERT_EQ(app::Run(o, {}), 0);

  auto heard = LoadAudioClipFile(dir.path() / "heard.wav");
  ASSERT_TRUE(heard);
  EXPECT_NEAR(heard->Length(), 420.0 / 60, 0.05);
  // Recording ends 0.6 s after the release at 2 s; the voice then speaks for 1.6 s, 1.2 s of it
  // the child's tone.
  const double bin = 48000.0 / 2 / 1024;
  EXPECT_NEAR(MedianPitch(*heard, 2.8, 3.7, 1000), 400.0, bin);
  // While the child spoke nothing of the microphone was heard (no echo).
  std::vector<float> during(std::size_t(0.7 * 48000) * 2);
  heard->GetData(during, int(1.2 * 48000));
  EXPECT_LT(Peak(during), 0.01f);
}

}  // namespace
}  // namespace fh::test
