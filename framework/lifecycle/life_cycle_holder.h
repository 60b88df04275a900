// LifeCycleHolder: fires bound lists and code events on its object's lifecycle.
//
//   enabled    `_onEnable`, then onEnable
//   disabled   onDisable, then `_onDisable` (the reverse order of the other two)
//   destroyed  `_onDestroy`, then onDestroy
#pragma once

#include "framework/util/event.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace Vantor {

class LifeCycleHolder : public fh::Component {
  FH_COMPONENT(LifeCycleHolder, fh::Component)
 public:
  fh::EventList _onDestroy;
  fh::EventList _onEnable;
  fh::EventList _onDisable;
  Event<> onDestroy;
  Event<> onEnable;
  Event<> onDisable;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Vantor
