// The main thread's cost of the session recording in one frame: a 60 Hz frame of the 48 kHz
// stereo mix converted and added to the WAV file, and the header brought up to date.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // Required for: mkdtemp()

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/wav_writer.h"

namespace {

namespace fs = std::filesystem;

void BM_RecordOneFrame(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "fh-recording-bench-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  std::vector<float> block(800 * 2);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = 0.5f * std::sin(float(i) * 0.05f);
  auto writer = fh::WavWriter::Open(folder / "session.wav", 48000, 2);
  int frames = 0;
  for (auto _ : state) {
    writer->Write(block);
    writer->Flush();
    // A fresh file now and then, so that the run measures frames and not a file of gigabytes.
    if (++frames % 20000 == 0) writer = fh::WavWriter::Open(folder / "session.wav", 48000, 2);
  }
  if (!writer->IsOpen()) state.SkipWithError("the recording failed");
  writer.reset();
  fs::remove_all(folder);
}
BENCHMARK(BM_RecordOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
