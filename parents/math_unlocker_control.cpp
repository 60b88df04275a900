/*
 * Turns a scene action into a gate request: the callback becomes the pending Sender, and Pass() in
 * MathUnlocker calls it to fire the bound list.
 */
#include "parents/math_unlocker_control.h"

#include "parents/math_unlocker.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(MathUnlockerControl)
void MathUnlockerControl::Reflect(fh::TypeBuilder<MathUnlockerControl>& t) {
  t.field("_activate", &MathUnlockerControl::_activate).op("Activate", &MathUnlockerControl::Activate);
}

void MathUnlockerControl::Activate() {
  MathUnlocker::ShowGlobal([self = fh::Ref<MathUnlockerControl>(this)] {
    if (self) self->_activate.Invoke();
  });
}

}  // namespace Vantor
