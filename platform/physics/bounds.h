// Bounds: an axis-aligned box in world units, kept as a centre and half-extents.
//
// Every test is closed: a point on a face is contained, and boxes that only touch intersect. The
// extents are never negative; a size given with a negative component means the same box as its
// absolute value. A box of zero size is a point and still intersects boxes that contain it.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/physics/ray.h"

namespace fh {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  ///< Half the size on each axis, never negative.

  Bounds() = default;
  /// A box of the given full size around `center`.
  Bounds(Vec3 center, Vec3 size);
  /// The box spanning two opposite corners, given in any order.
  static Bounds FromMinMax(Vec3 a, Vec3 b);

  Vec3 size() const { return extents * 2.0f; }
  void setSize(Vec3 size);
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  void SetMinMax(Vec3 min, Vec3 max) { *this = FromMinMax(min, max); }

  /// Closed on every axis: min <= other.max and max >= other.min.
  bool Intersects(const Bounds& other) const;
  /// True when `point` lies inside or on the surface.
  bool Contains(Vec3 point) const;
  /// The point of the box nearest to `point` (the point itself when it is inside).
  Vec3 ClosestPoint(Vec3 point) const;
  /// Squared distance from `point` to the box; 0 inside.
  float SqrDistance(Vec3 point) const;
  /// Grows the box to include a point or another box.
  void Encapsulate(Vec3 point);
  void Encapsulate(const Bounds& other);
  /// Grows the size by `amount` on every axis (the extents by half of it). Shrinking stops at zero.
  void Expand(float amount) { Expand(Vec3(amount)); }
  void Expand(Vec3 amount);
  /// Distance along `ray` to where it enters the box; 0 when the origin is already inside; none
  /// when the ray misses or has no direction.
  std::optional<float> IntersectRay(const Ray& ray) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace fh
