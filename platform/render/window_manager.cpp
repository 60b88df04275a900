// Asking the X server whether a window manager runs (see detail/window_manager.h). Kept apart from
// the back end, since the X headers define short macro names (None, Status, Bool).
#include "platform/render/detail/window_manager.h"

#include <SDL2/SDL.h>

#if defined(FH_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <SDL2/SDL_syswm.h>  // Required for: the window's X display
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace fh::detail {

bool HasWindowManager(SDL_Window* window) {
#if defined(FH_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A window manager that follows the desktop conventions names its own window on the root.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     data && count == 1;
  if (data) XFree(data);
  return named;
#else
  (void)window;
  return true;
#endif
}

}  // namespace fh::detail
