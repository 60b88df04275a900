// Gyroscope: the device's rotation-rate sensor, as the components read it.
//
// `supported()` says whether the device has one; a desktop has none, so the tilt that scenes take
// from it reads zero there. A back end that has a sensor (or, in development builds, one that
// stands in for it from the arrow keys) sets `SetSupported(true)` and feeds `SetRotationRate`
// every frame. Rates are radians per second about the device's x, y and z axes, with the sensor's
// drift removed ("unbiased"). While not `enabled` the rate reads zero. What a back end set goes
// with its run (run_context.h). Main thread only.
#pragma once

#include "platform/core/math.h"
#include "platform/core/run_context.h"

namespace fh {

class Gyroscope {
 public:
  static bool supported() { return S().supported; }
  static void SetSupported(bool on) { S().supported = on; }
  static bool enabled() { return S().enabled; }
  static void setEnabled(bool on) { S().enabled = on; }
  static Vec3 rotationRateUnbiased() { return S().supported && S().enabled ? S().rate : Vec3{0}; }
  static void SetRotationRate(Vec3 radiansPerSecond) { S().rate = radiansPerSecond; }
  /// No sensor, off, at rest.
  static void Reset() { S() = State{}; }

 private:
  struct State {
    bool supported = false;
    bool enabled = false;
    Vec3 rate{0};
  };
  static State& S() { return RunContext::Get<State>(); }
};

}  // namespace fh
