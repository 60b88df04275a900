// EventCaller: an indexed set of bound event lists, fired by index or in turn.
//
//   CallEvent(i)   fires entry i (an index out of range does nothing); with
//                  `CallEventIsSetLastCalled` the next CallNext() fires entry i again
//   CallNext()     fires entry `LastCalled`, then moves `LastCalled` on, wrapping to 0
//
// An entry (CallableEvent) without a `Name` (missing or null in the data) logs the error
// "Event doesn't have a name" and fires nothing; an empty name is fine.
// A `LastCalled` outside the entries (from data) restarts at entry 0.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace Vantor {

struct CallableEvent {
  FH_RECORD(CallableEvent)
  std::optional<std::string> Name;
  fh::EventList CalledEvent;

  void Call() const;
};

class EventCaller : public fh::Component {
  FH_COMPONENT(EventCaller, fh::Component)
 public:
  std::string Name;  ///< a label only
  bool CallEventIsSetLastCalled = false;
  std::vector<CallableEvent> Events;
  int LastCalled = 0;

  void CallEvent(int id);
  void CallNext();
};

}  // namespace Vantor
