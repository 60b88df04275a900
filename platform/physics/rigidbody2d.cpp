// Rigidbody2D: the body's life with the component, and the transform/field sync around a step.
#include "platform/physics/rigidbody2d.h"

#include <cmath>  // Required for: std::isfinite

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics_world2d.h"

namespace fh {

FH_DEFINE_TYPE(Rigidbody2D)

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
  t.field("mass", &Rigidbody2D::mass)
      .field("drag", &Rigidbody2D::drag)
      .field("angularDrag", &Rigidbody2D::angularDrag)
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("inertia", &Rigidbody2D::inertia)
      .field("isKinematic", &Rigidbody2D::isKinematic)
      .field("velocity", &Rigidbody2D::velocity)
      .field("angularVelocity", &Rigidbody2D::angularVelocity);
}

Body2D* Rigidbody2D::body() const {
  if (!body_) return nullptr;
  auto* world = Engine::Current().FindService<PhysicsWorld2D>();
  return world ? world->simulation().GetBody(body_) : nullptr;
}

// NOTE: the body takes the fields' velocities before each step, so an impulse (which changes the
// body's velocity now) is copied into the fields at once or the next step would undo it.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  Body2D* b = body();
  if (!b) return;
  b->setVelocity(velocity);
  b->AddForce(force, mode);
  velocity = b->velocity();
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  Body2D* b = body();
  if (!b) return;
  b->setVelocity(velocity);
  b->setAngularVelocity(angularVelocity);
  b->AddForceAtPosition(force, worldPoint, mode);
  velocity = b->velocity();
  angularVelocity = b->angularVelocity();
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  Body2D* b = body();
  if (!b) return;
  b->setAngularVelocity(angularVelocity);
  b->AddTorque(torque, mode);
  angularVelocity = b->angularVelocity();
}

void Rigidbody2D::OnEnable() { Engine::Current().Service<PhysicsWorld2D>().Add(*this); }

void Rigidbody2D::OnDisable() {
  if (auto* world = Engine::Current().FindService<PhysicsWorld2D>()) world->Remove(*this);
}

void Rigidbody2D::PushTo(Body2D& b) {
  const Transform& t = transform();
  pushedPosition_ = Vec2(t.position());
  pushedRotation_ = t.eulerAngles().z;
  b.setPosition(pushedPosition_);
  b.setRotation(pushedRotation_);
  if (mass != b.mass()) {
    if (mass > 0.0f && std::isfinite(mass)) {
      b.setMass(mass);
      massReported_ = false;
    } else if (!massReported_) {
      massReported_ = true;
      Log::Errorf("Physics: Rigidbody2D on '{}': mass {} is not positive; keeping {}", name(), mass,
                  b.mass());
    }
  }
  if (inertia != b.inertia() && inertia >= 0.0f && std::isfinite(inertia)) b.setInertia(inertia);
  b.setLinearDrag(drag);
  b.setAngularDrag(angularDrag);
  b.setGravityScale(gravityScale);
  b.setKinematic(isKinematic);
  b.setVelocity(velocity);
  b.setAngularVelocity(angularVelocity);
}

void Rigidbody2D::PullFrom(const Body2D& b) {
  velocity = b.velocity();
  angularVelocity = b.angularVelocity();
  // Write back only what moved, so a body at rest leaves its transform (and its Euler x/y) as is.
  Transform& t = transform();
  if (b.position() != pushedPosition_) t.setPosition(Vec3(b.position(), t.position().z));
  if (b.rotation() != pushedRotation_) {
    Vec3 e = t.eulerAngles();
    e.z = b.rotation();
    t.setEulerAngles(e);
  }
}

}  // namespace fh
