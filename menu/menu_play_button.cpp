/*
 * Passes a touch that starts on this object to the menu controller, and does nothing when there is
 * no controller.
 */
#include "menu/menu_play_button.h"

#include "menu/menu_controller.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(MenuPlayButton)
void MenuPlayButton::Reflect(fh::TypeBuilder<MenuPlayButton>&) {}

MenuPlayButton::MenuPlayButton() {
  touches_.OnMine(fh::GestureEvent::TouchStart, [](const fh::Gesture&) {
    if (MenuController* menu = MenuController::Instance()) menu->ToScene();
  });
}

}  // namespace Vantor
