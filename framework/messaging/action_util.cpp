/*
 * Finds the actuator, then subscribes a handler that filters its raised names down to the
 * requested one.
 */
#include "framework/messaging/action_util.h"

#include "framework/messaging/actuators.h"
#include "platform/core/game_object.h"

namespace Vantor {

bool ActionUtil::Execute(fh::GameObject* actor, const std::string& action, std::function<void()> callback) {
  if (!actor) return false;
  ActionActuator* actuator = actor->GetComponentInChildren<ActionActuator>(true);
  if (!actuator) return false;
  // The handler owns copies of the name and callback, so the caller's arguments may go away.
  actuator->OnAction.Add([action, callback = std::move(callback)](const std::string& raised) {
    if (raised == action && callback) callback();
  });
  return true;
}

}  // namespace Vantor
