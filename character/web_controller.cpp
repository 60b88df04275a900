/*
 * Plays the toy's animation on every tap and has the character react when the count, shared
 * through two static fields, reaches three.
 */
#include "character/web_controller.h"

#include <limits>

#include "character/character.h"
#include "platform/anim/animator_component.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"

namespace fh {

int WebController::_index = 0;
float WebController::_lastTap = std::numeric_limits<float>::lowest();

FH_DEFINE_TYPE(WebController)
void WebController::Reflect(TypeBuilder<WebController>& t) {
  t.field("Animation", &WebController::Animation)
      .field("CharacterAnimation", &WebController::CharacterAnimation)
      .field("Sound", &WebController::Sound);
}

void WebController::Awake() {
  _animator = GetComponent<AnimatorComponent>();
  touches_.OnMine(GestureEvent::SimpleTap, [this](const Gesture&) { Tap(); });
}

void WebController::Tap() {
  if (GameObject* s = Sound.get()) s->SetActive(false);
  if (AnimatorComponent* a = _animator.get()) a->Play(Animation.Animation, 0, 0.0f);
  const float now = float(Time::time);
  // The gap is measured from the previous tap, so taps at 10.0, 10.8 and 11.6 count to 3. The
  // lowest-float start value makes the very first gap exceed 1 s.
  if (now - _lastTap > 1.0f || now < _lastTap) _index = 0;
  _lastTap = now;
  ++_index;
  if (_index == 3) {
    if (Character* c = Character::Instance()) c->PlayAnimation(CharacterAnimation);
  }
}

}  // namespace fh
