// The fernhollow command line.
//
//   fernhollow [--headless] [--frames N] [--dt SECONDS] [--input FILE] [--screenshot FRAME:FILE.png]...
//              [--data-dir DIR] [--scene NAME] [--shortcut SCENE] [--resources DIR] [--size WxH]
//              [--microphone FILE.wav | --no-microphone] [--record-audio FILE.wav]
//              [--camera FILE.png|pattern]... [--no-camera] [--deny microphone|camera|storage]...
//              [--pictures-dir DIR] [--server-base URL] [--monkey SEED] [--seed N] [--help]
//
// Window mode is the default. `--headless` runs the same app with no display on a virtual clock:
// `--frames` frames (default 600) of `--dt` seconds (default 1/60), touches and keys from an
// `--input` script, PNG screenshots at given frames. `--data-dir` replaces the persistent data
// folder; `--scene` starts in a named scene instead of the first of the build. `--shortcut` is the
// launcher shortcut that opened the app (the desktop entry's actions pass it): the app starts as
// usual and its shortcut handler then opens that scene through the loader.
//
// Sound devices: in a window the microphones are the system's capture devices, headless there are
// none. `--microphone` makes a WAV file the only microphone (it speaks from its start at each
// recording), `--no-microphone` removes them all. `--deny microphone` runs as a device whose user
// refused the microphone. `--record-audio` writes everything the app plays to a WAV file (a
// developer's aid; nothing else is written).
//
// Photo booth: each `--camera` is a virtual camera of its own (a still picture, or a moving test
// pattern) and together they replace the device's cameras; `--no-camera` plays a device without
// one. `--deny camera` or `--deny storage` refuses that permission. `--pictures-dir` is the
// folder saved photos go into instead of the user's Pictures/Fernhollow.
//
// `--server-base URL` sends every request to the maker's servers to URL for this run, in place of
// the addresses of the build configuration (scripts/run.sh passes the port its stand-in server got).
//
// `--monkey SEED` plays at random (app/monkey.h) and prints a report at the end: gestures, error
// lines, the longest frame and resident memory at the start, after 5 minutes and at the end.
// `--seed N` seeds the app's own random choices (the engine's generator and every generator it
// would seed from the clock), so that a headless run with the same input, or a monkey, replays
// exactly; a monkey without --seed uses its own seed for them. EngineSeed() says which applies.
#pragma once

#include <cstdint>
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
  std::string shortcut;
  std::vector<std::string> resourceDirs;
  int width = 1024;
  int height = 768;
  /// --size was given (it wins over the window's remembered size).
  bool sizeGiven = false;
  std::string microphone;
  bool noMicrophone = false;
  std::string recordAudio;
  /// Photo booth: virtual cameras ("pattern" or a picture file), in order.
  std::vector<std::string> cameras;
  bool noCamera = false;
  /// Permissions refused: "microphone", "camera", "storage".
  std::vector<std::string> denied;
  std::string picturesDir;
  /// Every maker server at this address for the run; empty: the build configuration's.
  std::string serverBase;
  /// One copy per data folder: on in a window (off with --no-single-instance), off headless (on
  /// with --single-instance).
  std::optional<bool> singleInstance;
  /// Random play from this seed (see Monkey), with a report of the run at its end.
  std::optional<unsigned long long> monkey;
  /// The seed of the app's random choices.
  std::optional<std::uint32_t> seed;
  // A browser tab is its own copy: there is no other process to hand over to.
#ifdef __EMSCRIPTEN__
  bool SingleInstanceWanted() const { return singleInstance.value_or(false); }
#else
  bool SingleInstanceWanted() const { return singleInstance.value_or(!headless); }
#endif
  /// --seed, else the monkey's seed, else none (seeded by the system).
  std::optional<std::uint32_t> EngineSeed() const {
    if (seed) return seed;
    if (monkey) return static_cast<std::uint32_t>(*monkey);
    return std::nullopt;
  }
};

/// Parses argv; on a bad option returns nullopt and sets `error` to a one-line reason.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

/// The text --help prints.
std::string HelpText();

}  // namespace fh::app
