// BoxShape: world bounds and ray entry for an affinely placed box.
#include "platform/physics/box_shape.h"

#include <algorithm>                     // Required for: std::clamp, std::max, std::min, std::swap
#include <cmath>                         // Required for: std::abs, std::isfinite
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
    if (glm::dot(m[i], m[i]) > kTinySq)
      good[nGood++] = i;
    else
      bad[nBad++] = i;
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

Vec3 BoxShape::ClosestPoint(Vec3 point) const {
  // Minimise |c + E·u - point|² over |u_i| <= 1, with E's columns the world half-edges. The
  // problem is convex, so its minimum lies inside one face (or the solid) where it is that face's
  // unconstrained minimum: try every face — each coordinate free, at -1 or at +1 — and keep the
  // nearest candidate that lies on the box. 27 tiny solves, exact whatever the skew.
  const glm::mat3 m(localToWorld);
  const Vec3 h = glm::abs(size) * 0.5f;
  Vec3 edge[3];
  bool flat[3];
  for (int i = 0; i < 3; ++i) {
    edge[i] = m[i] * h[i];
    flat[i] = glm::dot(edge[i], edge[i]) <= kTinySq;
  }
  const Vec3 c = worldCenter();
  const Vec3 d = point - c;

  Vec3 best = c;
  float bestSq = std::numeric_limits<float>::infinity();
  for (int code = 0; code < 27; ++code) {
    int state[3];  // 0 free, 1 at -1, 2 at +1
    for (int i = 0, k = code; i < 3; ++i, k /= 3) state[i] = k % 3;
    float u[3] = {0, 0, 0};
    int freeAxes[3], nFree = 0;
    bool skip = false;
    for (int i = 0; i < 3; ++i) {
      // A flat axis has no extent: its coordinate is 0, tried once as "free".
      if (flat[i]) {
        if (state[i] != 0) skip = true;
        continue;
      }
      if (state[i] == 0)
        freeAxes[nFree++] = i;
      else
        u[i] = state[i] == 1 ? -1.0f : 1.0f;
    }
    if (skip) continue;
    Vec3 rest = d;
    for (int i = 0; i < 3; ++i) rest -= edge[i] * u[i];
    // Normal equations for the free coordinates (at most 3x3).
    if (nFree > 0) {
      glm::mat3 a(1.0f);
      Vec3 b(0.0f);
      for (int r = 0; r < nFree; ++r) {
        b[r] = glm::dot(edge[freeAxes[r]], rest);
        for (int s = 0; s < nFree; ++s) a[s][r] = glm::dot(edge[freeAxes[r]], edge[freeAxes[s]]);
      }
      const float det = glm::determinant(a);
      if (!std::isfinite(det) || std::abs(det) <= 1e-30f) continue;
      const Vec3 x = glm::inverse(a) * b;
      bool inside = true;
      for (int r = 0; r < nFree; ++r) {
        if (std::abs(x[r]) > 1.0f + 1e-5f) inside = false;
        u[freeAxes[r]] = std::clamp(x[r], -1.0f, 1.0f);
      }
      if (!inside) continue;
    }
    Vec3 q = c;
    for (int i = 0; i < 3; ++i) q += edge[i] * u[i];
    const Vec3 diff = point - q;
    const float sq = glm::dot(diff, diff);
    if (sq < bestSq) {
      bestSq = sq;
      best = q;
    }
  }
  // A point inside the box is its own closest point; return it exactly rather than rebuilt.
  return bestSq <= 1e-12f * (1.0f + glm::dot(d, d)) ? point : best;
}

}  // namespace fh
