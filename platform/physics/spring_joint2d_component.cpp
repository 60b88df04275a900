// The SpringJoint2D component: keeping a simulation joint in step with the bodies it joins.
#include "platform/physics/spring_joint2d_component.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics_world2d.h"
#include "platform/physics/rigidbody2d.h"

namespace fh {

FH_DEFINE_TYPE(SpringJoint2DComponent)

void SpringJoint2DComponent::Reflect(TypeBuilder<SpringJoint2DComponent>& t) {
  t.field("connectedBody", &SpringJoint2DComponent::connectedBody)
      .field("anchor", &SpringJoint2DComponent::anchor)
      .field("connectedAnchor", &SpringJoint2DComponent::connectedAnchor)
      .field("distance", &SpringJoint2DComponent::distance)
      .field("autoConfigureDistance", &SpringJoint2DComponent::autoConfigureDistance)
      .field("frequency", &SpringJoint2DComponent::frequency)
      .field("dampingRatio", &SpringJoint2DComponent::dampingRatio);
}

// The lookup goes by id, so a joint that was dropped, or destroyed along with one of its bodies,
// reads as zero force.
Vec2 SpringJoint2DComponent::reactionForce() const {
  auto* world = Engine::Current().FindService<PhysicsWorld2D>();
  const SpringJoint2D* j = world ? world->simulation().GetJoint(joint_) : nullptr;
  return j ? j->reactionForce() : Vec2(0.0f);
}

void SpringJoint2DComponent::OnEnable() { Engine::Current().Service<PhysicsWorld2D>().Add(*this); }

void SpringJoint2DComponent::OnDisable() {
  if (auto* world = Engine::Current().FindService<PhysicsWorld2D>()) world->Remove(*this);
}

// Clearing the id makes the next Sync build a new joint. An id that is already stale or empty is
// harmless here, because DestroyJoint ignores it.
void SpringJoint2DComponent::Drop(Simulation2D& sim) {
  sim.DestroyJoint(joint_);
  joint_ = {};
}

void SpringJoint2DComponent::Sync(Simulation2D& sim) {
  // NOTE: joints are made here, before each step, not in OnEnable: a scene enables objects in file
  // order, so the connected body may come on after the joint does.
  const Rigidbody2D* own = GetComponent<Rigidbody2D>();
  if (!own) {
    // The flag is never reset, so the error appears once per component, while the drop is repeated
    // on each Sync.
    if (!reportedNoBody_)
      Log::Errorf("Physics: SpringJoint2D on '{}' has no Rigidbody2D on its object", name());
    reportedNoBody_ = true;
    return Drop(sim);
  }
  const Rigidbody2D* other = connectedBody.get();
  if (other == own) {
    if (!reportedSelf_) Log::Errorf("Physics: SpringJoint2D on '{}' is connected to its own body", name());
    reportedSelf_ = true;
    return Drop(sim);
  }
  const BodyId a = own->bodyId();
  // Without a connected body this id stays empty, which CreateSpringJoint takes as a spring to a
  // world point.
  const BodyId b = other ? other->bodyId() : BodyId{};
  // An own or connected body that is switched off: the joint rests until both are on.
  if (!a || (other && !b)) return Drop(sim);

  // A body that was recreated has a new id, and its old joint went with it, so either check leads
  // to a rebuild. A changed connectedBody shows up only through madeWith_.
  if (!sim.IsValid(joint_) || madeFor_ != a || madeWith_ != b) {
    Drop(sim);
    const bool measure = autoConfigureDistance && !autoConfigured_;
    joint_ = sim.CreateSpringJoint({.body = a,
                                    .connectedBody = b,
                                    .anchor = anchor,
                                    .connectedAnchor = connectedAnchor,
                                    .distance = distance,
                                    .autoConfigureDistance = measure,
                                    .frequency = frequency,
                                    .dampingRatio = dampingRatio});
    madeFor_ = a;
    madeWith_ = b;
    // The measured length must go back into the field, since the copy below would otherwise
    // overwrite it. With anchors 3 apart and distance 1, the joint measures 3 and distance becomes
    // 3; later rebuilds reuse that 3 instead of measuring again.
    if (SpringJoint2D* j = sim.GetJoint(joint_); j && measure) {
      distance = j->distance();
      autoConfigured_ = true;
    }
  }
  // Copying on each Sync lets field edits reach a living joint without a rebuild. The setters turn
  // negative values into 0 in the joint only; the fields keep what was written.
  if (SpringJoint2D* j = sim.GetJoint(joint_)) {
    j->setAnchor(anchor);
    j->setConnectedAnchor(connectedAnchor);
    j->setDistance(distance);
    j->setFrequency(frequency);
    j->setDampingRatio(dampingRatio);
  }
}

}  // namespace fh
