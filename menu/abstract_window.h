// AbstractWindow: a window whose content object (`Actor`) is shown by activating it and closed by
// deactivating it. The parental gate and the banner windows derive from it.
//
// Show():  nothing if the actor is already active. With `DeactivateTouchInput`, remembers whether
//          world touch input was on and switches it off; activates the actor; reports
//          `_showAnaliticsEvent` to the event tracker when it is not empty; fires `_onShow`.
// Close(): nothing if the actor is not active. Fires `_onHide`, deactivates the actor; with
//          `DeactivateTouchInput`, if touch input was on when the window opened, switches it back
//          on 0.3 s of game time later (`EnableTouchInput`).
// A window opened again while that switch-on is pending cancels it and counts touch input as on,
// so a window never gets touch input back while it is open. A window destroyed while it holds
// touch input off (open, or its switch-on pending) switches it on at once, so a scene change never
// leaves the app without touches. "Touch input" is the world gestures
// of fh::Input; the window's own screen-space widgets keep working while it is off.
// A window without an actor is a scene-data error: Show and Close do nothing.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"

namespace Vantor {

class AbstractWindow : public fh::Component {
  FH_COMPONENT(AbstractWindow, fh::Component)
 public:
  static constexpr float kTouchInputDelay = 0.3f;  ///< seconds of game time

  fh::Ref<fh::GameObject> Actor;
  bool DeactivateTouchInput = false;
  bool _touchInputWasEnabled = false;
  fh::EventList _onShow;
  fh::EventList _onHide;
  std::string _showAnaliticsEvent;

  virtual void Show();
  virtual void Close();
  /// Writes `text` to the log (and so the debug log file); for bound lists.
  void Log(std::string text);
  /// Switches world touch input on (the delayed end of Close).
  void EnableTouchInput();

  /// The actor exists and is active.
  bool shown() const;

  void OnDestroy() override;

 private:
  /// Touch input is off because of this window (open, or closed with the switch-on pending).
  bool holdsTouchInput_ = false;
};

}  // namespace Vantor
