/*
 * Decides each firing by comparing the stored time of the last one with game time.
 */
#include "framework/util/cooldown.h"

#include <algorithm>
#include <limits>

#include "platform/core/time.h"

namespace Vantor {

Cooldown::Cooldown(float time, float normalizedTime) : _time(time) {
  // Backdates the last firing: period 5 and share 0.4 at time 10 store 8, so Cast first succeeds
  // at 13.
  _lastCast = float(fh::Time::time) - std::clamp(normalizedTime, 0.0f, 1.0f) * time;
}

bool Cooldown::Cast() {
  const float now = float(fh::Time::time);
  if (_time > now - _lastCast) return false;
  _lastCast = now;
  return true;
}

void Cooldown::Reset() { _lastCast = std::numeric_limits<float>::lowest(); }

}  // namespace Vantor
