// DraggerActor: a drop target of a Dragger (a mouth, a basket, a shelf place), and SquirrelDS, the
// variant with one correct-drop list per accepted object and a drop-flight time of its own.
//
// A target accepts its correct objects: those in `_correctObjects`, and copies whose
// DraggedObject.CloneOf is one of them. It tells the scene what happens through its bound lists,
// which the Dragger raises at these moments (see dragger.h for the whole order of one gesture):
//
//   OnStartDrag(obj)  touch start: `_correctDrag` if obj is correct; then TriggeredObject = obj
//   OnDrag(obj)       drag start: `_drag`, then obj's DraggedObject.OnDrag; DragObject = obj
//   OnTrigger(obj)    each drag frame while obj overlaps this target first: once per entry,
//                     `_correctTrigger` or `_incorrectTrigger`; TriggeredObject = obj
//   OnDragEnd(obj)    drag end: true if an object is over the target; otherwise
//                     `_incorrectDragEnd`, DragObject = obj, false
//   OnDrop(obj)       release over the target: DragObject = none; `_correctDrop` and obj's
//                     CorrectDrop (true), or `_incorrectDrop` and obj's IncorrectDrop (false)
//   `_resetDrag`      raised by the Dragger when a return flight has ended
//
// Leave test, every frame while TriggeredObject is set: a box at TriggeredObject's position with
// the size of its collider's world bounds, against a box at the target's position with the size
// of its own collider's bounds, both at depth 0 (closed test). No overlap: TriggeredObject = none
// and `_leave`. An object without a collider counts as a point.
//
// Landing: GetTransform(obj) is `_transforms[i]` for the source object's index i in
// `_correctObjects`, none when `_transforms` is empty or has no entry i (the object then lands on
// the target's own position). GetScaleForObject(obj) is the Scale of the first `_scaledObjects`
// entry for obj itself, 1 without one.
//
// With `UseDebug`, the moments are logged as "<target> correctDrag with <obj>" and so on.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "platform/physics/bounds.h"

namespace fh {

class Transform;

/// The scale at which one object arrives in a target.
struct ScaledObject {
  FH_RECORD(ScaledObject)
  Ref<GameObject> Obj;
  float Scale = 1;
};

class DraggerActor : public Component {
  FH_COMPONENT(DraggerActor, Component)
 public:
  bool UseDebug = false;
  EventList _correctTrigger;    ///< a correct object entered during a drag
  EventList _incorrectTrigger;  ///< another object entered during a drag
  EventList _correctDrop;       ///< a correct object was released over the target
  EventList _correctDrag;       ///< a correct object was touched
  EventList _incorrectDrop;     ///< another object was released over the target
  EventList _leave;             ///< the object over the target left it
  EventList _drag;              ///< a drag of the Dragger started
  EventList _incorrectDragEnd;  ///< a drag ended while no object was over the target
  EventList _resetDrag;         ///< a return flight of the Dragger ended
  std::vector<Ref<GameObject>> _correctObjects;
  /// Landing points: empty, or one per entry of `_correctObjects`.
  std::vector<Ref<Transform>> _transforms;
  std::vector<ScaledObject> _scaledObjects;

  // Called by the Dragger.
  void OnStartDrag(GameObject* obj);
  void OnDrag(GameObject* obj);
  void OnTrigger(GameObject* obj);
  virtual bool OnDragEnd(GameObject* obj);
  virtual bool OnDrop(GameObject* obj);
  Transform* GetTransform(GameObject* obj) const;
  float GetScaleForObject(GameObject* obj) const;

  /// obj is in `_correctObjects`, or is a copy of one.
  bool IsCorrect(GameObject* obj) const;
  /// The object of the last drag start (or of a drag end with nothing over the target).
  GameObject* DragObject() const { return dragObject_.get(); }
  /// The object that counts as being over the target.
  GameObject* TriggeredObject() const { return triggeredObject_.get(); }
  void DragObjectnull() { dragObject_ = nullptr; }

  void Update() override;

 protected:
  /// Index in `_correctObjects` of obj's source object (its CloneOf, else obj); -1 if none.
  int CorrectIndex(GameObject* obj) const;
  void Debug(std::string_view text, GameObject* obj) const;
  void setDragObject(GameObject* obj) { dragObject_ = obj; }

 private:
  Ref<GameObject> dragObject_;
  Ref<GameObject> triggeredObject_;
};

/// A target with one correct-drop list per correct object (same index), and its own flight time.
class SquirrelDS : public DraggerActor {
  FH_COMPONENT(SquirrelDS, DraggerActor)
 public:
  std::vector<EventList> _correctDrops;
  /// Seconds; when > 0, written into the released object's PrepareTime (its drop-flight time).
  float PrepareTime = 0;
  bool UseDebugHere = false;

  bool OnDrop(GameObject* obj) override;
};

/// The world bounds of obj's box collider, the centre moved to depth 0; a point at obj's position
/// (depth 0) when it has no collider.
Bounds FlatBounds(const GameObject& obj);

}  // namespace fh
