// The cost of a durable atomic replace (a temporary file of its own, two flushes, the rename and
// the sweep for stale temporaries), in a folder holding N other files as the market cache does,
// and of saving a photo under a new name that never replaces one.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  explicit Folder(int files) {
    std::string pattern = (fs::temp_directory_path() / "fh-files-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
    for (int i = 0; i < files; ++i)
      fh::Files::WriteAtomic(path / ("banner" + std::to_string(i)), std::string(100, 'x'));
  }
  ~Folder() { fs::remove_all(path); }
};

void BM_WriteAtomic(benchmark::State& state) {
  Folder folder(int(state.range(0)));
  const std::string text(4096, 'p');
  for (auto _ : state) {
    if (!fh::Files::WriteAtomic(folder.path / "prefs.json", text)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteAtomic)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

// A photo of 200 kB put into a folder of N photos: moved in by a link (the data folder's file
// system), or copied into a new file (another one).
void BM_PublishPhoto(benchmark::State& state) {
  Folder folder(int(state.range(0)));
  const bool copy = state.range(1) != 0;
  const std::vector<std::uint8_t> jpeg(200 * 1024, 0x5a);
  int n = 0;
  for (auto _ : state) {
    const fs::path photo = folder.path / ("photo" + std::to_string(n++) + ".jpg");
    state.PauseTiming();
    if (!copy) fh::Files::WriteAtomic(folder.path / "staged.jpg", jpeg);
    state.ResumeTiming();
    const fh::FileStatus saved =
        copy ? fh::Files::WriteNew(photo, jpeg) : fh::Files::MoveNoReplace(folder.path / "staged.jpg", photo);
    if (!saved) state.SkipWithError("publish failed");
  }
}
BENCHMARK(BM_PublishPhoto)
    ->ArgsProduct({{0, 500}, {0, 1}})
    ->ArgNames({"photos", "copy"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
