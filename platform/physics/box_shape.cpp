// BoxShape: world bounds and ray entry for an affinely placed box.
#include "platform/physics/box_shape.h"

#include <algorithm>  // Required for: std::max, std::min, std::swap
#include <cmath>      // Required for: std::abs, std::isfinite

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::translate, glm::scale
#include <glm/gtc/quaternion.hpp>        // Required for: glm::mat4_cast

namespace fh {

namespace {

// The placed box as centre + B·u with |u_i| <= radius_i. B's columns are the world images of the
// local axes; where the matrix or the size flattens an axis, that column is replaced by a unit
// vector across the flat box and its radius is 0, so that B stays invertible.
struct Parallelepiped {
  Vec3 center;
  glm::mat3 axes;
  Vec3 radius;
};

constexpr float kTinySq = 1e-24f;

std::optional<Parallelepiped> Place(const BoxShape& box) {
  const glm::mat3 m(box.localToWorld);
  Parallelepiped p{Vec3(box.localToWorld * glm::vec4(box.center, 1.0f)), m, glm::abs(box.size) * 0.5f};

  int good[3], bad[3], nGood = 0, nBad = 0;
  for (int i = 0; i < 3; ++i) {
    if (glm::dot(m[i], m[i]) > kTinySq) good[nGood++] = i;
    else bad[nBad++] = i;
  }
  if (nGood == 2) {
    const Vec3 n = glm::cross(m[good[0]], m[good[1]]);
    if (glm::dot(n, n) <= kTinySq) return std::nullopt;
    p.axes[bad[0]] = glm::normalize(n);
  } else if (nGood == 1) {
    const Vec3 a = glm::normalize(m[good[0]]);
    const Vec3 helper = std::abs(a.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 u = glm::normalize(glm::cross(a, helper));
    p.axes[bad[0]] = u;
    p.axes[bad[1]] = glm::cross(a, u);
  } else if (nGood == 0) {
    p.axes = glm::mat3(1.0f);
  }
  for (int k = 0; k < nBad; ++k) p.radius[bad[k]] = 0.0f;
  const float det = glm::determinant(p.axes);
  if (!std::isfinite(det) || std::abs(det) <= 1e-30f) return std::nullopt;
  return p;
}

}  // namespace

Mat4 BoxShape::Pose(Vec3 position, Quat rotation, Vec3 scale) {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

Vec3 BoxShape::worldCenter() const { return Vec3(localToWorld * glm::vec4(center, 1.0f)); }

Bounds BoxShape::worldBounds() const {
  // Each world axis reaches as far as the absolute images of the local half-size add up.
  const glm::mat3 m(localToWorld);
  const Vec3 h = glm::abs(size) * 0.5f;
  Vec3 ext(0.0f);
  for (int i = 0; i < 3; ++i) ext += glm::abs(m[i]) * h[i];
  return Bounds(worldCenter(), ext * 2.0f);
}

std::optional<RaycastHit> BoxShape::Raycast(const Ray& ray, float maxDistance) const {
  if (!ray.valid() || !(maxDistance >= 0.0f)) return std::nullopt;
  const auto placed = Place(*this);
  if (!placed) return std::nullopt;

  // The affine map keeps the ray parameter, so distances found in box space are world distances.
  const glm::mat3 inv = glm::inverse(placed->axes);
  const Vec3 o = inv * (ray.origin - placed->center);
  const Vec3 d = inv * ray.direction;

  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int nearAxis = -1;
  float nearSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float r = placed->radius[i];
    if (d[i] == 0.0f) {
      if (o[i] < -r || o[i] > r) return std::nullopt;
      continue;
    }
    float t0 = (-r - o[i]) / d[i], t1 = (r - o[i]) / d[i];
    // Moving along +axis enters through the -axis face.
    float sign = d[i] > 0.0f ? -1.0f : 1.0f;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tNear) {
      tNear = t0;
      nearAxis = i;
      nearSign = sign;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return std::nullopt;
  }
  if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return std::nullopt;

  // Normals map by the inverse transpose, which keeps them pointing out even through a mirror.
  const Vec3 n = nearSign * Vec3(inv[0][nearAxis], inv[1][nearAxis], inv[2][nearAxis]);
  return RaycastHit{tNear, ray.GetPoint(tNear), glm::normalize(n)};
}

}  // namespace fh
