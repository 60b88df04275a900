/*
 * Relays a button's pointer events to two event lists, gated by the button's interactable state
 * and, for the press, by the microphone permission. Awake attaches the listeners and OnDestroy
 * detaches them by the ids kept in between.
 */
#include "menu/press_handler.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/permissions.h"

namespace Vantor {

FH_DEFINE_TYPE(PressHandler)
void PressHandler::Reflect(fh::TypeBuilder<PressHandler>& t) {
  t.field("PointerDown", &PressHandler::PointerDown).field("PointerUp", &PressHandler::PointerUp);
}

void PressHandler::Awake() {
  button_ = GetComponent<fh::Button>();
  if (!button_) {
    fh::Log::Error("PressHandler '" + gameObject().name() + "': no UI.Button on its object");
    return;
  }
  // The listeners hold a Ref and test it, so a late event doesn't reach a destroyed handler.
  fh::Ref<PressHandler> self(this);
  downId_ = button_->onPointerDown.AddListener([self] {
    if (self) self->OnPointerDown();
  });
  upId_ = button_->onPointerUp.AddListener([self] {
    if (self) self->OnPointerUp();
  });
}

void PressHandler::OnDestroy() {
  if (!button_) return;
  button_->onPointerDown.RemoveListener(downId_);
  button_->onPointerUp.RemoveListener(upId_);
}

void PressHandler::OnPointerDown() {
  if (!button_ || !button_->IsInteractable()) return;
  if (fh::Permissions::HasUserAuthorizedPermission(fh::Permission::kMicrophone)) {
    PointerDown.Invoke();
  } else {
    fh::Permissions::RequestUserPermission(fh::Permission::kMicrophone);
  }
}

void PressHandler::OnPointerUp() {
  // The permission isn't checked here: a press that merely asked for it still fires PointerUp on
  // release, so listeners must cope with an up that had no down.
  if (button_ && button_->IsInteractable()) PointerUp.Invoke();
}

}  // namespace Vantor
