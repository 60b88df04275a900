// Ray casts over a list of box colliders.
#include "platform/physics/raycast.h"

#include <algorithm>  // Required for: std::stable_sort

namespace fh {

namespace {

std::optional<EntryHit> HitEntry(const RaycastEntry& e, int index, const Ray& ray, float maxDistance,
                                 LayerMask mask) {
  // Both cheap tests run before any geometry. A layer outside 0..31 has no bit, so such an entry
  // is missed even with kEverythingMask.
  if (!e.enabled || !MaskHas(mask, e.layer)) return std::nullopt;
  const auto hit = e.shape.Raycast(ray, maxDistance);
  if (!hit) return std::nullopt;
  return EntryHit{*hit, index, e.user};
}

}  // namespace

std::vector<EntryHit> RaycastAll(std::span<const RaycastEntry> entries, const Ray& ray, float maxDistance,
                                 LayerMask mask) {
  std::vector<EntryHit> hits;
  for (size_t i = 0; i < entries.size(); ++i)
    if (auto h = HitEntry(entries[i], int(i), ray, maxDistance, mask)) hits.push_back(*h);
  // Hits were gathered in entry order, and a stable sort keeps that order among equal distances,
  // which std::sort would not promise.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const EntryHit& a, const EntryHit& b) { return a.hit.distance < b.hit.distance; });
  return hits;
}

std::optional<EntryHit> Raycast(std::span<const RaycastEntry> entries, const Ray& ray, float maxDistance,
                                LayerMask mask) {
  std::optional<EntryHit> best;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto h = HitEntry(entries[i], int(i), ray, maxDistance, mask);
    // The strict comparison keeps the earlier entry on a tie, matching the front of RaycastAll:
    // distances 5, 3, 3 return index 1.
    if (h && (!best || h->hit.distance < best->hit.distance)) best = h;
  }
  return best;
}

}  // namespace fh
