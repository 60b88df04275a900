// AutoShadow: a sprite shadow that follows the nearest visible object of `Targets`, stays inside
// a fixed area and fades out as that object moves away from its rest place.
//
// Distances are in x and y only: |shadow - target - `_offset`|, `_offset` being the shadow's
// place relative to its nearest target when the component was created. The area `_bounds` is the
// world box of the shadow's own box collider, taken (and the collider switched off) at creation;
// while that collider is on, the area takes its current size every frame.
//
// Every frame the nearest target that is active and whose renderer (if it has one) is on is
// chosen. With none, the sprite's alpha becomes 0 and the shadow stays. Otherwise, with `Move`,
// the shadow's x and y go to the point of the area nearest the target's rest place for the shadow
// (its depth stays); then alpha = 1 - clamp((distance - `_minDist`) / `FadeDistance`, 0, 1) (a
// `FadeDistance` of 0 or less switches at `_minDist`), and with `Scale` the sprite's own scale is
// (alpha, alpha, alpha). Red, green and blue stay.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/bounds.h"

namespace fh {

class BoxCollider;
class ToolkitSprite;

class AutoShadow : public Component {
  FH_COMPONENT(AutoShadow, Component)
 public:
  Ref<ToolkitSprite> _base;
  /// Distance up to which the shadow is opaque.
  float _minDist = 0;
  Bounds _bounds;
  Vec3 _offset{0};
  Ref<BoxCollider> _collider;
  std::vector<Ref<GameObject>> Targets;
  /// Distance over which the shadow fades from opaque to clear.
  float FadeDistance = 1;
  bool Move = false;
  bool Scale = false;

  /// The nearest (or farthest) live target; with `ignoreHided`, only visible ones. Ties go to the
  /// earlier target.
  GameObject* GetDraggedObject(bool isMaxDist, bool ignoreHided) const;
  /// Distance in x and y between the shadow and the target's rest place for it.
  float DistanceTo(const GameObject& target) const;

  void Awake() override;
  void Update() override;
};

}  // namespace fh
