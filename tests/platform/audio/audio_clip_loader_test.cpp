/*
 * Builds WAV and Ogg Vorbis files in memory, feeds them to the clip loader from disk or as bytes,
 * and checks either the decoded samples or the refusal. Valid inputs go through a round trip:
 * synthesise a tone, encode it, load it, compare. Malformed inputs are mostly made by cutting or
 * patching one small valid WAV at known offsets. A refusal means a null clip, and where a test
 * inspects the log, one error line giving the source or the reason. The error collector hooks the
 * global log, so it has to live across the load it observes.
 */
#include "platform/audio/audio_clip_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/core/log.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace fh {
namespace {

using test::MakeOgg;
using test::MakeWav;
using test::Sine;
using test::WavSample;

// Collects error lines while alive and keeps the console quiet.
class ErrorLog {
 public:
  ErrorLog() {
    Log::SetConsole(false);
    // The listener captures this, so it must be removed before the object goes away; the
    // destructor does that and turns the console back on.
    id_ = Log::AddListener([this](LogKind kind, std::string_view text) {
      if (kind == LogKind::Error) lines.emplace_back(text);
    });
  }
  ~ErrorLog() {
    Log::RemoveListener(id_);
    Log::SetConsole(true);
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

std::vector<float> Samples(const AudioClip& clip) {
  // Samples() counts per channel, so the interleaved buffer needs that number times the channel
  // count: 441 stereo samples take 882 floats.
  std::vector<float> out(static_cast<std::size_t>(clip.Samples()) * clip.Channels());
  EXPECT_TRUE(clip.GetData(out, 0));
  return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before a caller goes on to load the file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

struct WavCase {
  WavSample format;
  int channels;
  bool extensible;
  float tolerance;  // one quantisation step (+1.0 itself is one step short)
};

class WavDecoding : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecoding, FileDecodesToTheWrittenSamples) {
  const WavCase& c = GetParam();
  test::TempDir dir;
  std::vector<float> original = Sine(1000, 44100, 441, c.channels);
  // In a mono case these are the first two samples in time; in stereo they are the two channels of
  // the first one.
  original[0] = -1.0f;  // full scale both ways
  original[1] = 1.0f;
  WriteFile(dir / "tone.wav", MakeWav(original, c.channels, 44100, c.format, c.extensible));

  std::shared_ptr<AudioClip> clip = LoadAudioClipFile(dir / "tone.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "tone");
  EXPECT_EQ(clip->Channels(), c.channels);
  EXPECT_EQ(clip->Frequency(), 44100);
  EXPECT_EQ(clip->Samples(), 441);
  std::vector<float> decoded = Samples(*clip);
  for (std::size_t i = 0; i < original.size(); ++i)
    ASSERT_NEAR(decoded[i], original[i], c.tolerance) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecoding,
                         ::testing::Values(WavCase{WavSample::Pcm8, 1, false, 1.0f / 128},
                                           WavCase{WavSample::Pcm16, 2, false, 1.0f / 32768},
                                           WavCase{WavSample::Pcm24, 1, false, 1.0f / 8388608},
                                           WavCase{WavSample::Pcm32, 2, false, 1e-7f},
                                           WavCase{WavSample::Float32, 2, false, 0.0f},
                                           WavCase{WavSample::Float64, 1, false, 0.0f},
                                           WavCase{WavSample::Pcm16, 2, true, 1.0f / 32768},
                                           WavCase{WavSample::Float32, 1, true, 0.0f}));

TEST(OggDecoding, EncodedToneDecodesToItsLengthFrequencyAndLevel) {
  test::TempDir dir;
  std::vector<float> original = Sine(440, 44100, 44100, 2, 0.5f);
  WriteFile(dir / "tone.ogg", MakeOgg(original, 2, 44100));
  std::shared_ptr<AudioClip> clip = LoadAudioClipFile(dir / "tone.ogg");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 44100);
  EXPECT_EQ(clip->Samples(), 44100);

  // Lossy: compare the middle of the clip within the encoder's error, not bit for bit.
  std::vector<float> decoded = Samples(*clip);
  double error = 0, energy = 0;
  // Skips 4410 samples per channel, 0.1 s, at both ends; the factor 2 is for the interleaved
  // channels. The test then bounds the squared error relative to the signal's own energy, so the
  // limit does not depend on loudness.
  for (std::size_t i = 4410 * 2; i < decoded.size() - 4410 * 2; ++i) {
    error += (decoded[i] - original[i]) * (decoded[i] - original[i]);
    energy += original[i] * original[i];
  }
  EXPECT_LT(error / energy, 1e-3);
  EXPECT_NEAR(test::MeasureFrequency(decoded, 44100, 1), 440.0, 0.5);
}

std::vector<std::uint8_t> ValidWav() { return MakeWav(Sine(440, 8000, 80), 1, 8000, WavSample::Pcm16); }

// Offsets into ValidWav(): "RIFF" size "WAVE", then a 12-byte "LIST" chunk, then "fmt ".
constexpr std::size_t kFmt = 12 + 12 + 8;  // the format chunk's body
// Past the 16-byte format body and the 4-byte "data" tag lies the chunk's size field: 32 + 16 + 4
// = 52.
constexpr std::size_t kDataSize = kFmt + 16 + 4;

// Takes the file by value, so the caller's copy stays valid for the next patch. The patch
// overwrites in place without growing the vector, so at plus the patch length must stay within it.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> b, std::size_t at,
                                  std::vector<std::uint8_t> bytes) {
  std::memcpy(b.data() + at, bytes.data(), bytes.size());
  return b;
}

struct BadFile {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* reason;  // part of the logged line
};

std::vector<BadFile> BadFiles() {
  std::vector<std::uint8_t> wav = ValidWav();
  std::vector<std::uint8_t> ogg = MakeOgg(Sine(440, 8000, 8000), 1, 8000);
  std::vector<std::uint8_t> noise(200);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::vector<std::uint8_t> oggNoise = noise;
  std::memcpy(oggNoise.data(), "OggS", 4);
  // Ends at byte 48, right after the format body and before the "data" tag, so the file is well
  // formed up to there but has no data chunk. The cut below keeps the header and drops the last 10
  // bytes, so the declared size exceeds what is present.
  std::vector<std::uint8_t> noData(wav.begin(), wav.begin() + kDataSize - 4);
  std::vector<std::uint8_t> cutData(wav.begin(), wav.end() - 10);
  // 601 s of 8-bit mono at 1000 Hz, every byte present.
  std::vector<std::uint8_t> tooLong = MakeWav(std::vector<float>(601 * 1000, 0.0f), 1, 1000, WavSample::Pcm8);
  // Patches go into the format chunk's little-endian fields: format tag at +0, channels at +2,
  // sample rate at +4, block size at +12, bits per sample at +14. For example {0, 0, 0, 0x40} is a
  // rate of 0x40000000, over a billion Hz.
  return {
      {"empty", {}, "empty file"},
      {"not audio", noise, "not a WAV or Ogg Vorbis file"},
      {"header only", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 12), "no format chunk"},
      {"no data chunk", noData, "no data chunk"},
      {"data past the end", cutData, "runs past the end"},
      {"no channels", Patched(wav, kFmt + 2, {0, 0}), "0 channels"},
      {"nine channels", Patched(wav, kFmt + 2, {9, 0}), "9 channels"},
      {"zero rate", Patched(wav, kFmt + 4, {0, 0, 0, 0}), "frequency 0 Hz"},
      {"absurd rate", Patched(wav, kFmt + 4, {0, 0, 0, 0x40}), "frequency"},
      {"12-bit", Patched(wav, kFmt + 14, {12, 0}), "unsupported sample format 1 with 12 bits"},
      {"compressed", Patched(wav, kFmt, {2, 0}), "unsupported sample format 2"},
      {"bad block size", Patched(wav, kFmt + 12, {3, 0}), "block size 3"},
      {"over ten minutes", tooLong, "601.0 s is longer than the 600 s allowed"},
      {"ogg noise", oggNoise, "not a readable Ogg Vorbis stream"},
      {"ogg cut in its headers", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 100), "Ogg Vorbis"},
  };
}

TEST(AudioClipLoader, RefusesMalformedAndAbsurdFilesNamingTheSource) {
  for (const BadFile& bad : BadFiles()) {
    // A fresh collector per file makes the count of one line apply to this file alone.
    ErrorLog log;
    std::string source = std::string("sounds/") + bad.name;
    EXPECT_EQ(LoadAudioClip(bad.bytes, source), nullptr) << bad.name;
    ASSERT_EQ(log.lines.size(), 1u) << bad.name;
    EXPECT_NE(log.lines[0].find("[" + source + "]"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(bad.reason), std::string::npos) << bad.name << ": " << log.lines[0];
  }
}

TEST(AudioClipLoader, WavWithEmptyDataChunkIsRefused) {
  ErrorLog log;
  std::vector<std::uint8_t> wav = MakeWav({}, 1, 8000, WavSample::Pcm16);
  EXPECT_EQ(LoadAudioClip(wav, "silence.wav"), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no samples"), std::string::npos) << log.lines[0];
}

TEST(AudioClipLoader, EveryTruncationOfAValidFileIsRefusedOrDecodedWithoutCrashing) {
  ErrorLog log;
  std::vector<std::uint8_t> wav = ValidWav();
  for (std::size_t n = 0; n < wav.size(); ++n) {
    // A WAV declares its sizes up front, so a strict prefix is refused wherever the cut falls,
    // even one byte before the end.
    EXPECT_EQ(LoadAudioClip(std::span(wav).first(n), "cut.wav"), nullptr) << n;
  }
  std::vector<std::uint8_t> ogg = MakeOgg(Sine(440, 8000, 8000), 1, 8000);
  for (std::size_t n = 0; n < ogg.size(); n += 7) {
    std::shared_ptr<AudioClip> clip = LoadAudioClip(std::span(ogg).first(n), "cut.ogg");
    // An Ogg stream is made of pages, so a prefix can still hold playable audio. Either outcome is
    // accepted, but a clip may not claim more than the 8000 samples encoded.
    if (clip) {
      EXPECT_LE(clip->Samples(), 8000);
    }
  }
}

TEST(AudioClipLoader, NonFiniteFloatSamplesReadAsSilence) {
  std::vector<float> samples = {0.5f, NAN, INFINITY, -0.25f};
  std::shared_ptr<AudioClip> clip = LoadAudioClip(MakeWav(samples, 1, 8000, WavSample::Float32), "nan.wav");
  ASSERT_TRUE(clip);
  // NaN does not equal itself, so this comparison can pass only if the bad values were really
  // replaced. The finite neighbours must come through unchanged.
  EXPECT_EQ(Samples(*clip), (std::vector<float>{0.5f, 0.0f, 0.0f, -0.25f}));
}

TEST(AudioClipLoader, MissingFileIsLoggedWithItsPath) {
  ErrorLog log;
  test::TempDir dir;
  EXPECT_EQ(LoadAudioClipFile(dir / "absent.wav"), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("absent.wav"), std::string::npos);
}

}  // namespace
}  // namespace fh
