// PrefFlagControl: fires `_action` when enabled if the preference store has an entry under `Key`
// (of any type and value). Set() stores the integer 1 under `Key`; Clean() deletes it. The flag is
// permanent (it survives restarts) until cleaned.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace Vantor {

class PrefFlagControl : public fh::Component {
  FH_COMPONENT(PrefFlagControl, fh::Component)
 public:
  std::string Key;
  fh::EventList _action;

  void OnEnable() override;
  void Set();
  void Clean();
};

}  // namespace Vantor
