// PhysicsWorld2D: the bodies' and joints' lists and the fixed step that syncs around the simulation.
#include "platform/physics/physics_world2d.h"

#include "platform/core/time.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/spring_joint2d_component.h"

namespace fh {

namespace {

// Unordered lists with each member's index kept in the member (removal swaps the last one in).
template <class T>
bool AddTo(std::vector<T*>& list, T& item, int T::*index) {
  // The index doubles as the membership flag: a listed item is refused, so callers can skip setup
  // they have already done.
  if (item.*index >= 0) return false;
  item.*index = int(list.size());
  list.push_back(&item);
  return true;
}

template <class T>
bool RemoveFrom(std::vector<T*>& list, T& item, int T::*index) {
  const int i = item.*index;
  // The slot must hold this very item, otherwise a stale index could remove another member.
  if (i < 0 || size_t(i) >= list.size() || list[size_t(i)] != &item) return false;
  list[size_t(i)] = list.back();
  list[size_t(i)]->*index = i;
  list.pop_back();
  // This reset has to follow the swap. When the item is itself the last one, the line that updates
  // the moved member writes i into this same item. Removing A from [A, B, C] leaves [C, B] with C
  // at index 0.
  item.*index = -1;
  return true;
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(Engine& engine) : engine_(engine) {
  // The callback captures this, so the destructor has to unregister it before the world goes away.
  system_ = engine_.AddSystem(Phase::FixedStep, [this] { Step(); });
}

PhysicsWorld2D::~PhysicsWorld2D() { engine_.RemoveSystem(system_); }

void PhysicsWorld2D::Add(Rigidbody2D& rb) {
  // A repeated Add stops here and keeps the existing body; creating another would overwrite the
  // only handle to the first.
  if (!AddTo(bodies_, rb, &Rigidbody2D::worldIndex_)) return;
  const Transform& t = rb.transform();
  rb.body_ = sim_.CreateBody({.position = Vec2(t.position()),
                              .rotation = t.eulerAngles().z,
                              .velocity = rb.velocity,
                              .angularVelocity = rb.angularVelocity,
                              .mass = rb.mass > 0.0f ? rb.mass : 1.0f,
                              .inertia = rb.inertia > 0.0f ? rb.inertia : 0.0f,
                              .linearDrag = rb.drag,
                              .angularDrag = rb.angularDrag,
                              .gravityScale = rb.gravityScale,
                              .kinematic = rb.isKinematic});
}

void PhysicsWorld2D::Remove(Rigidbody2D& rb) {
  if (!RemoveFrom(bodies_, rb, &Rigidbody2D::worldIndex_)) return;
  // The simulation drops the joints on this body with it; their components remake them later.
  sim_.DestroyBody(rb.body_);
  rb.body_ = {};
}

void PhysicsWorld2D::Add(SpringJoint2DComponent& joint) {
  // Only lists the joint. Its simulation side is left to Sync in the next Step, so a joint may be
  // enabled before the bodies it connects.
  AddTo(joints_, joint, &SpringJoint2DComponent::worldIndex_);
}

void PhysicsWorld2D::Remove(SpringJoint2DComponent& joint) {
  if (RemoveFrom(joints_, joint, &SpringJoint2DComponent::worldIndex_)) joint.Drop(sim_);
}

void PhysicsWorld2D::Step() {
  // The order matters: bodies first take their components' state, joints are then matched to those
  // bodies, and only after the step are results copied back. Bodies are looked up by handle in
  // both loops, and one that is not found is skipped.
  for (Rigidbody2D* rb : bodies_)
    if (Body2D* b = sim_.GetBody(rb->body_)) rb->PushTo(*b);
  for (SpringJoint2DComponent* j : joints_) j->Sync(sim_);
  // Copied before each step so that a changed fixed delta applies from the next step on.
  sim_.fixedStep = Time::fixedDeltaTime;
  sim_.StepOnce();
  for (Rigidbody2D* rb : bodies_)
    if (const Body2D* b = sim_.GetBody(rb->body_)) rb->PullFrom(*b);
}

}  // namespace fh
