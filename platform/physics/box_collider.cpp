// BoxCollider: placing the box by the transform, and joining the engine's queried colliders.
#include "platform/physics/box_collider.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/physics/detail/collider_registry.h"

namespace fh {

FH_DEFINE_TYPE(BoxCollider)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size)
      .field("isTrigger", &BoxCollider::isTrigger);
}

BoxShape BoxCollider::shape() const { return BoxShape{center, size, transform().localToWorldMatrix()}; }

Bounds BoxCollider::bounds() const { return shape().worldBounds(); }

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  if (!isActiveAndEnabled()) return false;
  const auto h = shape().Raycast(ray, maxDistance);
  if (!h) return false;
  hit = *h;
  return true;
}

Vec3 BoxCollider::ClosestPoint(Vec3 point) const { return shape().ClosestPoint(point); }

void BoxCollider::OnEnable() { Engine::Current().Service<ColliderRegistry>().Add(*this); }

void BoxCollider::OnDisable() {
  // NOTE: FindService, not Service: the engine's teardown disables every component and must not
  // create a service on the way out.
  if (auto* registry = Engine::Current().FindService<ColliderRegistry>()) registry->Remove(*this);
}

// -- ColliderRegistry ------------------------------------------------------------------------------

void ColliderRegistry::Add(BoxCollider& c) {
  if (c.registryIndex_ >= 0) return;
  c.registryIndex_ = int(colliders_.size());
  colliders_.push_back(&c);
}

void ColliderRegistry::Remove(BoxCollider& c) {
  const int i = c.registryIndex_;
  if (i < 0 || size_t(i) >= colliders_.size() || colliders_[size_t(i)] != &c) return;
  colliders_[size_t(i)] = colliders_.back();
  colliders_[size_t(i)]->registryIndex_ = i;
  colliders_.pop_back();
  c.registryIndex_ = -1;
}

}  // namespace fh
