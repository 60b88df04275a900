/*
 * Runs StaticType() for the gate, its companions and the parents' area components, then gives the
 * framework a hook that forwards its callback to MathUnlocker::ShowGlobal(). The dependency points
 * one way, from here to the framework's hook.
 */
#include "parents/register_types.h"

#include "framework/scene/parental_gate_hook.h"
#include "parents/family_settings_panel.h"
#include "parents/for_parents_controller.h"
#include "parents/for_parents_helper.h"
#include "parents/invoke_event_when_exit_window_or_math_locker.h"
#include "parents/math_unlocker.h"
#include "parents/math_unlocker_control.h"
#include "parents/parents_button_controller.h"
#include "parents/rate_us.h"
#include "parents/rate_us_view.h"

namespace fh {

// The installed hook captures nothing and looks up the live gate at each call, so it can be set
// before a gate object exists.
void RegisterParentsTypes() {
  // parental gate
  Vantor::MathUnlocker::StaticType();
  Vantor::MathUnlockerControl::StaticType();
  Vantor::InvokeEventWhenExitWindowOrMathLocker::StaticType();
  Vantor::ParentsButtonController::StaticType();
  // parents' area
  Vantor::ForParentsHelper::StaticType();
  Vantor::ForParentsController::StaticType();
  Vantor::RateUs::StaticType();
  Vantor::RateUsView::StaticType();
  Vantor::FamilySettingsPanel::StaticType();
  // Gated scene loads of the framework (SceneManagerControl.LockerLoadWithoutLoader) use this gate.
  Vantor::ParentalGateHook::Install(
      [](std::function<void()> onPassed) { Vantor::MathUnlocker::ShowGlobal(std::move(onPassed)); });
}

}  // namespace fh
