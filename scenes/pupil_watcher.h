// watching: a pupil inside an eye that looks toward what the scene's Character watches (its
// WatchTarget, which a Dragger sets to the dragged object).
//
// The pupil's rest place is its local position at Start (`_startPos`). Every frame:
//   1. its renderer (the first render component on its object) is hidden and `_disable` runs;
//   2. it eases toward rest: local position moves toward `_startPos` by the factor 6 x the frame's
//      game seconds (clamped to 1);
//   3. with no Character or no watch target it stops there (hidden, drifting back to rest);
//   4. otherwise the renderer shows and `_enable` runs;
//   5. the target's world position is taken into the pupil's parent space (the space of its local
//      position; the world when it has no parent) as p, and d is the x-y distance from p to rest;
//   6. the aim is rest + `MaxDistance` x (p - rest) / d sideways and half of that vertically; a
//      target below the pupil never makes it look up (the aim's y drops back to rest's y);
//   7. the local position moves toward the aim (z at rest's z) by the same factor.
// So the pupil aims `MaxDistance` (parent units) toward the target sideways, half as much up or
// down, and eases at a rate of 6 per second. Because every frame first eases back toward rest, a
// still target is reached only part way: the pupil settles at the aim's offset / (2 - 6 x dt) from
// rest, a little over half of it at 60 frames per second. A target exactly on the rest point in x and y has
// no direction: the pupil then aims at rest.
//
// Pair it with a still pupil drawn in the same place: `_disable` shows that one and `_enable` hides
// it, so the eye has a pupil whether or not something is watched.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fh {

class PupilWatcher : public Component {
  FH_COMPONENT_NAMED(PupilWatcher, Component, "watching")
 public:
  /// How far (parent units) the pupil leans sideways toward the target; half of it vertically.
  float MaxDistance = 0.08f;
  EventList _enable;   ///< every frame with a target, after `_disable`
  EventList _disable;  ///< every frame, first

  // Run-time state.
  Ref<Transform> _target;
  Vec3 _startPos{0};

  /// The point the pupil leans toward for a target at `p` (parent space) from `current` (its local
  /// position this frame).
  Vec3 Aim(Vec3 p, Vec3 current) const;

  void Start() override;
  void Update() override;
};

}  // namespace fh
