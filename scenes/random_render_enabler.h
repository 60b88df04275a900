// RandomRenderEnabler: each RandomEnable() shows the next of several variants in turn (a stove
// whose pots change with every tap) and hides the base picture `Iron`.
//
// RandomEnable(): `_index` moves on by one, wrapping to 0 after the last target (so the first call
// shows the second target); `Iron` is hidden; without `_turnBackAfterTime` every target's renderer
// is switched off first; the renderer of `_targets[_index]` is switched on. Each call restarts a
// 10 s timer (stopped when the object is deactivated) that, with `_turnBackAfterTime`, runs
// Disable(): `Iron` shown again, every target's renderer off. So with the flag, variants shown by
// quick repeated calls stay on together until 10 s after the last call. No targets: only `Iron`
// is hidden (and shown again by the timer).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace fh {

class RenderComponent;

class RandomRenderEnabler : public Component {
  FH_COMPONENT(RandomRenderEnabler, Component)
 public:
  std::vector<Ref<GameObject>> _targets;
  bool _turnBackAfterTime = true;
  Ref<RenderComponent> Iron;
  int _index = 0;

  void RandomEnable();
  void Disable();

 private:
  Routine TurnBack();
};

}  // namespace fh
