// The app's start-up and its two loops: window mode and headless mode.
//
// Start-up: the persistent data folder (--data-dir), the resource roots (--resources, then the
// shipped resources and the content generated at build time), every registered type, the build's
// scene list, then the first scene (or --scene). Any start-up error ends the run with a reason
// and a non-zero exit code.
//
// Window mode runs the frame loop at Time::targetFrameRate on the real clock until a quit is
// requested (the close button, the exit window). Headless mode runs --frames frames of --dt
// seconds on the virtual clock, feeding the --input script and writing --screenshot pictures.
#pragma once

#include <functional>

#include "app/options.h"

namespace fh {
class Engine;
}

namespace fh::app {

/// Runs the app; returns the process exit code. `onStart` (tests, tools) sees the engine once it
/// is set up, before the first scene loads.
int Run(const Options& options, const std::function<void(Engine&)>& onStart = {});

}  // namespace fh::app
