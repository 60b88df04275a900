/*
 * Keeps a component's list of gesture handlers, registers them with the input service on Subscribe
 * and takes them off again on Unsubscribe. The list survives Unsubscribe, so the same handlers can
 * be registered again later.
 */
#include "platform/input/gesture_subscriptions.h"

#include "platform/core/component.h"
#include "platform/input/input.h"

namespace fh {

GestureSubscriptions::GestureSubscriptions(Component& owner, Wiring wiring) : owner_(owner), wiring_(wiring) {
  if (wiring_ == Wiring::FollowOwner) owner_.Follow(*this);
}

GestureSubscriptions::~GestureSubscriptions() {
  if (wiring_ == Wiring::FollowOwner) owner_.Unfollow(*this);
  // The service may be gone with its engine; only unsubscribe from a live one.
  if (service_ && Engine::Exists() && Engine::Current().FindService<Input>() &&
      &Engine::Current().FindService<Input>()->gestures() == service_) {
    Unsubscribe();
  }
}

void GestureSubscriptions::On(GestureEvent event, GestureHandler handler) {
  // An entry added while already subscribed stays silent until the next Unsubscribe and Subscribe.
  entries_.push_back({event, std::move(handler), false});
}

void GestureSubscriptions::OnMine(GestureEvent event, GestureHandler handler) {
  entries_.push_back({event, std::move(handler), true});
}

void GestureSubscriptions::Subscribe() {
  if (subscribed() || !Engine::Exists()) return;
  service_ = &Input::Current().gestures();
  for (const Entry& e : entries_) {
    // Copied, because the entry must keep its handler for a later Subscribe.
    GestureHandler h = e.handler;
    if (e.mineOnly) {
      // The pick dates from touch start, so a drag that slides off the owner's object still
      // reaches the handler.
      h = [this, inner = std::move(h)](const Gesture& g) {
        if (g.picked.Is(&owner_.gameObject())) inner(g);
      };
    }
    ids_.push_back(service_->Subscribe(e.event, std::move(h)));
  }
}

void GestureSubscriptions::Unsubscribe() {
  if (service_) {
    for (SubscriptionId id : ids_) service_->Unsubscribe(id);
  }
  ids_.clear();
  service_ = nullptr;
}

}  // namespace fh
