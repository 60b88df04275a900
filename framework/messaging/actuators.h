// Actuators: components whose only job is to fire something when one of their operations is called
// (from a bound event list, an animation event or code).
//
//   MessageActuator.Send()            sends `Message` on the bus with this component as the sender
//                                     (an empty `Message` becomes the object's name at creation)
//   Actuator.Activate()               fires `_action`
//   TimeActuator.StartTimer(seconds)  fires `_event` once, that many seconds of game time later;
//                                     every call schedules one more firing (none is cancelled).
//                                     Pending firings die with the component or when its object is
//                                     deactivated; calling it on an inactive object is refused
//                                     with an error line.
//   ActionActuator.Activate(action)   raises the code event OnAction(action)
//   DelegateProxy.Activate()          raises the code event OnActivate
#pragma once

#include <string>

#include "framework/util/event.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace Vantor {

class MessageActuator : public fh::Component {
  FH_COMPONENT(MessageActuator, fh::Component)
 public:
  std::string Message;

  void Awake() override;
  void Send();
};

class Actuator : public fh::Component {
  FH_COMPONENT(Actuator, fh::Component)
 public:
  fh::EventList _action;

  void Activate();
};

class TimeActuator : public fh::Component {
  FH_COMPONENT(TimeActuator, fh::Component)
 public:
  fh::EventList _event;

  /// Seconds of game time.
  void StartTimer(float time);
};

class ActionActuator : public fh::Component {
  FH_COMPONENT(ActionActuator, fh::Component)
 public:
  /// Handlers get the action name.
  Event<const std::string&> OnAction;

  void Activate(const std::string& action);
  int Subscribe(std::function<void(const std::string&)> handler) { return OnAction.Add(std::move(handler)); }
  void Unsubscribe(int id) { OnAction.Remove(id); }
};

class DelegateProxy : public fh::Component {
  FH_COMPONENT(DelegateProxy, fh::Component)
 public:
  Event<> OnActivate;

  void Activate();
  int Subscribe(std::function<void()> handler) { return OnActivate.Add(std::move(handler)); }
  void Unsubscribe(int id) { OnActivate.Remove(id); }
};

}  // namespace Vantor
