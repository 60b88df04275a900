// MessageEvent: a scene-data listener of the message bus.
//
// While enabled (and its object active) it listens to MessageSystem; a delivered name equal to `Id`
// (exact, case-sensitive) fires `_onMessage`. An empty `Id` becomes the object's name when the
// component is created. A disabled listener hears nothing, and enabling it later does not replay
// earlier messages. Several listeners with the same id all fire, in the order they were enabled.
//
//   { "type": "MessageEvent", "Id": "OpenDoor",
//     "_onMessage": [{"target": "Door", "component": "Actuator", "op": "Activate"}] }
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace Vantor {

class MessageEvent : public fh::Component {
  FH_COMPONENT(MessageEvent, fh::Component)
 public:
  std::string Id;
  fh::EventList _onMessage;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int subscription_ = 0;
};

}  // namespace Vantor
