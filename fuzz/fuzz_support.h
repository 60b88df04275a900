// Shared pieces of the fuzz targets: a scratch folder, a quiet log that treats asserts as
// findings, and invariant checks that stop the run.
//
// Every target calls fh::fuzz::Begin() first. Log lines are dropped (set FH_FUZZ_LOG=1 to see
// them while reproducing an input). An assert or exception line means outside data got past a
// check into code that trusts its input, so it aborts like a crash: the fuzzer records the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace fh {
class Engine;
}

namespace fh::fuzz {

/// Sets up the log once per process; call at the start of every input.
void Begin();

/// A folder of this process's own (removed at exit), emptied and returned.
const std::filesystem::path& FreshScratch();

/// Writes `bytes` to `file`, creating its folders.
void WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
void WriteFile(const std::filesystem::path& file, std::string_view text);

/// Prints `what` with the place and aborts: a broken invariant is a finding like a crash.
[[noreturn]] void Fail(const char* what, const char* file, int line);

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Splits `text` at the first line "---" into the part before and the part after (empty when
/// there is no such line); targets that take two files read them from one input this way.
std::pair<std::string_view, std::string_view> SplitAtSeparator(std::string_view text);

/// A headless engine as the tests make it: no resource roots but `resourceRoot` (when given), a
/// fresh preference store and persistent data folder in `dataDir`.
class HeadlessEngine {
 public:
  HeadlessEngine(const std::filesystem::path& dataDir, const std::filesystem::path& resourceRoot = {});
  ~HeadlessEngine();
  Engine& engine() { return *engine_; }
  /// Runs `frames` frames of 1/60 s.
  void Step(int frames);

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace fh::fuzz

#define FH_FUZZ_CHECK(cond)                                                    \
  do {                                                                         \
    if (!(cond)) ::fh::fuzz::Fail("check failed: " #cond, __FILE__, __LINE__); \
  } while (0)
