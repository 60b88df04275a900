// GestureSubscriptions: a component's handlers for touch gestures, subscribed while it is enabled.
//
// Declare the handlers (in Awake, or in OnEnable at the latest); the handlers are subscribed right
// after the owner's OnEnable and unsubscribed right after its OnDisable (which also comes before
// its destruction), with nothing to call:
//
//   void Awake() override {
//     touches_.OnMine(GestureEvent::SimpleTap, [this](const Gesture& g) { OnTap(g); });
//   }
//   GestureSubscriptions touches_{*this};
//
// An owner that must hear gestures while disabled (an object its animation switches on and off)
// wires them by hand instead: `touches_{*this, GestureSubscriptions::Wiring::ByHand}`, then
// Subscribe() and Unsubscribe() where it needs them.
//
// `OnMine` handlers only see gestures whose picked object is the owner's own object (alive);
// `On` handlers see every gesture. Subscribing twice or unsubscribing while not subscribed does
// nothing. Handlers go to the running engine's Input service; with no engine, Subscribe does
// nothing. The owner must outlive neither its engine nor the helper (it is a member of it).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/input/gesture_service.h"

namespace fh {

class GestureSubscriptions final : public EnableFollower {
 public:
  enum class Wiring { FollowOwner, ByHand };
  explicit GestureSubscriptions(Component& owner, Wiring wiring = Wiring::FollowOwner);
  ~GestureSubscriptions();
  GestureSubscriptions(const GestureSubscriptions&) = delete;
  GestureSubscriptions& operator=(const GestureSubscriptions&) = delete;

  /// Every gesture of `event`.
  void On(GestureEvent event, GestureHandler handler);
  /// Gestures of `event` whose picked object is the owner's object.
  void OnMine(GestureEvent event, GestureHandler handler);

  void Subscribe();
  void Unsubscribe();
  bool subscribed() const { return !ids_.empty(); }

 private:
  void OwnerEnabled() override { Subscribe(); }
  void OwnerDisabled() override { Unsubscribe(); }

  struct Entry {
    GestureEvent event;
    GestureHandler handler;
    bool mineOnly;
  };
  Component& owner_;
  Wiring wiring_;
  std::vector<Entry> entries_;
  std::vector<SubscriptionId> ids_;
  GestureService* service_ = nullptr;
};

}  // namespace fh
