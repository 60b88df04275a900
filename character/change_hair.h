// ChangeHair: cycles through the character's alternative hair objects, one visible at a time.
//
// DoChangeHair() (bound to a button) hides hair `count` and shows the next one in array order,
// wrapping to the first; `lastCount` is the one just hidden. No hairs: nothing happens. Missing
// (destroyed) entries are skipped over as if hidden.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fh {

class ChangeHair : public Component {
  FH_COMPONENT(ChangeHair, Component)
 public:
  std::vector<Ref<GameObject>> Hairs;
  int count = 0;      ///< the visible hair
  int lastCount = 0;  ///< the one visible before

  void DoChangeHair();
};

}  // namespace fh
