// The fernhollow command line.
//
//   fernhollow [--headless] [--frames N] [--dt SECONDS] [--input FILE] [--screenshot FRAME:FILE.png]...
//              [--data-dir DIR] [--scene NAME] [--resources DIR] [--size WxH] [--help]
//
// Window mode is the default. `--headless` runs the same app with no display on a virtual clock:
// `--frames` frames (default 600) of `--dt` seconds (default 1/60), touches and keys from an
// `--input` script, PNG screenshots at given frames. `--data-dir` replaces the persistent data
// folder; `--scene` starts in a named scene instead of the first of the build.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fh::app {

struct Screenshot {
  long long frame = 0;
  std::string file;
};

struct Options {
  bool help = false;
  bool headless = false;
  long long frames = 600;
  float dt = 1.0f / 60.0f;
  std::string inputScript;
  std::vector<Screenshot> screenshots;
  std::string dataDir;
  std::string scene;
  std::vector<std::string> resourceDirs;
  int width = 1024;
  int height = 768;
  /// One copy per data folder: on in a window (off with --no-single-instance), off headless (on
  /// with --single-instance).
  std::optional<bool> singleInstance;
  bool SingleInstanceWanted() const { return singleInstance.value_or(!headless); }
};

/// Parses argv; on a bad option returns nullopt and sets `error` to a one-line reason.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

/// The text --help prints.
std::string HelpText();

}  // namespace fh::app
