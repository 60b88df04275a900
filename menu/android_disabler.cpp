/*
 * Activates a target object at start in the light edition; nothing here deactivates it, so the
 * target must start inactive to matter.
 */
#include "menu/android_disabler.h"

#include "menu/menu_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(androidDisabler)
void androidDisabler::Reflect(fh::TypeBuilder<androidDisabler>& t) {
  t.field("target", &androidDisabler::target);
}

void androidDisabler::Start() {
  if (MenuController::LightVersion() && target) target->SetActive(true);
}

}  // namespace Vantor
