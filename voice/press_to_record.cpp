#include "voice/press_to_record.h"

#include "platform/core/reflect.h"
#include "voice/voice_recorder.h"

namespace fh {

FH_DEFINE_TYPE(HoldToRecord)
void HoldToRecord::Reflect(TypeBuilder<HoldToRecord>&) {}

void HoldToRecord::Awake() {
  touches_.On(GestureEvent::TouchStart, [this](const Gesture& g) { Set(g, true); });
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) { Set(g, false); });
}
void HoldToRecord::OnEnable() { touches_.Subscribe(); }
void HoldToRecord::OnDisable() { touches_.Unsubscribe(); }

void HoldToRecord::Set(const Gesture& g, bool on) {
  // The object under the finger now, not the one picked when it went down.
  if (!g.PickNow().Is(&gameObject())) return;
  if (auto* recorder = GetComponent<VoiceRecorder>()) recorder->_rec = on;
}

}  // namespace fh
