// Button: a screen-space button. A touch that starts on it and lifts over it is a click: while
// the button is interactable, `onClick` runs. `onPointerDown` and `onPointerUp` run for every
// press and release on it, interactable or not (a handler that cares checks IsInteractable()).
//
// Registered as "UI.Button" in scene data (the world-space, gesture-driven buttons of the play
// scenes are a different component).
#pragma once

#include "platform/core/event_list.h"
#include "platform/ui/selectable.h"

namespace fh {

class Button : public Selectable {
  FH_COMPONENT_NAMED(Button, Selectable, "UI.Button")
 public:
  EventList onClick;
  EventList onPointerDown;
  EventList onPointerUp;

  /// Runs `onClick` as a tap would (when interactable).
  void Press();

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace fh
