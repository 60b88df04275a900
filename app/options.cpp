/*
 * Turns the command line into the Options that the rest of the run reads. The arguments are walked
 * once, left to right, and each name is looked up in tables that pair it either with a field of
 * Options or with a function that checks the value and stores it. The first argument that is
 * refused ends the parse with a sentence in `error` and no options at all, so a half-filled
 * Options never leaves here. Pairs of options that exclude each other are judged after the walk,
 * whatever their order.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "framework/config/build_config_util.h"

namespace fh::app {

namespace {

// True only when the whole text is a decimal number that fits: "12x" stops at the x, short of the
// end, and is refused, as are an empty text, a leading space or a plus sign. A minus sign passes,
// so callers check the range themselves. `out` may have been written even when the result is
// false.
bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// stof throws when there is no number or it is out of range, and the catch turns that into false.
// It also reads "inf" and "nan", which isfinite refuses, and stops early at trailing text: "0.1s"
// uses 3 of 4 characters.
bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

// Written by hand, apart from the tables below: a new option or a changed default has to be
// entered here as well.
std::string HelpText() {
  return R"(Usage: fernhollow [options]

Opens Fernhollow in a window (1024x768; F11 toggles full screen, Escape is the back key).

Options:
  --headless              run without a display on a virtual clock
  --frames N              headless: number of frames to run (default 600)
  --dt SECONDS            headless: duration of one frame (default 0.016667)
  --input FILE            headless: a script of touches and key presses
  --screenshot FRAME:FILE write a PNG screenshot after frame FRAME (repeatable; also in a window)
  --data-dir DIR          the persistent data folder (preferences, cache, logs)
  --scene NAME            start in the named scene instead of the first of the build
  --shortcut SCENE        open as through the launcher shortcut of a play scene
  --resources DIR         an extra resource folder, searched first (repeatable)
  --size WxH              window or headless picture size in pixels (default 1024x768)
  --microphone FILE.wav   the only microphone: it speaks the file from its start at each recording
  --no-microphone         run without any microphone
  --record-audio FILE.wav write everything the app plays to a WAV file
  --camera FILE.png|pattern
                          a virtual camera showing a picture or a moving test pattern
                          (repeatable; replaces the device's cameras)
  --no-camera             run as on a device without a camera
  --deny microphone|camera|storage
                          refuse that permission (repeatable)
  --pictures-dir DIR      the folder photos are saved into (default: Pictures/Fernhollow)
  --server-base URL       ask the maker's servers at URL (http://HOST:PORT) for this run, in
                          place of the build configuration's addresses; scripts/run.sh passes
                          its stand-in server's (port 8765, a free one when that is taken, or
                          FH_SERVER_PORT; 0 there picks any free port)
  --monkey SEED           random taps, drags, pinches and back keys at a child's pace, with a
                          report of errors, frame times and memory at the end (the app's own
                          random choices are seeded with SEED too, unless --seed is given)
  --seed N                seed the app's random choices (0 to 4294967295) so that a run
                          replays exactly; without it they differ from run to run
  --single-instance       headless: hand over to a running copy with the same data folder, as
                          a window does; --no-single-instance lets a window run beside one
  --help                  show this text
)";
}

namespace {

// Options that only switch something on, or store their value as given.
constexpr std::pair<const char*, bool Options::*> kSwitches[] = {
    {"--help", &Options::help},          {"-h", &Options::help},
    {"--headless", &Options::headless},  {"--no-microphone", &Options::noMicrophone},
    {"--no-camera", &Options::noCamera},
};
// An empty value is accepted here and then counts as the option not being given, since the
// start-up code tests these fields with empty().
constexpr std::pair<const char*, std::string Options::*> kTexts[] = {
    {"--input", &Options::inputScript},
    {"--data-dir", &Options::dataDir},
    {"--scene", &Options::scene},
    {"--shortcut", &Options::shortcut},
    {"--microphone", &Options::microphone},
    {"--record-audio", &Options::recordAudio},
    {"--pictures-dir", &Options::picturesDir},
};

// Returns false in every case, so that a parser can set the message and fail in one expression.
bool Refuse(std::string& error, const std::string& what, const std::string& v) {
  error = what + ", got '" + v + "'";
  return false;
}

// Splits at the first colon, so the file name may contain more of them: "5:a:b.png" is frame 5 and
// file "a:b.png". Frames count from 0, and "5:" is refused for its missing file.
bool ParseScreenshot(Options& o, const std::string& v, std::string& error) {
  const size_t colon = v.find(':');
  Screenshot s;
  if (colon == std::string::npos || !ParseInt(v.substr(0, colon), s.frame) || s.frame < 0 ||
      colon + 1 >= v.size())
    return Refuse(error, "--screenshot takes FRAME:FILE.png", v);
  s.file = v.substr(colon + 1);
  o.screenshots.push_back(s);
  return true;
}

// The limits are checked before narrowing to int. `sizeGiven` is set even for the default size,
// because Run then drops the remembered window place.
bool ParseSize(Options& o, const std::string& v, std::string& error) {
  const size_t x = v.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
      h < 64 || w > 8192 || h > 8192)
    return Refuse(error, "--size takes WIDTHxHEIGHT between 64 and 8192", v);
  o.width = int(w);
  o.height = int(h);
  o.sizeGiven = true;
  return true;
}

// Zero is accepted: a headless run then starts up and shuts down without a step.
bool ParseFrames(Options& o, const std::string& v, std::string& error) {
  return (ParseInt(v, o.frames) && o.frames >= 0) ||
         Refuse(error, "--frames takes a whole number of frames", v);
}

bool ParseFrameTime(Options& o, const std::string& v, std::string& error) {
  return (ParseFloat(v, o.dt) && o.dt > 0 && o.dt <= 1) ||
         Refuse(error, "--dt takes seconds per frame between 0 and 1", v);
}

// Nothing is checked yet; SetUpResources refuses a folder that does not exist. The unnamed
// parameter keeps the signature the table needs.
bool ParseResources(Options& o, const std::string& v, std::string&) {
  o.resourceDirs.push_back(v);
  return true;
}

// Seed 0 still starts the monkey, as the run asks whether a seed is present, not whether it is
// nonzero.
bool ParseMonkey(Options& o, const std::string& v, std::string& error) {
  long long seed = 0;
  if (!ParseInt(v, seed) || seed < 0) return Refuse(error, "--monkey takes a whole number seed", v);
  o.monkey = static_cast<unsigned long long>(seed);
  return true;
}

// Checked while still 64 bits wide: 4294967296 would otherwise wrap to 0 in the cast.
bool ParseSeed(Options& o, const std::string& v, std::string& error) {
  long long seed = 0;
  if (!ParseInt(v, seed) || seed < 0 || seed > 0xFFFFFFFFll)
    return Refuse(error, "--seed takes a whole number from 0 to 4294967295", v);
  o.seed = static_cast<std::uint32_t>(seed);
  return true;
}

// The device set-up compares these words again and passes over one it does not know, so a
// misspelling has to be caught here.
bool ParseDenied(Options& o, const std::string& v, std::string& error) {
  if (v != "microphone" && v != "camera" && v != "storage")
    return Refuse(error, "--deny takes microphone, camera or storage", v);
  o.denied.push_back(v);
  return true;
}

// Whether the file can be used as a picture shows only in SetUpDevices, which loads it.
bool ParseCamera(Options& o, const std::string& v, std::string& error) {
  if (v.empty()) return Refuse(error, "--camera takes a picture file or 'pattern'", v);
  o.cameras.push_back(v);
  return true;
}

bool ParseServerBase(Options& o, const std::string& v, std::string& error) {
  if (!Vantor::BuildConfigUtil::IsServerBase(v))
    return Refuse(error, "--server-base takes http://HOST[:PORT] or https://HOST[:PORT]", v);
  o.serverBase = v;
  return true;
}

// Options whose value is checked: false with `error` set when it is not one the option takes.
using ValueParser = bool (*)(Options&, const std::string&, std::string&);
constexpr std::pair<const char*, ValueParser> kCheckedValues[] = {
    {"--frames", ParseFrames},
    {"--dt", ParseFrameTime},
    {"--screenshot", ParseScreenshot},
    {"--size", ParseSize},
    {"--resources", ParseResources},
    {"--monkey", ParseMonkey},
    {"--seed", ParseSeed},
    {"--deny", ParseDenied},
    {"--camera", ParseCamera},
    {"--server-base", ParseServerBase},
};

// Gives the matching row, or null so that the caller can try the next table.
template <typename Table>
auto Find(const Table& table, const std::string& name) -> decltype(&table[0]) {
  for (const auto& row : table)
    if (name == row.first) return &row;
  return nullptr;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Kept out of the switch table, whose rows can only set true; of these two the last one given
    // wins.
    if (a == "--single-instance" || a == "--no-single-instance") {
      o.singleInstance = a == "--single-instance";
      continue;
    }
    // --help does not end the walk, so a bad argument after it is still reported as an error.
    if (const auto* on = Find(kSwitches, a)) {
      o.*(on->second) = true;
      continue;
    }
    const auto* text = Find(kTexts, a);
    const auto* checked = Find(kCheckedValues, a);
    if (!text && !checked) {
      error = "unknown option '" + a + "' (try --help)";
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = a + " needs a value";
      return std::nullopt;
    }
    // The next argument is taken whatever it looks like, which lets "-5" reach its parser and be
    // refused there with a proper message.
    const std::string value = argv[++i];
    if (text)
      o.*(text->second) = value;
    else if (!checked->second(o, value, error))
      return std::nullopt;
  }
  if (o.noMicrophone && !o.microphone.empty()) {
    error = "--microphone and --no-microphone exclude each other";
    return std::nullopt;
  }
  // Without this the pictures would win, since SetUpDevices first sets an empty camera list and
  // then replaces it.
  if (o.noCamera && !o.cameras.empty()) {
    error = "--no-camera and --camera exclude each other";
    return std::nullopt;
  }
  return o;
}

}  // namespace fh::app
