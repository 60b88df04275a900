/*
 * Passes the component's enable and disable on to a single touch input switch, with no state of
 * its own.
 */
#include "menu/touch_input_blocker.h"

#include "menu/detail/touch_input.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(TouchInputBlocker)
void TouchInputBlocker::Reflect(fh::TypeBuilder<TouchInputBlocker>&) {}

void TouchInputBlocker::OnEnable() { detail::SetTouchInput(false); }
void TouchInputBlocker::OnDisable() { detail::SetTouchInput(true); }

}  // namespace Vantor
