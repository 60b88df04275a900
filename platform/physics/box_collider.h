// BoxCollider: a box on a scene object that ray casts (Physics::Raycast, the touch picker) can hit
// and that play code reads as bounds.
//
// The box is `center` and `size` in the object's local units, placed by the object's transform
// (position, rotation, scale, parents included). `bounds()` is the world axis-aligned box around
// the placed box. A collider takes part in Physics queries while it is enabled and its object is
// active in the hierarchy; disabled, deactivated or destroyed (from the end of the frame of
// Destroy, at once for DestroyImmediate), it is never returned. The object's layer selects it in
// layer masks. `isTrigger` marks a collider that only senses; ray casts hit triggers as well.
//
// `bounds()` and `ClosestPoint` describe the box whether or not the collider is enabled;
// `Raycast` on the collider itself misses while it is disabled or its object is inactive.
#pragma once

#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/ray.h"

namespace fh {

class BoxCollider : public Component {
  FH_COMPONENT(BoxCollider, Component)
 public:
  Vec3 center{0.0f};  ///< Local centre of the box.
  Vec3 size{1.0f};    ///< Local full size; the sign of a component does not matter.
  bool isTrigger = false;

  /// The box placed by the object's current transform.
  BoxShape shape() const;
  /// World axis-aligned bounds of the rotated and scaled box.
  Bounds bounds() const;
  /// Casts `ray` against this collider only, up to `maxDistance` world units. False (and `hit`
  /// untouched) on a miss, for a ray starting inside the box, or while the collider is off.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
  bool Raycast(const Ray& ray, RaycastHit& hit) const {
    return Raycast(ray, std::numeric_limits<float>::infinity(), hit);
  }
  /// The point of the box nearest to a world point; the point itself when it is inside.
  Vec3 ClosestPoint(Vec3 point) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ColliderRegistry;
  int registryIndex_ = -1;  // place in the engine's list of queried colliders; -1 when not listed
};

}  // namespace fh
