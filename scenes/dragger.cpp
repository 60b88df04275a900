/*
 * Turns first-finger gestures into a drag of one listed object and, on release, into a timed
 * flight to a target or back to its place. The touch in progress lives in `_dragger`, `_objClone`,
 * `touchCopy_` and `touchPicked_`; TouchUp hands that state to a Flight and clears it, so another
 * touch can begin while tweens still run. Both kinds of flight end in FinishFlight, reached from
 * the move tween's completion or from Update once that tween is no longer active. A touch that
 * loses its object goes through AbandonTouch instead and starts no flight.
 */
#include "scenes/dragger.h"

#include <algorithm>

#include "character/character.h"
#include "platform/anim/tweens.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/bounds.h"
#include "scenes/character_animation_holder.h"
#include "scenes/dragged_object.h"

namespace fh {

FH_DEFINE_TYPE(Dragger)
void Dragger::Reflect(TypeBuilder<Dragger>& t) {
  t.field("_zOffset", &Dragger::_zOffset)
      .field("_animationSpeed", &Dragger::_animationSpeed)
      .field("_watch", &Dragger::_watch)
      .field("_deactivateWatchWhanTrigger", &Dragger::_deactivateWatchWhanTrigger)
      .field("_objects", &Dragger::_objects)
      .field("_actors", &Dragger::_actors)
      .field("_zOffsetOffOnSimpleTap", &Dragger::_zOffsetOffOnSimpleTap)
      .op("SetWatch", &Dragger::SetWatch);
}

/// One flight after a release; it carries its own object, index and copy, so flights overlap
/// freely with later touches.
struct Dragger::Flight {
  Ref<Dragger> owner;
  bool drop = false;
  int k = -1;
  Ref<GameObject> obj;  ///< the flying object (the copy, when there is one)
  bool isCopy = false;
  Ref<GameObject> source;  ///< a copy's source object in `_objects`
  Ref<GameObject> picked;  ///< the releasing gesture's picked object
  Vec3 rest{0};            ///< return flight: where the object ends, in its own parent's space
  Vec3 scale{1};           ///< drop flight: the object's own scale, restored on arrival
  Tween move;
  bool finished = false;
};

namespace {

void SetTapReaction(GameObject* picked, bool on) {
  if (!picked) return;
  if (auto* c = picked->GetComponent<OnClickCharacterAnimation>()) c->setEnabled(on);
}

void StopCharacterWatching() {
  if (Character* c = Character::Instance()) c->StopWatching();
}

}  // namespace

void Dragger::Awake() {
  _initTransforms.clear();
  // An empty entry still gets a zero position, so that index i means the same object in both
  // lists.
  for (const auto& o : _objects) _initTransforms.push_back(o ? o->transform().localPosition() : Vec3(0));
  touches_.On(GestureEvent::TouchStart, [this](const Gesture& g) { TouchStarted(g); });
  touches_.On(GestureEvent::TouchDown, [this](const Gesture& g) { TouchMove(g); });
  touches_.On(GestureEvent::DragStart, [this](const Gesture& g) { DragStart(g); });
  touches_.On(GestureEvent::DragEnd, [this](const Gesture& g) { DragEnd(g); });
  touches_.On(GestureEvent::TouchUp, [this](const Gesture& g) { TouchUp(g); });
}

void Dragger::OnDisable() {
  if (_dragger >= 0) AbandonTouch();
}

GameObject* Dragger::Current() const {
  if (_dragger < 0 || size_t(_dragger) >= _objects.size()) return nullptr;
  return _objects[size_t(_dragger)].get();
}

// Once a copy is in use the source is not a fallback: a destroyed copy gives nullptr, which is how
// the callers and Update learn that the touch must be abandoned.
GameObject* Dragger::Held() const {
  if (touchCopy_) return _objClone.get();
  return Current();
}

DraggerActor* Dragger::CheckBounds(GameObject& obj) const {
  const Bounds a = FlatBounds(obj);
  for (const auto& actor : _actors) {
    DraggerActor* t = actor.get();
    if (t && a.Intersects(FlatBounds(t->gameObject()))) return t;
  }
  return nullptr;
}

void Dragger::TouchStarted(const Gesture& g) {
  GameObject* picked = g.picked.gameObject();
  if (g.finger != 0 || !picked) return;
  _dragger = -1;
  for (size_t i = 0; i < _objects.size(); ++i) {
    GameObject* o = _objects[i].get();
    // An object with a running tween is still in flight; taking it now would let the finger and
    // the tween both write its position.
    if (o != picked || Tweens::IsTweening(*o)) continue;
    _dragger = int(i);
    touchPicked_ = picked;
    touchCopy_ = false;
    if (DraggedObject* d = o->GetComponent<DraggedObject>(); d && d->CloneOnDrag) {
      Transform& src = o->transform();
      GameObject* copy = Instantiate(*o, src.position(), src.rotation());
      copy->transform().setLocalScale(src.localScale());
      if (DraggedObject* cd = copy->GetComponent<DraggedObject>()) cd->CloneOf = o;
      _objClone = copy;
      touchCopy_ = true;
      o->SetActive(false);
      // From here on `o` is the copy, so `_start` and OnStartDrag see the copy, whereas OnDrag and
      // OnDragEnd are later given the source.
      o = copy;
    }
    if (DraggedObject* d = o->GetComponent<DraggedObject>()) d->_start.Invoke();
    for (const auto& a : _actors) {
      if (a) a->OnStartDrag(o);
    }
    break;
  }
}

void Dragger::DragStart(const Gesture& g) {
  if (g.finger != 0 || _dragger < 0) return;
  Log::Dev("Dragg");
  // Gates TouchMove only. TouchUp does not look at it, so a plain tap also ends in a flight.
  dragged = true;
  SetTapReaction(g.picked.gameObject(), false);
  GameObject* source = Current();
  GameObject* held = Held();
  if (!source || !held) return AbandonTouch();
  // NOTE: the lift goes to the object under the finger. A copy's hidden source keeps its depth,
  // so that it reappears exactly where it was when the copy's flight ends.
  Transform& t = held->transform();
  Vec3 p = t.localPosition();
  t.setLocalPosition({p.x, p.y, _zOffset});
  for (const auto& a : _actors) {
    if (a) a->OnDrag(source);
  }
}

void Dragger::TouchMove(const Gesture& g) {
  if (!dragged || g.finger != 0 || _dragger < 0) return;
  GameObject* o = Held();
  if (!o) return AbandonTouch();
  const Vec3 p = g.WorldPoint(0);
  o->transform().setPosition({p.x, p.y, _zOffset});
  if (DraggerActor* hit = CheckBounds(*o)) {
    // With the option on, `_watch` is rewritten on every drag frame, which overrides whatever
    // SetWatch stored before.
    if (_deactivateWatchWhanTrigger) _watch = false;
    hit->OnTrigger(o);
  } else if (_deactivateWatchWhanTrigger) {
    _watch = true;
  }
  if (_watch) {
    if (Character* c = Character::Instance()) c->WatchOn(&o->transform(), nullptr);
  }
}

void Dragger::DragEnd(const Gesture& g) {
  if (g.finger != 0 || _dragger < 0) return;
  dragged = false;
  GameObject* source = Current();
  if (!source) return AbandonTouch();
  for (const auto& a : _actors) {
    if (a) a->OnDragEnd(source);
  }
}

void Dragger::TouchUp(const Gesture& g) {
  if (g.finger != 0 || _dragger < 0) return;
  GameObject* o = Held();
  if (!o) return AbandonTouch();
  auto f = std::make_shared<Flight>();
  f->owner = this;
  f->k = _dragger;
  f->obj = o;
  f->isCopy = touchCopy_;
  f->source = Current();
  f->picked = g.picked.ref;
  // The flight owns the copy from here. Clearing the touch state before OnDrop raises its lists
  // means that an AbandonTouch triggered by one of them finds no copy to destroy.
  _objClone = nullptr;
  touchCopy_ = false;
  touchPicked_ = nullptr;

  DraggerActor* target = CheckBounds(*o);
  const bool accepted = target && target->OnDrop(o);
  // The lists just raised may have destroyed the object; a dead one ends its flight at once.
  if (accepted) {
    StartDropFlight(f, *target);
  } else {
    DraggedObject::Incorrect(o);
    StartReturnFlight(f);
  }
  // Cleared last, because Current() and the flight's index above still depend on it.
  _dragger = -1;
}

void Dragger::StartDropFlight(const std::shared_ptr<Flight>& f, DraggerActor& target) {
  f->drop = true;
  GameObject* o = f->obj.get();
  Transform& t = o->transform();
  Transform* landing = target.GetTransform(o);
  const float s = target.GetScaleForObject(o);
  Vec3 destination = target.transform().position();
  if (landing) {
    destination = landing->position();
    Tweens::Rotate(t, transform().eulerAngles(), _animationSpeed);
  }
  float duration = _animationSpeed;
  // Read after OnDrop, since a target such as SquirrelDS may write PrepareTime while accepting.
  // The turn above keeps `_animationSpeed` either way.
  if (const DraggedObject* d = o->GetComponent<DraggedObject>(); d && d->PrepareTime > 0)
    duration = d->PrepareTime;
  f->move =
      Tweens::Move(t, destination, duration).SetEase(Ease::InOutCubic).OnComplete([f] { FinishFlight(f); });
  // Taken before the scale tween starts, so it is the full size. For example, an object at scale 1
  // landing at 0.3 shrinks on the way and is put back to 1 on completion.
  f->scale = t.localScale();
  Tweens::Scale(t, s, duration).SetEase(Ease::InOutCubic).OnComplete([f] {
    if (GameObject* obj = f->obj.get()) obj->transform().setLocalScale(f->scale);
  });
  flights_.push_back(f);
}

void Dragger::StartReturnFlight(const std::shared_ptr<Flight>& f) {
  GameObject* o = f->obj.get();
  Transform& t = o->transform();
  const size_t k = size_t(f->k);
  f->rest = k < _initTransforms.size() ? _initTransforms[k] : t.localPosition();
  // The local depth tells a lifted object from a tapped one. With `_zOffset` -10 and a recorded z
  // of 0, a dragged object at -10 flies back at -10, while a tapped one at 0 stays at 0.
  const float depth = (t.localPosition().z <= -0.1f && !_zOffsetOffOnSimpleTap) ? _zOffset : f->rest.z;
  Vec3 end{f->rest.x, f->rest.y, depth};
  // NOTE: the recorded place is in the source object's parent space; a copy is a root, so it flies
  // to the same place in world terms (the two agree when the source is a root itself).
  if (f->isCopy) {
    if (GameObject* src = f->source.get(); src && src->transform().parent()) {
      Transform* parent = src->transform().parent();
      end = parent->TransformPoint(end);
      f->rest = parent->TransformPoint(f->rest);
    }
  }
  f->move = Tweens::LocalMove(t, end, _animationSpeed).SetEase(Ease::InOutCubic).OnComplete([f] {
    FinishFlight(f);
  });
  flights_.push_back(f);
}

// Static, with the Dragger held only through `owner`, so that a flight outliving its Dragger can
// still show the source and remove the copy.
void Dragger::FinishFlight(const std::shared_ptr<Flight>& f) {
  // The tween's completion and Update can both arrive here for one flight; only the first call
  // does the work.
  if (f->finished) return;
  f->finished = true;
  Dragger* d = f->owner.get();
  GameObject* o = f->obj.get();
  if (f->drop) {
    if (d && d->_watch) StopCharacterWatching();
    if (o) DraggedObject::Correct(o);
  } else {
    // The flight may have travelled at `_zOffset`, so this brings the object to its recorded depth
    // as well.
    if (o) o->transform().setLocalPosition(f->rest);
    if (d && d->_watch) StopCharacterWatching();
  }
  SetTapReaction(f->picked.get(), true);
  if (f->isCopy) {
    if (GameObject* src = f->source.get()) src->SetActive(true);
    if (o) Destroy(o);
  }
  if (d) {
    if (!f->drop) {
      for (const auto& a : d->_actors) {
        if (a) a->_resetDrag.Invoke();
      }
    }
    // `f` must not refer to an element of `flights_` itself, as erasing would change it; the
    // callers pass their own pointers.
    std::erase(d->flights_, f);
  }
}

void Dragger::AbandonTouch() {
  // Looked up first, because resetting `_dragger` below would make the source unreachable and
  // leave it hidden.
  GameObject* source = Current();
  if (touchCopy_) {
    if (GameObject* copy = _objClone.get()) Destroy(copy);
    if (source) source->SetActive(true);
  }
  if (_watch) StopCharacterWatching();
  SetTapReaction(touchPicked_.get(), true);
  _objClone = nullptr;
  touchCopy_ = false;
  touchPicked_ = nullptr;
  _dragger = -1;
  dragged = false;
}

void Dragger::Update() {
  if (_dragger >= 0 && !Held()) AbandonTouch();
  // A flight whose tween ended without arriving (its object destroyed, or its tweens killed).
  std::vector<std::shared_ptr<Flight>> ended;
  for (const auto& f : flights_) {
    if (!f->obj || !f->move.IsActive()) ended.push_back(f);
  }
  // A separate pass, since FinishFlight erases from `flights_` and would invalidate the iterators
  // of the loop above.
  for (const auto& f : ended) FinishFlight(f);
}

}  // namespace fh
