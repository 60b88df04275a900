#include "framework/messaging/message_event.h"

#include "framework/messaging/message_system.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(MessageEvent)
void MessageEvent::Reflect(fh::TypeBuilder<MessageEvent>& t) {
  t.field("Id", &MessageEvent::Id).field("_onMessage", &MessageEvent::_onMessage);
}

void MessageEvent::Awake() {
  if (Id.empty()) Id = gameObject().name();
}

void MessageEvent::OnEnable() {
  if (subscription_ != 0) return;
  // A delivery that began before this listener was destroyed still holds its handler: the weak
  // reference makes a destroyed listener skip it.
  fh::Ref<MessageEvent> self(this);
  subscription_ = MessageSystem::Subscribe([self](const std::string& message) {
    MessageEvent* me = self.get();
    if (me && message == me->Id) me->_onMessage.Invoke();
  });
}

void MessageEvent::OnDisable() {
  if (subscription_ == 0) return;
  MessageSystem::Unsubscribe(subscription_);
  subscription_ = 0;
}

}  // namespace Vantor
