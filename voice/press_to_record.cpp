/*
 * Passes presses on to the recorder beside it, from world touches or from direct calls to Press
 * and Release; both ways end in Set. The touch handlers are registered once in Awake but
 * subscribed only while the component is enabled, and the direct calls check that state
 * themselves.
 */
#include "voice/press_to_record.h"

#include "platform/core/reflect.h"
#include "voice/voice_recorder.h"

namespace fh {

FH_DEFINE_TYPE(HoldToRecord)
void HoldToRecord::Reflect(TypeBuilder<HoldToRecord>& t) {
  t.field("Pressed", &HoldToRecord::Pressed)
      .field("Released", &HoldToRecord::Released)
      .op("Press", &HoldToRecord::Press)
      .op("Release", &HoldToRecord::Release);
}

void HoldToRecord::Awake() {
  touches_.On(GestureEvent::TouchStart, [this](const Gesture& g) { Touch(g, true); });
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) { Touch(g, false); });
}
void HoldToRecord::OnEnable() { touches_.Subscribe(); }
void HoldToRecord::OnDisable() { touches_.Unsubscribe(); }

void HoldToRecord::Press() {
  if (isActiveAndEnabled()) Set(true);
}
void HoldToRecord::Release() {
  if (isActiveAndEnabled()) Set(false);
}

void HoldToRecord::Touch(const Gesture& g, bool on) {
  // The object under the finger now, not the one picked when it went down.
  if (g.PickNow().Is(&gameObject())) Set(on);
}

void HoldToRecord::Set(bool on) {
  auto* recorder = GetComponent<VoiceRecorder>();
  // Returning here skips the event too, so listeners hear of no press that had no recorder.
  if (!recorder) return;
  recorder->_rec = on;
  (on ? Pressed : Released).Invoke();
}

}  // namespace fh
