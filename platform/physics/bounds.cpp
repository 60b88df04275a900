// Bounds and Ray: axis-aligned box queries.
#include "platform/physics/bounds.h"

#include <algorithm>  // Required for: std::min, std::max
#include <cmath>      // Required for: std::isfinite
#include <limits>

namespace fh {

Ray::Ray(Vec3 o, Vec3 d) : origin(o) {
  const float len = glm::length(d);
  // A zero, infinite or NaN length leaves a zero direction instead of being divided by.
  direction = (len > 0.0f && std::isfinite(len)) ? d / len : Vec3(0.0f);
}

// The absolute value makes a negative size describe the same box as its positive twin.
Bounds::Bounds(Vec3 c, Vec3 size) : center(c), extents(glm::abs(size) * 0.5f) {}

Bounds Bounds::FromMinMax(Vec3 a, Vec3 b) {
  // Sorting per axis lets the two corners come in any order.
  const Vec3 lo = glm::min(a, b), hi = glm::max(a, b);
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

void Bounds::setSize(Vec3 size) { extents = glm::abs(size) * 0.5f; }

bool Bounds::Intersects(const Bounds& o) const {
  const Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

bool Bounds::Contains(Vec3 p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vec3 Bounds::ClosestPoint(Vec3 p) const { return glm::clamp(p, min(), max()); }

float Bounds::SqrDistance(Vec3 p) const {
  // For a point inside the box the closest point is the point itself, so the distance is 0.
  const Vec3 d = p - ClosestPoint(p);
  return glm::dot(d, d);
}

void Bounds::Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& o) {
  *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

// `amount` is the growth of the full size, half on each side. Shrinking stops at zero: an extent
// of 1 with an amount of -4 gives 0, not -1.
void Bounds::Expand(Vec3 amount) { extents = glm::max(extents + amount * 0.5f, Vec3(0.0f)); }

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
  if (!ray.valid()) return std::nullopt;
  // Slab test: the ray is inside the box between the last entry and the first exit over the axes.
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  const Vec3 lo = min(), hi = max();
  for (int i = 0; i < 3; ++i) {
    const float o = ray.origin[i], d = ray.direction[i];
    // A ray parallel to this slab never crosses its faces, so only the origin decides. Dividing
    // would give NaN for an origin lying on a face.
    if (d == 0.0f) {
      if (o < lo[i] || o > hi[i]) return std::nullopt;
      continue;
    }
    float t0 = (lo[i] - o) / d, t1 = (hi[i] - o) / d;
    // With a negative direction the ray meets the upper face first.
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    // Either the slabs' intervals do not overlap, or the box lies wholly behind the origin.
    if (tNear > tFar || tFar < 0.0f) return std::nullopt;
  }
  // For a slab from -1 to 1 and direction +1, origin -3 gives 2 to 4 and returns 2; origin 0 gives
  // -1 to 1 and returns 0, being inside.
  return std::max(tNear, 0.0f);
}

}  // namespace fh
