#include "menu/register_types.h"

#include "menu/abstract_view.h"
#include "menu/abstract_window.h"
#include "menu/button.h"
#include "menu/exit_window.h"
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
  Vantor::View::StaticType();
}

}  // namespace fh
