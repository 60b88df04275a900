// BoxShape: a box collider's geometry — a box of local `center` and `size`, placed in the world by
// an affine matrix (usually the owner's local-to-world matrix: position, rotation, scale).
//
// Any affine matrix works, including negative scale (a mirrored box is the same box) and the skew
// that non-uniform scale under a rotated parent produces. Units are world units; a box flattened
// to zero thickness by its size or its scale is a rectangle (or line, or point) and can still be
// hit by a ray that crosses it.
//
// Ray casts report where a ray enters the box. A ray whose origin is inside the box does not hit
// it, so a query never reports the collider it starts in.
#pragma once

#include <limits>
#include <optional>

#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/physics/ray.h"

namespace fh {

struct BoxShape {
  Vec3 center{0.0f};  ///< Local centre, in the owner's local units.
  Vec3 size{1.0f};    ///< Local full size; the sign of a component does not matter.
  Mat4 localToWorld{1.0f};

  /// The matrix of a pose: scale first, then rotation, then translation.
  static Mat4 Pose(Vec3 position, Quat rotation, Vec3 scale);

  /// The box's centre in world space.
  Vec3 worldCenter() const;
  /// The smallest axis-aligned box holding the placed box.
  Bounds worldBounds() const;
  /// The entry point of `ray` into the box within `maxDistance` (inclusive); none on a miss, for a
  /// ray that starts inside, for a ray with no direction, or when `maxDistance` is negative.
  std::optional<RaycastHit> Raycast(const Ray& ray,
                                    float maxDistance = std::numeric_limits<float>::infinity()) const;
  /// The point of the placed box nearest to `point` in world distance (the point itself when it is
  /// inside or on the surface). Exact for skewed boxes too.
  Vec3 ClosestPoint(Vec3 point) const;
};

}  // namespace fh
