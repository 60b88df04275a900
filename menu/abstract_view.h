// AbstractView: a view that shows and hides its own object and hides itself when its close button
// is tapped. The base of views such as the rating prompt; not used on its own.
//
// While enabled it listens to simple taps: only finger 0 counts, and a tap whose picked object is
// `_closeButton` (when set) calls Hide(). Show() activates the object and fires `OnShow` (nothing
// if it is already active); Hide() fires `OnHide` and deactivates it (nothing if inactive).
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class AbstractView : public fh::Component {
  FH_COMPONENT(AbstractView, fh::Component)
 public:
  fh::Ref<fh::GameObject> _closeButton;
  fh::EventList OnShow;
  fh::EventList OnHide;

  virtual void ButtonsTap(const fh::Gesture& gesture);
  virtual void Show();
  virtual void Hide();

 protected:
  AbstractView();

 private:
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
