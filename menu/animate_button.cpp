/*
 * Adds a scale squash to Button by registering one more handler on the inherited touches_, so the
 * base class's subscribing covers it too.
 */
#include "menu/animate_button.h"

#include "platform/anim/tweens.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(AnimateButton)
void AnimateButton::Reflect(fh::TypeBuilder<AnimateButton>& t) {
  t.field("_animate", &AnimateButton::_animate).op("Cancel", &AnimateButton::Cancel);
}

AnimateButton::AnimateButton() {
  touches_.OnMine(fh::GestureEvent::TouchStart, [this](const fh::Gesture&) {
    if (!_animate) return;
    fh::Transform& t = transform();
    // Both ends come from _scale, not the live scale, so repeated touches cannot drift: (1, 1, 1)
    // goes to (0.9, 0.9, 1) and back.
    _sequence = fh::Tweens::NewSequence()
                    .Append(fh::Tweens::Scale(t, _scale - fh::Vec3(0.1f, 0.1f, 0), kSquashTime))
                    .Append(fh::Tweens::Scale(t, _scale, kReleaseTime));
  });
}

void AnimateButton::OnEnable() {
  Button::OnEnable();
  _scale = transform().localScale();
}

void AnimateButton::Cancel() {
  if (!_sequence.IsActive()) return;
  _sequence.Kill(false);
  transform().setLocalScale(_scale);
}

}  // namespace Vantor
