/*
 * Gates a button on recording being possible, with a routine for the first answer and Update for
 * later changes; `asked_` hands over from one to the other.
 */
#include "voice/mic_disabler.h"

#include "platform/audio/microphone.h"
#include "platform/core/reflect.h"
#include "platform/device/microphone_authorization.h"
#include "platform/ui/button.h"

namespace fh {

FH_DEFINE_TYPE(MicDisabler)
void MicDisabler::Reflect(TypeBuilder<MicDisabler>&) {}

bool MicDisabler::CanRecord() { return MicrophoneAuthorization::Has() && !Microphone::devices().empty(); }

void MicDisabler::Awake() { button_ = GetComponent<Button>(); }

void MicDisabler::Start() { StartRoutine(Ask()); }

Routine MicDisabler::Ask() {
  if (Button* b = button_.get()) b->SetInteractable(false);
  AuthorizationRequest request = MicrophoneAuthorization::Request();
  // The lambda keeps its own copy of the request while the routine waits.
  co_await Until([request] { return request.isDone(); });
  asked_ = true;
  // The button is fetched again, since it may have gone during the wait.
  if (Button* b = button_.get(); b && CanRecord()) b->SetInteractable(true);
}

void MicDisabler::Update() {
  // Until the first answer the button stays off.
  if (!asked_) return;
  if (Button* b = button_.get()) b->SetInteractable(CanRecord());
}

}  // namespace fh
