/*
 * Calls StaticType() on each menu type for its effect on the type registry and ignores the result.
 * A new component needs its include and a line in the function before scene files can name it.
 */
#include "menu/register_types.h"

#include "menu/abstract_view.h"
#include "menu/abstract_window.h"
#include "menu/android_disabler.h"
#include "menu/animate_button.h"
#include "menu/back_button.h"
#include "menu/button.h"
#include "menu/carousel_controller.h"
#include "menu/drop_down_panel.h"
#include "menu/exit_window.h"
#include "menu/menu_camera.h"
#include "menu/menu_character.h"
#include "menu/menu_controller.h"
#include "menu/menu_flare.h"
#include "menu/menu_on_camera.h"
#include "menu/menu_pin.h"
#include "menu/menu_play_button.h"
#include "menu/press_handler.h"
#include "menu/scene_ui.h"
#include "menu/tap_button.h"
#include "menu/touch_input_blocker.h"
#include "menu/view.h"

namespace fh {

void RegisterMenuTypes() {
  // windows, views and buttons
  Vantor::AbstractWindow::StaticType();
  Vantor::AbstractView::StaticType();
  Vantor::Button::StaticType();
  Vantor::ExitWindow::StaticType();
  Vantor::TapButton::StaticType();
  Vantor::TouchInputBlocker::StaticType();
  // A plain record and not a component; it is listed because scene data holds lists of views.
  Vantor::View::StaticType();
  Vantor::AnimateButton::StaticType();
  Vantor::PressHandler::StaticType();
  // main menu
  Vantor::MenuController::StaticType();
  Vantor::MenuCamera::StaticType();
  Vantor::MenuPlayButton::StaticType();
  Vantor::MenuPin::StaticType();
  // Declared in menu_pin.h beside MenuPin, so it has no include of its own.
  Vantor::MenuCharacterTap::StaticType();
  Vantor::MenuCharacter::StaticType();
  Vantor::MenuFlare::StaticType();
  Vantor::MenuOnCamera::StaticType();
  // in-scene interface
  Vantor::BackButton::StaticType();
  // Comes from scene_ui.h, which also declares SceneUI.
  Vantor::ReturnButtonController::StaticType();
  Vantor::SceneUI::StaticType();
  Vantor::DropDownPanel::StaticType();
  // scene carousel
  Vantor::CarouselController::StaticType();
  Vantor::CarouselDisabler::StaticType();
  Vantor::AndroidTargetDisabler::StaticType();
}

}  // namespace fh
