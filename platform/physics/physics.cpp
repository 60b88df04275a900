// Physics: ray casts over the engine's registered colliders.
#include "platform/physics/physics.h"

#include <algorithm>  // Required for: std::sort

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/detail/collider_registry.h"

namespace fh {

namespace {

// Looks the registry up without creating it, so a query has no side effect on the engine. Null
// means there is no engine or no registry yet, and callers treat both as nothing to hit. The
// result points at the registry's live list, which must not change while a caller walks it.
const std::vector<BoxCollider*>* QueriedColliders() {
  if (!Engine::Exists()) return nullptr;
  const auto* registry = Engine::Current().FindService<ColliderRegistry>();
  return registry ? &registry->colliders() : nullptr;
}

std::optional<ColliderHit> Hit(BoxCollider& c, const Ray& ray, float maxDistance, LayerMask mask) {
  // The layer test is a bit test; do it before any geometry.
  if (!MaskHas(mask, c.gameObject().layer())) return std::nullopt;
  // The shape is built from the transform on each call, so a move made just before the query
  // counts. Enabled state needs no test here because disabled colliders have left the registry.
  const auto h = c.shape().Raycast(ray, maxDistance);
  if (!h) return std::nullopt;
  return ColliderHit{&c, h->distance, h->point, h->normal};
}

// Nearest first; at equal distance the collider made first (lower instance id) first.
bool Before(const ColliderHit& a, const ColliderHit& b) {
  // The id tie-break matters because the registry's order shifts when a removal swaps entries.
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.collider->instanceId() < b.collider->instanceId();
}

}  // namespace

GameObject& ColliderHit::gameObject() const { return collider->gameObject(); }

std::optional<ColliderHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
  const auto* colliders = QueriedColliders();
  if (!colliders || !ray.valid()) return std::nullopt;
  std::optional<ColliderHit> best;
  for (BoxCollider* c : *colliders) {
    auto h = Hit(*c, ray, maxDistance, layerMask);
    // Sharing Before with RaycastAll makes this the same hit as that list's first. Distances 4, 2,
    // 2 with ids 7, 9, 8 move best from 7 to 9 to 8.
    if (h && (!best || Before(*h, *best))) best = h;
  }
  return best;
}

std::vector<ColliderHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
  std::vector<ColliderHit> hits;
  const auto* colliders = QueriedColliders();
  if (!colliders || !ray.valid()) return hits;
  for (BoxCollider* c : *colliders)
    if (auto h = Hit(*c, ray, maxDistance, layerMask)) hits.push_back(*h);
  std::sort(hits.begin(), hits.end(), Before);
  return hits;
}

int Physics::ColliderCount() {
  const auto* colliders = QueriedColliders();
  return colliders ? int(colliders->size()) : 0;
}

}  // namespace fh
