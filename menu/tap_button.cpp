#include "menu/tap_button.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(TapButton)
void TapButton::Reflect(fh::TypeBuilder<TapButton>& t) {
  t.field("_targetCollider", &TapButton::_targetCollider).field("OnClick", &TapButton::OnClick);
}

TapButton::TapButton() {
  touches_.On(fh::GestureEvent::SimpleTap, [this](const fh::Gesture& g) { Tap(g); });
}

void TapButton::Tap(const fh::Gesture& g) {
  if (!_targetCollider) _targetCollider = GetComponent<fh::BoxCollider>();
  if (_targetCollider && g.picked.Is(&_targetCollider->gameObject())) OnClick.Invoke();
  // A tap on nothing is most taps of a child; naming only hits keeps the log readable.
  if (fh::GameObject* picked = g.picked.gameObject()) fh::Log::Dev(picked->name());
}

}  // namespace Vantor
