// Ray: a half-line from an origin along a unit direction, in world units.
//
// The direction is normalised on construction. A zero (or non-finite) direction leaves a ray with
// a zero direction, which no query ever hits.
#pragma once

#include "platform/core/math.h"

namespace fh {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  Ray(Vec3 origin, Vec3 direction);

  /// The point `distance` world units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
  /// False for a ray built from a zero or non-finite direction.
  bool valid() const { return direction != Vec3(0.0f); }
};

/// What a ray hit: the distance from the ray's origin, the world point and the outward unit normal
/// of the surface there.
struct RaycastHit {
  float distance = 0.0f;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
};

}  // namespace fh
