// Dragger: the drag-and-drop controller of a play scene.
//
// A Dragger owns a fixed list of draggable objects (`_objects`, each with a BoxCollider of its own
// and a DraggedObject) and an ordered list of drop targets (`_actors`, DraggerActor, each with a
// BoxCollider). The child touches one of the objects, drags it and lets go: over a target that
// accepts it, the object flies into the target (the drop flight); anywhere else it flies back to
// the local position it had when the Dragger was created (the return flight). While it is dragged,
// the scene's Character watches it. Several Draggers may share a scene: each one reacts only to
// touches that picked one of its own objects. Only the first finger (index 0) drags.
//
// The order of one gesture (targets always in `_actors` order):
//
//   touch start   the picked object is taken: as a fresh copy if its DraggedObject has
//                 CloneOnDrag (the object itself is hidden until the copy's flight ends); the
//                 object's `_start`; every target's OnStartDrag. An object still flying is
//                 skipped, a touch on anything else takes nothing.
//   drag start    log "Dragg"; the object's OnClickCharacterAnimation is switched off; the dragged
//                 object is lifted to depth `_zOffset`; every target's OnDrag (its `_drag`, then
//                 the object's `_onDrag`).
//   touch down    (each frame of the drag) the dragged object is put under the finger at depth
//                 `_zOffset` (no grab offset); hit test; on a hit, that target's OnTrigger; the
//                 Character's WatchOn(object) while `_watch`.
//   drag end      every target's OnDragEnd.
//   touch up      (also ends a plain tap) hit test. Over a target whose OnDrop accepts: the drop
//                 flight — to the target's landing point (turning toward this Dragger's world
//                 rotation) or to the target itself, over the object's PrepareTime when > 0 else
//                 `_animationSpeed`, ease in-out cubic, scaling toward the target's scale for it.
//                 Otherwise: the object's `_incorrect` and the return flight over
//                 `_animationSpeed`, ease in-out cubic, at depth `_zOffset` when the object was
//                 lifted (unless `_zOffsetOffOnSimpleTap`), else at its recorded depth.
//   drop arrives  StopWatching (while `_watch`); the object's `_correct` ("Correct with <obj>");
//                 OnClickCharacterAnimation back on; a copy is destroyed and its source shown.
//                 The object's own scale is restored in the same frame.
//   return ends   the object snaps to its recorded local position; StopWatching (while
//                 `_watch`); OnClickCharacterAnimation back on; a copy is destroyed and its source
//                 shown; every target's `_resetDrag`.
//
// Hit test: the world bounds of the object's collider against each target's, both moved to
// depth 0 (a 2D rectangle overlap, closed: touching edges count); the first target that overlaps
// wins and no other is asked.
//
// Flights run on their own: the Dragger is free for a new touch on another of its objects at once.
// An object whose flight is cut short because it was destroyed still ends its flight: the
// Character stops watching it, the tap reaction comes back on, a copy's source is shown again and
// a return flight raises `_resetDrag`. A touched object destroyed before its release ends the
// touch the same way. A Dragger switched off in the middle of a touch puts a copy away and shows
// its source again.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"
#include "scenes/dragger_actor.h"

namespace fh {

class Dragger : public Component {
  FH_COMPONENT(Dragger, Component)
 public:
  /// Depth (local z while lifted, world z while dragged) of a dragged object.
  float _zOffset = -10;
  /// Seconds: the drop flight (unless the object's PrepareTime overrides it) and the return flight.
  float _animationSpeed = 1.2f;
  /// While true, the Character watches the dragged object.
  bool _watch = true;
  /// While dragging: `_watch` off while the object is over a target, on again when it is not.
  bool _deactivateWatchWhanTrigger = false;
  std::vector<Ref<GameObject>> _objects;
  /// The drop targets; their order is their priority in the hit test.
  std::vector<Ref<DraggerActor>> _actors;
  /// The return flight travels at the recorded depth even after a lift.
  bool _zOffsetOffOnSimpleTap = false;

  // Run-time state.
  /// Index into `_objects` of the touched object; -1 for none.
  int _dragger = -1;
  /// The local position of each object when the Dragger was created.
  std::vector<Vec3> _initTransforms;
  /// The copy being dragged in place of a clone-on-drag object.
  Ref<GameObject> _objClone;
  /// A drag is in progress (between drag start and drag end).
  bool dragged = false;

  /// The touched object of `_objects` (also while a copy of it is dragged); nullptr for none.
  GameObject* Current() const;
  void SetWatch(bool n) { _watch = n; }

  /// The first target that the object's box overlaps, or nullptr.
  DraggerActor* CheckBounds(GameObject& obj) const;

  void Awake() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Flight;

  void TouchStarted(const Gesture& g);
  void DragStart(const Gesture& g);
  void TouchMove(const Gesture& g);
  void DragEnd(const Gesture& g);
  void TouchUp(const Gesture& g);

  /// The object under the finger: the copy while there is one, else the touched object.
  GameObject* Held() const;
  /// Ends a touch whose object is gone (or that is abandoned): the copy goes, its source shows.
  void AbandonTouch();
  void StartDropFlight(const std::shared_ptr<Flight>& f, DraggerActor& target);
  void StartReturnFlight(const std::shared_ptr<Flight>& f);
  static void FinishFlight(const std::shared_ptr<Flight>& f);

  GestureSubscriptions touches_{*this};
  std::vector<std::shared_ptr<Flight>> flights_;
  Ref<GameObject> touchPicked_;  ///< the picked object of the touch in progress
  bool touchCopy_ = false;       ///< the touch in progress works on a copy
};

}  // namespace fh
