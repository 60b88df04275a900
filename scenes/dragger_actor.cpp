/*
 * Judges dragged objects for one drop target and raises the matching event lists. Two references
 * carry a gesture's state between calls: triggeredObject_, the object counted as over the target,
 * and dragObject_. OnStartDrag fills triggeredObject_ wherever the object is, so the next Update
 * clears it and raises _leave if the two do not overlap. After that OnTrigger sets it and Update
 * clears it. OnDragEnd reads the same reference, while OnDrop asks IsCorrect afresh.
 */
#include "scenes/dragger_actor.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "scenes/dragged_object.h"

namespace fh {

FH_DEFINE_TYPE(ScaledObject)
void ScaledObject::Reflect(TypeBuilder<ScaledObject>& t) {
  t.field("Obj", &ScaledObject::Obj).field("Scale", &ScaledObject::Scale);
}

FH_DEFINE_TYPE(DraggerActor)
void DraggerActor::Reflect(TypeBuilder<DraggerActor>& t) {
  t.field("UseDebug", &DraggerActor::UseDebug)
      .field("_correctTrigger", &DraggerActor::_correctTrigger)
      .field("_incorrectTrigger", &DraggerActor::_incorrectTrigger)
      .field("_correctDrop", &DraggerActor::_correctDrop)
      .field("_correctDrag", &DraggerActor::_correctDrag)
      .field("_incorrectDrop", &DraggerActor::_incorrectDrop)
      .field("_leave", &DraggerActor::_leave)
      .field("_drag", &DraggerActor::_drag)
      .field("_incorrectDragEnd", &DraggerActor::_incorrectDragEnd)
      .field("_resetDrag", &DraggerActor::_resetDrag)
      .field("_correctObjects", &DraggerActor::_correctObjects)
      .field("_transforms", &DraggerActor::_transforms)
      .field("_scaledObjects", &DraggerActor::_scaledObjects)
      .op("DragObjectnull", &DraggerActor::DragObjectnull);
}

FH_DEFINE_TYPE(SquirrelDS)
void SquirrelDS::Reflect(TypeBuilder<SquirrelDS>& t) {
  t.field("_correctDrops", &SquirrelDS::_correctDrops)
      .field("PrepareTime", &SquirrelDS::PrepareTime)
      .field("UseDebugHere", &SquirrelDS::UseDebugHere);
}

// Only the centre is flattened and the size keeps its depth, so two such boxes meet on z and their
// overlap depends on x and y alone.
Bounds FlatBounds(const GameObject& obj) {
  Bounds b;
  if (const BoxCollider* c = obj.GetComponent<BoxCollider>()) {
    b = c->bounds();
  } else {
    b.center = obj.transform().position();
  }
  b.center.z = 0;
  return b;
}

void DraggerActor::Debug(std::string_view text, GameObject* obj) const {
  if (UseDebug) Log::Info(gameObject().name() + std::string(text) + NameOf(obj));
}

int DraggerActor::CorrectIndex(GameObject* obj) const {
  if (!obj) return -1;
  GameObject* source = obj;
  // A copy is looked up by its source: with A and B listed, a copy of B gives index 1, the same
  // slot as B itself.
  if (const DraggedObject* d = obj->GetComponent<DraggedObject>(); d && d->CloneOf) source = d->CloneOf.get();
  for (size_t i = 0; i < _correctObjects.size(); ++i) {
    if (_correctObjects[i] == source) return int(i);
  }
  return -1;
}

bool DraggerActor::IsCorrect(GameObject* obj) const {
  if (!obj) return false;
  if (const DraggedObject* d = obj->GetComponent<DraggedObject>(); d && d->CloneOf) {
    for (const auto& c : _correctObjects) {
      if (c == d->CloneOf.get()) return true;
    }
  }
  // Also reached by a copy whose source is not listed: it passes if it is listed itself, although
  // CorrectIndex returns -1 for it.
  for (const auto& c : _correctObjects) {
    if (c == obj) return true;
  }
  return false;
}

void DraggerActor::OnStartDrag(GameObject* obj) {
  if (IsCorrect(obj)) {
    _correctDrag.Invoke();
    Debug(" correctDrag with ", obj);
  }
  triggeredObject_ = obj;
}

void DraggerActor::OnDrag(GameObject* obj) {
  _drag.Invoke();
  Debug(" Drag with ", obj);
  DraggedObject::OnDrag(obj);
  dragObject_ = obj;
}

void DraggerActor::OnTrigger(GameObject* obj) {
  if (triggeredObject_ == obj) return;
  if (IsCorrect(obj)) {
    _correctTrigger.Invoke();
    Debug(" correctTrigger with ", obj);
  } else {
    _incorrectTrigger.Invoke();
    Debug(" incorrectTrigger with ", obj);
  }
  triggeredObject_ = obj;
}

bool DraggerActor::OnDragEnd(GameObject* obj) {
  if (triggeredObject_) return true;
  _incorrectDragEnd.Invoke();
  Debug(" DragEnd with ", obj);
  dragObject_ = obj;
  return false;
}

bool DraggerActor::OnDrop(GameObject* obj) {
  dragObject_ = nullptr;
  if (IsCorrect(obj)) {
    _correctDrop.Invoke();
    Debug(" correctDrop with ", obj);
    DraggedObject::CorrectDrop(obj);
    return true;
  }
  _incorrectDrop.Invoke();
  Debug(" incorrectDrop with ", obj);
  DraggedObject::IncorrectDrop(obj);
  return false;
}

Transform* DraggerActor::GetTransform(GameObject* obj) const {
  if (_transforms.empty()) return nullptr;
  // NOTE: an object that is not correct, or landing points shorter than the correct objects,
  // would read past the list; such an object lands on the target itself.
  const int i = CorrectIndex(obj);
  // With three correct objects and two landing points, the third has i = 2, which is not below 2,
  // and gets nullptr.
  if (i < 0 || size_t(i) >= _transforms.size()) return nullptr;
  return _transforms[size_t(i)].get();
}

float DraggerActor::GetScaleForObject(GameObject* obj) const {
  for (const auto& s : _scaledObjects) {
    if (obj && s.Obj == obj) return s.Scale;
  }
  return 1;
}

void DraggerActor::Update() {
  GameObject* held = triggeredObject_.get();
  if (!held) return;
  Bounds a = FlatBounds(*held);
  // The collider gives only the size here; the centre is the object's own position, so a collider
  // offset has no effect. Boxes 2 and 4 wide touch at a distance of 1 + 2 = 3 on x and still count
  // as over; at 3.1 the object has left.
  a.center = held->transform().position();
  a.center.z = 0;
  Bounds b = FlatBounds(gameObject());
  b.center = transform().position();
  b.center.z = 0;
  if (a.Intersects(b)) return;
  // Cleared before _leave runs, so handlers see no object over the target and the next frame
  // returns early rather than raising _leave again.
  triggeredObject_ = nullptr;
  _leave.Invoke();
  if (UseDebug) Log::Info(gameObject().name() + " leave");
}

// Replaces the base version without calling it: an accepted object raises its own _correctDrops
// entry, not _correctDrop, and DraggedObject::CorrectDrop is not called.
bool SquirrelDS::OnDrop(GameObject* obj) {
  setDragObject(nullptr);
  DraggedObject* d = obj ? obj->GetComponent<DraggedObject>() : nullptr;
  // Set before the correctness test, so a refused object keeps the new time as well; the drop
  // flight that uses it starts after this call.
  if (PrepareTime > 0 && d) d->PrepareTime = PrepareTime;
  const std::string prefix = gameObject().name() + " " + gameObject().name();
  if (!IsCorrect(obj)) {
    _incorrectDrop.Invoke();
    if (UseDebugHere) Log::Info(prefix + " incorrectDrop with " + NameOf(obj));
    DraggedObject::IncorrectDrop(obj);
    return false;
  }
  const int i = CorrectIndex(obj);
  if (i >= 0 && size_t(i) < _correctDrops.size()) {
    _correctDrops[size_t(i)].Invoke();
  } else {
    // Scene data with fewer lists than correct objects: the drop still counts, nothing is raised.
    Log::Error("SquirrelDS '" + gameObject().name() + "' has no correct-drop list for " + NameOf(obj));
  }
  if (UseDebugHere) Log::Info(prefix + " correctDrop with " + NameOf(obj));
  return true;
}

}  // namespace fh
