// DropDownPanel: a panel that drops down briefly when a play scene opens. Its object's animator
// has the bool "Drop" and the state "Up".
//
// Enabled: the animator jumps to the end of "Up" (layer 0). Start: "Drop" = true, retracting
// ("Drop" = false) 3 s of game time later. Click() (the panel's handle) toggles "Drop" and restarts
// the retraction 5 s later. Disabled: the panel destroys its own object (one use per scene visit).
#pragma once

#include "platform/core/component.h"

namespace Vantor {

class DropDownPanel : public fh::Component {
  FH_COMPONENT(DropDownPanel, fh::Component)
 public:
  static constexpr float kFirstRetract = 3;
  static constexpr float kClickRetract = 5;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Click();
  void Retract();
};

}  // namespace Vantor
