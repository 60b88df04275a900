/*
 * Loads a scene in two halves joined by the gate's Sender: Open() leaves this component there as a
 * token, and Completed(), subscribed from OnEnable() to OnDisable(), loads the scene if the token
 * is still in place.
 */
#include "parents/parents_button_controller.h"

#include "framework/scene/scene_manager.h"
#include "parents/math_unlocker.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(ParentsButtonController)
void ParentsButtonController::Reflect(fh::TypeBuilder<ParentsButtonController>& t) {
  t.field("_loadingSceneName", &ParentsButtonController::_loadingSceneName)
      .op("Open", &ParentsButtonController::Open);
}

void ParentsButtonController::OnEnable() {
  completion_ = MathUnlocker::OnComplete().Add([self = fh::Ref<ParentsButtonController>(this)] {
    if (self) self->Completed();
  });
}

void ParentsButtonController::OnDisable() { MathUnlocker::OnComplete().Remove(completion_); }

void ParentsButtonController::Open() {
  GateSender& sender = MathUnlocker::Sender();
  if (!sender.empty() && !sender.Is(this)) return;  // someone else's request is pending
  MathUnlocker::ShowGlobal(nullptr);
  // Set after ShowGlobal(), which overwrites the Sender itself.
  MathUnlocker::Sender() = GateSender::Object(this);
}

void ParentsButtonController::Completed() {
  // A pass is broadcast to every subscriber, whoever asked for it, so the token decides.
  if (!MathUnlocker::Sender().Is(this)) return;
  SceneManager::PermitGated(_loadingSceneName);
  SceneManager::Load(_loadingSceneName, false);
}

}  // namespace Vantor
