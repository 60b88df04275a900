/*
 * Each component turns a call to its reflected operation into one outgoing signal: a bus message,
 * a bound list or a code event. Only the timer defers its signal, through a routine; the others
 * deliver before the call returns.
 */
#include "framework/messaging/actuators.h"

#include "framework/messaging/message_system.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(MessageActuator)
void MessageActuator::Reflect(fh::TypeBuilder<MessageActuator>& t) {
  t.field("Message", &MessageActuator::Message).op("Send", &MessageActuator::Send);
}

// The fallback name is taken once, so renaming the object later does not change the message sent.
void MessageActuator::Awake() {
  if (Message.empty()) Message = gameObject().name();
}

void MessageActuator::Send() { MessageSystem::Send(this, Message, {}); }

FH_DEFINE_TYPE(Actuator)
void Actuator::Reflect(fh::TypeBuilder<Actuator>& t) {
  t.field("_action", &Actuator::_action).op("Activate", &Actuator::Activate);
}

void Actuator::Activate() { _action.Invoke(); }

FH_DEFINE_TYPE(TimeActuator)
void TimeActuator::Reflect(fh::TypeBuilder<TimeActuator>& t) {
  t.field("_event", &TimeActuator::_event).op("StartTimer", &TimeActuator::StartTimer);
}

namespace {
// A routine of the actuator: it ends with the component or the deactivation of its object.
fh::Routine FireAfter(TimeActuator* actuator, float seconds) {
  // The routine reads `_event` only after the wait, so it fires the list as it stands then, not as
  // it was when the timer started.
  co_await fh::WaitForSeconds(seconds);
  actuator->_event.Invoke();
}
}  // namespace

void TimeActuator::StartTimer(float time) { StartRoutine(FireAfter(this, time)); }

FH_DEFINE_TYPE(ActionActuator)
void ActionActuator::Reflect(fh::TypeBuilder<ActionActuator>& t) {
  t.op("Activate", &ActionActuator::Activate);
}

void ActionActuator::Activate(const std::string& action) { OnAction.Raise(action); }

FH_DEFINE_TYPE(DelegateProxy)
void DelegateProxy::Reflect(fh::TypeBuilder<DelegateProxy>& t) { t.op("Activate", &DelegateProxy::Activate); }

void DelegateProxy::Activate() { OnActivate.Raise(); }

}  // namespace Vantor
