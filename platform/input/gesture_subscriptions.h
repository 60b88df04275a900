// GestureSubscriptions: a component's handlers for touch gestures, subscribed while it is enabled.
//
// Declare the handlers once (in Awake or the constructor), then call Subscribe() from OnEnable and
// Unsubscribe() from OnDisable (and OnDestroy, where the component has one):
//
//   void Awake() override {
//     touches_.OnMine(GestureEvent::SimpleTap, [this](const Gesture& g) { OnTap(g); });
//   }
//   void OnEnable() override { touches_.Subscribe(); }
//   void OnDisable() override { touches_.Unsubscribe(); }
//   GestureSubscriptions touches_{*this};
//
// `OnMine` handlers only see gestures whose picked object is the owner's own object (alive);
// `On` handlers see every gesture. Subscribing twice or unsubscribing while not subscribed does
// nothing. Handlers go to the running engine's Input service; with no engine, Subscribe does
// nothing. The owner must outlive neither its engine nor the helper (it is a member of it).
#pragma once

#include <vector>

#include "platform/input/gesture_service.h"

namespace fh {

class Component;

class GestureSubscriptions {
 public:
  explicit GestureSubscriptions(Component& owner) : owner_(owner) {}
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
  struct Entry {
    GestureEvent event;
    GestureHandler handler;
    bool mineOnly;
  };
  Component& owner_;
  std::vector<Entry> entries_;
  std::vector<SubscriptionId> ids_;
  GestureService* service_ = nullptr;
};

}  // namespace fh
