// ExitWindow: the "leave the app?" window, opened by the device's back key (Escape on the desktop).
//
// Each exit window marks its object to survive scene loads and becomes `Instance()` when created
// (the last one created wins). Each frame, when the back key went down in this frame, the active
// scene is not one of `_ignoreInScenes` ("Loader" and "Splash" by default) and the component is
// enabled, the instance shows itself; a second press while it is open does nothing. Older copies
// (a scene that holds one entered again) stay inert, so one press never opens two windows.
// `Exit()` (the confirm button) asks the application to quit (fh::Application::Quit).
//
// The static `OnShow` / `OnClose` events are raised before the window becomes visible or hidden,
// and only for a real change. They and `Instance` belong to the running engine.
#pragma once

#include <string>
#include <vector>

#include "framework/util/event.h"
#include "menu/abstract_window.h"

namespace Vantor {

class ExitWindow : public AbstractWindow {
  FH_COMPONENT(ExitWindow, AbstractWindow)
 public:
  std::vector<std::string> _ignoreInScenes{"Loader", "Splash"};

  /// The last created exit window; nullptr when none lives.
  static ExitWindow* Instance();
  /// An instance exists and its actor is shown.
  static bool IsShow();
  /// Closes the instance, if there is one.
  static void Hide();
  static Event<>& OnShow();
  static Event<>& OnClose();

  void Show() override;
  void Close() override;
  /// Quits the app.
  void Exit();

  void Awake() override;
  void Update() override;
};

}  // namespace Vantor
