// Ray casts over a list of box colliders, without a physics world.
//
// The caller (the collider components, the gesture picker) gathers one `RaycastEntry` per collider
// and asks for every hit or the nearest. An entry takes part when it is enabled and its layer is in
// the mask; "Ignore Raycast" is left out by the default mask. Hits count up to and including
// `maxDistance` (world units, infinite by default). A ray never hits a box it starts inside.
//
// Hits come nearest first; equal distances keep the entries' order, so results are deterministic.
// `index` is the entry's position in the list and `user` its pointer, returned untouched.
#pragma once

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/box_shape.h"
#include "platform/physics/layers.h"
#include "platform/physics/ray.h"

namespace fh {

struct RaycastEntry {
  BoxShape shape;
  int layer = kDefaultLayer;
  bool enabled = true;
  void* user = nullptr;
};

struct EntryHit {
  RaycastHit hit;
  int index = -1;
  void* user = nullptr;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

/// Every hit, nearest first.
std::vector<EntryHit> RaycastAll(std::span<const RaycastEntry> entries, const Ray& ray,
                                 float maxDistance = kInfiniteDistance,
                                 LayerMask mask = kDefaultRaycastLayers);
/// The nearest hit, if any.
std::optional<EntryHit> Raycast(std::span<const RaycastEntry> entries, const Ray& ray,
                                float maxDistance = kInfiniteDistance,
                                LayerMask mask = kDefaultRaycastLayers);

}  // namespace fh
