// World touch input on and off for the menu's windows and blockers.
#pragma once

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace Vantor::detail {

/// Whether world gestures are on (they are, before the Input service exists).
inline bool TouchInputEnabled() {
  fh::Input* input = fh::Engine::Current().FindService<fh::Input>();
  return !input || input->enabled();
}

/// Switching on does not make the Input service (it starts on); switching off does.
inline void SetTouchInput(bool on) {
  fh::Input* input = fh::Engine::Current().FindService<fh::Input>();
  if (!input && on) return;
  (input ? *input : fh::Input::Current()).setEnabled(on);
}

}  // namespace Vantor::detail
