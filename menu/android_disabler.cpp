/*
 * Start() can only switch `target` on, so with `target` unset or in the other edition the object
 * keeps the state its scene gave it.
 */
#include "menu/android_disabler.h"

#include "menu/menu_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(AndroidTargetDisabler)
void AndroidTargetDisabler::Reflect(fh::TypeBuilder<AndroidTargetDisabler>& t) {
  t.field("target", &AndroidTargetDisabler::target);
}

void AndroidTargetDisabler::Start() {
  if (MenuController::LightVersion() && target) target->SetActive(true);
}

}  // namespace Vantor
