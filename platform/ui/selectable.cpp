/*
 * Counts the fingers holding a widget and turns that count and `interactable` into a tint on its
 * target graphic. Pointer events change only the count; Update reads it each frame, with the
 * disabled colour winning over the pressed one.
 */
#include "platform/ui/selectable.h"

#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(Selectable)

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .op("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent&) { ++pressCount_; }

void Selectable::OnPointerUp(const PointerEvent&) {
  // OnDisable clears the count while a finger may still be down; that finger's later pointer up
  // must not take it below zero.
  if (pressCount_ > 0) --pressCount_;
}

void Selectable::Update() {
  // Every frame rather than on change: `interactable` is a plain field that code and data set.
  if (Graphic* g = target()) g->tint = !interactable ? disabledColor : pressed() ? pressedColor : normalColor;
}

void Selectable::OnDisable() {
  pressCount_ = 0;
  // Update no longer runs to refresh the tint, so a pressed colour would otherwise stay.
  if (Graphic* g = target()) g->tint = Color::White();
}

}  // namespace fh
