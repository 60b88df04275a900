// Whether the desktop has a window manager to carry out a window's full-screen request. On a bare
// X server (a kiosk, a virtual display) nobody does, and SDL's request is answered at its own pace.
#pragma once

struct SDL_Window;

namespace fh::detail {

/// False only when the window is on an X server whose root names no window manager; true on every
/// other system, and when it cannot be told.
bool HasWindowManager(SDL_Window* window);

}  // namespace fh::detail
