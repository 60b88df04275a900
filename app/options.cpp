#include "app/options.h"

#include <charconv>
#include <cmath>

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
  --resources DIR         an extra resource folder, searched first (repeatable)
  --size WxH              window or headless picture size in pixels (default 1024x768)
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
    } else if (a == "--resources") {
      auto v = value(i, a);
      if (!v) return std::nullopt;
      o.resourceDirs.push_back(*v);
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
    } else {
      error = "unknown option '" + a + "' (try --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace fh::app
