// Cooldown: a period timer on game time that fires at most once per period.
//
//   Vantor::Cooldown cd(5.0f, 0.0f);   // the first Cast() succeeds 5 s from now
//   if (cd.Cast()) Sneeze();           // true at most once every 5 s of game time
//
// Times are seconds of game time (fh::Time::time, so a time scale of 0 holds it). A cooldown only
// remembers its last firing; nothing ticks. A firing exactly one period after the last succeeds.
#pragma once

namespace Vantor {

class Cooldown {
 public:
  /// `normalizedTime` (clamped to [0, 1]) is how much of the first period has already passed:
  /// 0 = the first firing comes after a full period, 1 = it can fire at once.
  explicit Cooldown(float time = 0.0f, float normalizedTime = 0.0f);

  /// True (and the period starts again) when a full period has passed since the last firing.
  bool Cast();
  /// Lets the next Cast() fire whatever the time.
  void Reset();

  float _lastCast = 0;  ///< game time of the last firing, seconds
  float _time = 0;      ///< the period, seconds
};

}  // namespace Vantor
