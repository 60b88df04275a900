// androidDisabler: shows an object only in the light edition of the app.
//
// At start, when the main menu says this is the light edition (MenuController::LightVersion(),
// set from the menu's `ThisIsLightVersion`), `target` is activated; otherwise it is left as it is.
// It lives beside the menu because that flag is the menu's.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Vantor {

class AndroidTargetDisabler : public fh::Component {
  FH_COMPONENT_NAMED(AndroidTargetDisabler, fh::Component, "androidDisabler")
 public:
  fh::Ref<fh::GameObject> target;
  void Start() override;
};

}  // namespace Vantor
