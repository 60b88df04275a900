// Selectable: the base of widgets that react to touches (Button, Toggle, Scrollbar, InputField).
//
// The UI system hands a selectable the touches that start on one of its raycast-target graphics
// (its own or its children's, when no nearer selectable owns them): pointer down, drags while the
// finger moves, pointer up, and a click when the finger lifts over the same selectable. Pointer
// down and up reach the widget whether or not it is interactable (components such as a press
// handler decide for themselves); a widget's own reactions (click lists, value changes) happen
// only while it is interactable.
//
// Colour transition: the target graphic (field `targetGraphic`; the Graphic on the same object
// when unset) is tinted `normalColor`, `pressedColor` while held, or `disabledColor` while not
// interactable.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

namespace fh {

/// One touch on a widget. Positions are screen pixels, bottom-left origin.
struct PointerEvent {
  int64_t finger = 0;
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};
  /// Pixels moved since the previous event of this touch.
  Vec2 delta{0, 0};
};

class Selectable : public Component {
  FH_COMPONENT(Selectable, Component)
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Interactable, enabled and in an active object.
  bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  /// Held by at least one finger.
  bool pressed() const { return pressCount_ > 0; }

  // Called by the UI system; overrides call the base first.
  virtual void OnPointerDown(const PointerEvent& e);
  virtual void OnPointerUp(const PointerEvent& e);
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}

  void Update() override;
  void OnDisable() override;

 protected:
  Graphic* target() const;

 private:
  int pressCount_ = 0;
};

}  // namespace fh
