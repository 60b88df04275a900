// Harness: the real engine, headless, on a virtual clock, for tests.
//
//   fh::test::Harness h;                 // an Engine, a temporary data folder, the log captured
//   h.LoadSceneText(R"({"objects": [...]})");
//   h.Step(10);                          // ten frames of 1/60 s
//   EXPECT_TRUE(h.LogContains("Dragg"));
//
// Resources come from the source tree's resources/ folder and the build's generated ones
// (SourceResources(), BuildResources()), plus any folder the test adds.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace fh::test {

/// The shipped resources folder, and the folder of content generated at build time.
std::filesystem::path SourceResources();
std::filesystem::path BuildResources();

struct LogLine {
  LogKind kind;
  std::string text;
};

struct HarnessDef {
  float dt = 1.0f / 60.0f;
  bool echoLog = false;  ///< also print log lines to stderr
};

class Harness {
 public:
  explicit Harness(const HarnessDef& def = {});
  ~Harness();

  Engine& engine() { return *engine_; }
  float dt() const { return def_.dt; }

  void Step(int frames = 1);
  void StepSeconds(double seconds);
  /// Steps until `done` is true or `maxFrames` pass; returns whether it became true.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000);

  /// Loads a scene from JSON text now (not at the end of a frame); returns the data errors.
  std::vector<std::string> LoadSceneText(std::string_view json, std::string name = "Test");
  /// Loads a named scene now through the scene system.
  bool LoadScene(std::string_view name);

  const std::vector<LogLine>& log() const { return log_; }
  bool LogContains(std::string_view text) const;
  int Count(LogKind kind) const;
  void ClearLog() { log_.clear(); }
  std::string LogText() const;

  /// A folder of the test's own, removed afterwards; also the persistent data folder.
  const std::filesystem::path& dataDir() const { return dir_.path(); }

 private:
  HarnessDef def_;
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
  std::vector<LogLine> log_;
  int listener_ = 0;
};

}  // namespace fh::test
