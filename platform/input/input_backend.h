// InputBackend: where a window run's input comes from. It takes the window system's events and
// turns them into the Input service's touches, keys and text, and the window's own events into the
// engine's. Headless runs have none: a script feeds Input instead (input_script.h), and from the
// Input queue on both take the same road.
//
// Pump() is called by the app's loop once between frames and takes every waiting event:
//   mouse, left button       finger 0: down, moves while the button is held, up (the mouse
//                            events a touch screen makes up are skipped; the fingers come too)
//   touch-screen finger      the window system's finger id + 1, so that it never meets the mouse
//   Escape, the Android back the back key "back", down and up
//   Backspace, Return, Enter edit keys; typed text as text (while text entry is on)
//   F11                      InputBackendDef::onFullscreenKey (the app toggles full screen)
//   window closed            fh::Application::Quit()
//   focus gained / lost      Engine::SendApplicationFocus(true / false)
//   minimized / restored     Engine::SendApplicationPause(true / false)
// Nothing fed takes effect before the next frame's Input phase (see input.h).
//
// Positions: window coordinates (top-left origin, in the window system's points) are scaled to the
// renderer's output pixels, which differ on high-density screens, and turned to Input's
// bottom-left origin. Touch fingers arrive normalized to the window and are scaled to the output.
//
// The SDL back end also installs Input's text-entry handler (SDL text input on while a text field
// has the focus) and removes it when destroyed. It needs SDL's event subsystem started; the video
// subsystem may be any driver, including the dummy one that tests use. Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace fh {

class Engine;
class Input;

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  /// Feeds every waiting event (see the top).
  virtual void Pump() = 0;
};

struct InputBackendDef {
  /// Called on F11; may be empty.
  std::function<void()> onFullscreenKey;
};

/// The SDL event queue as input of `engine`'s Input service; both must outlive the back end.
std::unique_ptr<InputBackend> CreateSdlInputBackend(Engine& engine, InputBackendDef def = {});

}  // namespace fh
