// IdleHint: a pointing hand that shows a child who cannot read yet what to do, when a scene's
// prompt ("Tap the chest!", "Hold and speak!", "Feed the folk!") is text or not there at all.
//
//   {"type": "IdleHint", "Target": "Chest", "Delay": 4, "Offset": [0.6, -0.7]}
//   {"type": "IdleHint", "Targets": ["Apple", "Mushroom"], "To": "Folk/Body/MouthTarget",
//    "Unless": ["Chest", "Wheel"], "Cycle": true}
//
// On the hand's object (its sprites are hidden until needed; it has no collider, so a touch on
// the hand reaches what is under it). The hand shows after `Delay` seconds of game time with no
// finger down, then after `Again` seconds for every later wait in the visit (a child who has
// followed a hint needs a reminder less often than one who has just arrived). A new finger
// anywhere, on a screen widget too, hides it and starts the wait again; with `For` > 0 it also
// hides by itself after that many seconds, so that the hints of a scene can take turns. While a
// modal window has switched world touches off (the parental gate), it stays hidden.
//
// What it points at: the first of `Target`, then `Targets`, that is there to touch: active, not
// shrunk to nothing (a chest out of sight) and inside the view of `View` (the main camera when
// unset; a disabled camera shows nothing). With `Cycle` each showing starts one candidate further
// on, so a scene of many toys shows a different one each time; with `Nearest` the one nearest
// the middle of the view wins (a map whose view may show several places); with `Wish` the
// candidate that looks like the wished thing goes first (the food a folk's thought bubble shows).
// A target's point is a screen widget's centre, else the centre of its touch area (BoxCollider),
// else its position, brought to the hand's depth. The hand stands `Offset` (world units) from
// that point; the fingertip of Sprites/wheel_hand is 0.65 above and 0.07 left of its centre at
// scale 1, so (0.07, -0.65) puts the fingertip on the point.
//
// The gesture: a tap by default, a nudge towards the point every 0.8 s (0.25 world units at the
// hand's scale 1). With `To` set (a destination object, plus `ToOffset`), or `ToOffset` alone (a
// destination that far from the target, as lifting a teapot), it shows a drag instead, looping
// every 2.4 s: it presses on the thing (the hand shrinks a little), carries it to the destination
// with an ease in and out, lifts, rests there, and starts over at the thing.
//
// The hand follows its target each frame, whatever the window shape did to it. It hides at once
// when the target goes away and no other candidate is there, when the destination goes away, and
// while one of `Unless` is there (an object that is active and not shrunk, or a hint object that
// is showing): the hints of a scene take turns that way (the one earlier in the scene file first
// when both are due), and a hint keeps out of the way of a chest or a wheel that comes up. A hint
// held back keeps its wait paused.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fh {

class Camera;

class IdleHint : public Component {
  FH_COMPONENT(IdleHint, Component)
 public:
  Ref<GameObject> Target;
  /// More candidates after Target, in order.
  std::vector<Ref<GameObject>> Targets;
  /// Seconds with no finger down before the first showing in a visit.
  float Delay = 4;
  /// Seconds with no finger down before every later showing.
  float Again = 8;
  /// Seconds a showing lasts before the hand rests by itself; 0: until a touch.
  float For = 0;
  /// From the target's point to the hand's centre, in world units.
  Vec2 Offset{0.6f, -0.7f};
  /// Each showing starts at the candidate after the one shown last.
  bool Cycle = false;
  /// Of the candidates there, the one nearest the middle of the view (the order breaks ties).
  bool Nearest = false;
  /// A picture of what is wanted now (a folk's wish in its thought bubble): while it shows, a
  /// candidate drawn with the same sprite goes first.
  Ref<GameObject> Wish;
  /// A drag hint's destination (its point), plus ToOffset.
  Ref<GameObject> To;
  Vec2 ToOffset{0, 0};
  /// While one of these is there, the hint waits.
  std::vector<Ref<GameObject>> Unless;
  /// The camera that shows the targets; the main camera when unset.
  Ref<Camera> View;

  void Awake() override;
  void Update() override;

  /// Whether the hand shows now.
  bool showing() const { return showing_; }
  /// Whether it shows a drag (press, carry, lift) rather than a tap.
  bool drags() const { return To || ToOffset != Vec2(0); }
  /// The candidate it points at while showing; nullptr otherwise.
  GameObject* pointingAt() const { return showing_ ? current_.get() : nullptr; }

 private:
  void Show(bool on);
  void Rest();
  Camera* view() const;
  bool HeldBack() const;
  /// The first candidate there to touch from `start` on (wrapping round); nullptr for none.
  GameObject* Pick(size_t start, size_t* index) const;
  /// The candidate at `i` if it is there to touch, and where.
  GameObject* Usable(size_t i, const Camera& camera, Vec3* point) const;
  void Place(const Vec3& from, const Vec3& to);

  uint64_t touchesSeen_ = 0;
  Vec3 baseScale_{1};
  float idle_ = 0;
  float shown_ = 0;      // seconds the current showing has lasted
  bool rested_ = false;  // a wait of this visit has ended already: later ones last `Again`
  bool showing_ = false;
  Ref<GameObject> current_;
  size_t currentIndex_ = 0;
  size_t next_ = 0;
};

}  // namespace fh
