#include "platform/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/audio/audio_clip_loader.h"
#include "platform/core/files.h"
#include "tests/platform/audio/sound_fixtures.h"
#include "tests/support/harness.h"

namespace fh {
namespace {

// A disk that fills up during a recording: the writer stops, says so once, and the file plays
// whole up to its last flush.
TEST(WavWriter, AFailingWriteStopsTheRecordingWithAFileThatPlaysToItsLastFlush) {
  test::Harness h;
  const auto file = h.dataDir() / "session.wav";
  auto writer = WavWriter::Open(file, 8000, 2);
  ASSERT_TRUE(writer);
  const std::vector<float> tone = test::Sine(400, 8000, 1600, 2);
  writer->Write(tone);
  writer->Flush();
  writer->Write(tone);
  h.ClearLog();
  Files::InjectFault(FileStep::Write, 1, ENOSPC);
  writer->Write(tone);
  Files::ClearFaults();
  EXPECT_FALSE(writer->IsOpen());
  writer->Write(tone);
  writer->Close();
  EXPECT_EQ(h.Count(LogKind::Error), 1) << h.LogText();
  EXPECT_TRUE(h.LogContains("session.wav")) << h.LogText();

  EXPECT_EQ(Files::ReadBytes(file)->size(), 44u + 1600 * 4) << "no data past what the header tells";
  auto clip = LoadAudioClipFile(file);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Samples(), 1600);
}

}  // namespace
}  // namespace fh
