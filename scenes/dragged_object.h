// DraggedObject: what a draggable object of a Dragger does when it is picked up, dropped well or
// dropped badly, and how it is dragged (on a copy or itself, how long its drop flight takes).
//
// Dragger and its targets (DraggerActor) call the static operations with the scene object, not
// with the component; each does nothing (apart from its log line) when the object has no
// DraggedObject or is gone.
//
//   Correct(obj)        `_correct`, then the log line "Correct with <obj>" (also without component)
//   Incorrect(obj)      `_incorrect`
//   CorrectDrop(obj)    `_correctDrop`, then the log line "Correct drop with <obj>"
//   IncorrectDrop(obj)  `_incorrectDrop`
//   OnDrag(obj)         puts back the scene's `PrepareTime` if a target overwrote it for the last
//                       drop, then `_onDrag`
//
// `PrepareTime` (seconds; 0 = use the Dragger's own flight time) is read once at Start into
// `MainPrepareTime`, the value OnDrag restores.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"

namespace fh {

class DraggedObject : public Component {
  FH_COMPONENT(DraggedObject, Component)
 public:
  /// A touch works on a fresh copy; the object itself is hidden until the copy's flight ends.
  bool CloneOnDrag = false;
  EventList _start;          ///< the object (or its copy) was touched
  EventList _correct;        ///< a drop flight arrived
  EventList _incorrect;      ///< a release that does not lead to a drop, before the return flight
  EventList _correctDrop;    ///< a target accepted the object
  EventList _incorrectDrop;  ///< a target refused the object
  EventList _onDrag;         ///< drag start, once per target of the Dragger
  /// Seconds; when > 0 the drop flight's duration instead of the Dragger's.
  float PrepareTime = 0;
  /// On a copy: the object it was copied from.
  Ref<GameObject> CloneOf;
  /// The scene's PrepareTime, recorded at Start.
  float MainPrepareTime = 0;

  static void Correct(GameObject* obj);
  static void Incorrect(GameObject* obj);
  static void CorrectDrop(GameObject* obj);
  static void IncorrectDrop(GameObject* obj);
  static void OnDrag(GameObject* obj);

  void Start() override { MainPrepareTime = PrepareTime; }
};

/// An object's name for log lines; "null" for none.
std::string NameOf(const GameObject* obj);

}  // namespace fh
