#include "app/options.h"

#include <charconv>
#include <cmath>

#include "framework/config/build_config_util.h"

namespace fh::app {

namespace {

bool ParseInt(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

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

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  auto value = [&](int& i, const std::string& name) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      error = name + " needs a value";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (!ParseInt(*v, o.frames) || o.frames < 0) {
        error = "--frames takes a whole number of frames, got '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (!ParseFloat(*v, o.dt) || o.dt <= 0 || o.dt > 1) {
        error = "--dt takes seconds per frame between 0 and 1, got '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--input") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.inputScript = *v;
    } else if (a == "--screenshot") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      const size_t colon = v->find(':');
      Screenshot s;
      if (colon == std::string::npos || !ParseInt(v->substr(0, colon), s.frame) || s.frame < 0 ||
          colon + 1 >= v->size()) {
        error = "--screenshot takes FRAME:FILE.png, got '" + *v + "'";
        return std::nullopt;
      }
      s.file = v->substr(colon + 1);
      o.screenshots.push_back(s);
    } else if (a == "--data-dir") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--scene") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--shortcut") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.shortcut = *v;
    } else if (a == "--resources") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.resourceDirs.push_back(*v);
    } else if (a == "--monkey") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      long long seed = 0;
      if (!ParseInt(*v, seed) || seed < 0) {
        error = "--monkey takes a whole number seed, got '" + *v + "'";
        return std::nullopt;
      }
      o.monkey = static_cast<unsigned long long>(seed);
    } else if (a == "--seed") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      long long seed = 0;
      if (!ParseInt(*v, seed) || seed < 0 || seed > 0xFFFFFFFFll) {
        error = "--seed takes a whole number from 0 to 4294967295, got '" + *v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<std::uint32_t>(seed);
    } else if (a == "--single-instance" || a == "--no-single-instance") {
      o.singleInstance = a == "--single-instance";
    } else if (a == "--size") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      const size_t x = v->find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size takes WIDTHxHEIGHT between 64 and 8192, got '" + *v + "'";
        return std::nullopt;
      }
      o.width = int(w);
      o.height = int(h);
      o.sizeGiven = true;
    } else if (a == "--microphone") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.microphone = *v;
    } else if (a == "--no-microphone") {
      o.noMicrophone = true;
    } else if (a == "--deny") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (*v != "microphone" && *v != "camera" && *v != "storage") {
        error = "--deny takes microphone, camera or storage, got '" + *v + "'";
        return std::nullopt;
      }
      o.denied.push_back(*v);
    } else if (a == "--record-audio") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.recordAudio = *v;
    } else if (a == "--camera") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--camera takes a picture file or 'pattern'";
        return std::nullopt;
      }
      o.cameras.push_back(*v);
    } else if (a == "--no-camera") {
      o.noCamera = true;
    } else if (a == "--pictures-dir") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.picturesDir = *v;
    } else if (a == "--server-base") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      if (!Vantor::BuildConfigUtil::IsServerBase(*v)) {
        error = "--server-base takes http://HOST[:PORT] or https://HOST[:PORT], got '" + *v + "'";
        return std::nullopt;
      }
      o.serverBase = *v;
    } else {
      error = "unknown option '" + a + "' (try --help)";
      return std::nullopt;
    }
  }
  if (o.noMicrophone && !o.microphone.empty()) {
    error = "--microphone and --no-microphone exclude each other";
    return std::nullopt;
  }
  if (o.noCamera && !o.cameras.empty()) {
    error = "--no-camera and --camera exclude each other";
    return std::nullopt;
  }
  return o;
}

}  // namespace fh::app
