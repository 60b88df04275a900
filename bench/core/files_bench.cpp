// The cost of a durable atomic replace (a temporary file of its own, two flushes, the rename and
// the sweep for stale temporaries), in a folder holding N other files as the market cache does.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <string>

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

}  // namespace

BENCHMARK_MAIN();
