// Body2D: state, settings and force accumulation of a 2D rigid body.
#include "platform/physics/body2d.h"

#include <cmath>                  // Required for: std::isfinite, std::cos, std::sin
#include <glm/trigonometric.hpp>  // Required for: glm::radians, glm::degrees

#include "platform/core/log.h"

namespace fh {

namespace {

// The z component of the 3D cross product, positive when `b` lies counter-clockwise from `a`:
// (1,0) and (0,1) give 1.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

Body2D::Body2D(const BodyDef2D& def)
    : position_(def.position),
      angle_(glm::radians(def.rotation)),
      velocity_(def.velocity),
      angularVelocity_(glm::radians(def.angularVelocity)),
      mass_(1.0f),
      inertia_(0.0f),
      linearDrag_(0.0f),
      angularDrag_(0.0f),
      gravityScale_(def.gravityScale),
      kinematic_(def.kinematic) {
  // Going through the setters applies their checks; a refused mass or inertia leaves the 1 kg or 0
  // initialised above.
  setMass(def.mass);
  setInertia(def.inertia);
  setLinearDrag(def.linearDrag);
  setAngularDrag(def.angularDrag);
}

float Body2D::rotation() const { return glm::degrees(angle_); }
void Body2D::setRotation(float degrees) { angle_ = glm::radians(degrees); }
float Body2D::angularVelocity() const { return glm::degrees(angularVelocity_); }
void Body2D::setAngularVelocity(float dps) { angularVelocity_ = glm::radians(dps); }

void Body2D::setMass(float kg) {
  // NaN fails the comparison too. Keeping `mass_` above zero is what lets invMass divide by it.
  if (!Log::Assert(kg > 0.0f && std::isfinite(kg), "Body2D: mass must be positive and finite")) return;
  mass_ = kg;
}

void Body2D::setInertia(float kgm2) {
  if (!Log::Assert(kgm2 >= 0.0f && std::isfinite(kgm2), "Body2D: inertia must be zero or positive")) return;
  inertia_ = kgm2;
}

// An impulse of 6 N·s on a 2 kg body adds 3 units per second at once. On a kinematic body invMass
// is 0, so the velocity stays as it was.
void Body2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (mode == ForceMode2D::Force)
    force_ += force;
  else
    velocity_ += force * invMass();
}

void Body2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  AddForce(force, mode);
  // The lever arm runs from the body's origin: a force (0,2) applied 3 units to its right gives a
  // torque of 6.
  AddTorque(Cross(worldPoint - position_, force), mode);
}

void Body2D::AddTorque(float torque, ForceMode2D mode) {
  if (mode == ForceMode2D::Force)
    torque_ += torque;
  else
    angularVelocity_ += torque * invInertia();
}

// Rotates first, then translates: at 90 degrees, local (1,0) lands at the position plus (0,1).
Vec2 Body2D::GetWorldPoint(Vec2 local) const {
  const float c = std::cos(angle_), s = std::sin(angle_);
  return position_ + Vec2(c * local.x - s * local.y, s * local.x + c * local.y);
}

Vec2 Body2D::GetLocalPoint(Vec2 world) const {
  const float c = std::cos(angle_), s = std::sin(angle_);
  const Vec2 d = world - position_;
  // The transposed rotation is the inverse one, so this undoes GetWorldPoint.
  return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

}  // namespace fh
