/*
 * Raises the event lists of a DraggedObject on behalf of callers that hold just a GameObject. Each
 * static operation looks the component up through Of and invokes one list; OnDrag also resets the
 * flight time first.
 */
#include "scenes/dragged_object.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(DraggedObject)
void DraggedObject::Reflect(TypeBuilder<DraggedObject>& t) {
  t.field("CloneOnDrag", &DraggedObject::CloneOnDrag)
      .field("_start", &DraggedObject::_start)
      .field("_correct", &DraggedObject::_correct)
      .field("_incorrect", &DraggedObject::_incorrect)
      .field("_correctDrop", &DraggedObject::_correctDrop)
      .field("_incorrectDrop", &DraggedObject::_incorrectDrop)
      .field("_onDrag", &DraggedObject::_onDrag)
      .field("PrepareTime", &DraggedObject::PrepareTime)
      .field("CloneOf", &DraggedObject::CloneOf)
      .field("MainPrepareTime", &DraggedObject::MainPrepareTime);
}

std::string NameOf(const GameObject* obj) { return obj ? obj->name() : std::string("null"); }

namespace {
// Gives null for a null object as well as for one without the component, so callers need a single
// test.
DraggedObject* Of(GameObject* obj) { return obj ? obj->GetComponent<DraggedObject>() : nullptr; }
}  // namespace

void DraggedObject::Correct(GameObject* obj) {
  if (DraggedObject* d = Of(obj)) d->_correct.Invoke();
  Log::Info("Correct with " + NameOf(obj));
}

void DraggedObject::Incorrect(GameObject* obj) {
  if (DraggedObject* d = Of(obj)) d->_incorrect.Invoke();
}

void DraggedObject::CorrectDrop(GameObject* obj) {
  DraggedObject* d = Of(obj);
  if (!d) return;
  d->_correctDrop.Invoke();
  Log::Info("Correct drop with " + NameOf(obj));
}

void DraggedObject::IncorrectDrop(GameObject* obj) {
  if (DraggedObject* d = Of(obj)) d->_incorrectDrop.Invoke();
}

void DraggedObject::OnDrag(GameObject* obj) {
  DraggedObject* d = Of(obj);
  if (!d) return;
  // If the scene value is 0.5 and a target wrote 2, the next drag starts from 0.5 again. This runs
  // before the list, so handlers see the restored value.
  if (d->PrepareTime != d->MainPrepareTime) d->PrepareTime = d->MainPrepareTime;
  d->_onDrag.Invoke();
}

}  // namespace fh
