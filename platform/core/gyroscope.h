// Gyroscope: the device's rotation-rate sensor, as the components read it.
//
// `supported()` says whether the device has one; a desktop has none, so the tilt that scenes take
// from it reads zero there. A back end that has a sensor (or, in development builds, one that
// stands in for it from the arrow keys) sets `SetSupported(true)` and feeds `SetRotationRate`
// every frame. Rates are radians per second about the device's x, y and z axes, with the sensor's
// drift removed ("unbiased"). While not `enabled` the rate reads zero. Main thread only.
#pragma once

#include "platform/core/math.h"

namespace fh {

class Gyroscope {
 public:
  static bool supported() { return supported_; }
  static void SetSupported(bool on) { supported_ = on; }
  static bool enabled() { return enabled_; }
  static void setEnabled(bool on) { enabled_ = on; }
  static Vec3 rotationRateUnbiased() { return supported_ && enabled_ ? rate_ : Vec3{0}; }
  static void SetRotationRate(Vec3 radiansPerSecond) { rate_ = radiansPerSecond; }
  /// No sensor, off, at rest.
  static void Reset() {
    supported_ = enabled_ = false;
    rate_ = Vec3{0};
  }

 private:
  static inline bool supported_ = false;
  static inline bool enabled_ = false;
  static inline Vec3 rate_{0};
};

}  // namespace fh
