/*
 * Fires named event lists by index or in rotation, with `LastCalled` as the cursor both ways
 * share. Despite its name, it holds the entry that CallNext() fires next.
 */
#include "framework/messaging/event_caller.h"

#include "framework/util/optional_field.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(CallableEvent)
void CallableEvent::Reflect(fh::TypeBuilder<CallableEvent>& t) {
  t.field("Name", &CallableEvent::Name).field("CalledEvent", &CallableEvent::CalledEvent);
}

void CallableEvent::Call() const {
  if (!Name) {
    fh::Log::Error("Event doesn't have a name");
    return;
  }
  CalledEvent.Invoke();
}

FH_DEFINE_TYPE(EventCaller)
void EventCaller::Reflect(fh::TypeBuilder<EventCaller>& t) {
  t.field("Name", &EventCaller::Name)
      .field("CallEventIsSetLastCalled", &EventCaller::CallEventIsSetLastCalled)
      .field("Events", &EventCaller::Events)
      .field("LastCalled", &EventCaller::LastCalled)
      .op("CallEvent", &EventCaller::CallEvent)
      .op("CallNext", &EventCaller::CallNext);
}

void EventCaller::CallEvent(int id) {
  if (id < 0 || id >= int(Events.size())) return;
  Events[size_t(id)].Call();
  // An entry without a name still moves the cursor, because Call() reports nothing back.
  if (CallEventIsSetLastCalled) LastCalled = id;
}

void EventCaller::CallNext() {
  if (Events.empty()) return;
  // NOTE: a LastCalled from data outside the entries would index past them; start over instead.
  if (LastCalled < 0 || LastCalled >= int(Events.size())) LastCalled = 0;
  Events[size_t(LastCalled)].Call();
  // The cursor moves after the call. With three entries and `LastCalled` at 2, entry 2 fires, the
  // cursor becomes 3 and wraps to 0.
  LastCalled = LastCalled + 1;
  if (LastCalled >= int(Events.size())) LastCalled = 0;
}

}  // namespace Vantor
