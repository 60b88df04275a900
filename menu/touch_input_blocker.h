// TouchInputBlocker: world touch input (fh::Input's gestures) is off while this component is
// enabled, and switched on again when it is disabled.
#pragma once

#include "platform/core/component.h"

namespace Vantor {

class TouchInputBlocker : public fh::Component {
  FH_COMPONENT(TouchInputBlocker, fh::Component)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Vantor
