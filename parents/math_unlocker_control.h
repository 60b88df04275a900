// MathUnlockerControl: runs a bound list after the parental gate is passed, for scene data.
// Activate() opens the gate with a callback that runs `_activate`; if the gate closes without a
// correct answer, or this component is gone by then, nothing runs.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace Vantor {

class MathUnlockerControl : public fh::Component {
  FH_COMPONENT(MathUnlockerControl, fh::Component)
 public:
  fh::EventList _activate;

  void Activate();
};

}  // namespace Vantor
