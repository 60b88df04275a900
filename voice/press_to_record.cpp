#include "voice/press_to_record.h"

#include "platform/core/reflect.h"
#include "voice/rectest.h"

namespace fh {

FH_DEFINE_TYPE(easy)
void easy::Reflect(TypeBuilder<easy>&) {}

void easy::Awake() {
  touches_.On(GestureEvent::TouchStart, [this](const Gesture& g) { Set(g, true); });
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) { Set(g, false); });
}
void easy::OnEnable() { touches_.Subscribe(); }
void easy::OnDisable() { touches_.Unsubscribe(); }

void easy::Set(const Gesture& g, bool on) {
  // The object under the finger now, not the one picked when it went down.
  if (!g.PickNow().Is(&gameObject())) return;
  if (auto* recorder = GetComponent<rectest>()) recorder->_rec = on;
}

}  // namespace fh
