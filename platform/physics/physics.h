// Physics: ray casts against the box colliders of the running engine.
//
// A query sees every BoxCollider that is enabled in an object active in the hierarchy, at its
// transform at the moment of the call. Colliders are selected by their object's layer through a
// layer mask; the default mask takes every layer except "Ignore Raycast". Hits count up to and
// including `maxDistance` world units (infinite by default). A ray never hits a box it starts
// inside, and a ray with no direction hits nothing. Triggers are hit like any other collider.
//
// Results are values for the current frame: the collider pointer is valid until the end of the
// frame; keep a Ref<BoxCollider> to hold on to it longer. Hits at equal distance come in the order
// the colliders were created, so results are deterministic. With no engine running, queries miss.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layers.h"
#include "platform/physics/ray.h"

namespace fh {

class BoxCollider;
class GameObject;

/// One collider hit by a ray.
struct ColliderHit {
  BoxCollider* collider = nullptr;
  float distance = 0.0f;  ///< From the ray's origin, world units.
  Vec3 point{0.0f};       ///< Where the ray enters the box.
  Vec3 normal{0.0f};      ///< Outward unit normal of the face entered.

  GameObject& gameObject() const;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The nearest hit along `ray`, if any.
  static std::optional<ColliderHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                            LayerMask layerMask = kDefaultRaycastLayers);
  /// Every hit along `ray`, nearest first.
  static std::vector<ColliderHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                             LayerMask layerMask = kDefaultRaycastLayers);
  /// Number of colliders that queries currently see.
  static int ColliderCount();
};

}  // namespace fh
