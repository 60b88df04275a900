// Body2D: a 2D rigid body moved by a Simulation2D in fixed steps.
//
// Units: positions in world units (metres), rotation in degrees (counter-clockwise), velocity in
// units per second, angular velocity in degrees per second, mass in kilograms, inertia in kg·m²,
// forces in newtons, torques in newton-metres, drag in 1/s.
//
// Forces added with `AddForce` accumulate until the next fixed step, act over that one step and are
// then cleared; so a force added every frame keeps acting whatever the frame rate, and a force
// added once acts for exactly one step. Impulses change the velocity at once.
//
// A kinematic body moves by its own velocity only: gravity, forces, drag and joints do not move it,
// and to joints it weighs infinitely much. A body with zero inertia does not turn under forces or
// joints; its angular velocity stays as set.
//
// Bodies are created and owned by a Simulation2D and reached through a BodyId; a pointer from
// `Simulation2D::GetBody` is valid until that body is destroyed.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace fh {

/// Refers to a body of a Simulation2D. The default id refers to nothing.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const BodyId&, const BodyId&) = default;
};

enum class ForceMode2D {
  Force,    ///< Newtons (N·m for torque), applied over the next fixed step.
  Impulse,  ///< N·s (N·m·s for torque), applied at once.
};

/// A body's starting state and settings. Defaults: a 1 kg dynamic body at rest at the origin.
struct BodyDef2D {
  Vec2 position{0.0f};
  float rotation = 0.0f;  ///< Degrees.
  Vec2 velocity{0.0f};
  float angularVelocity = 0.0f;  ///< Degrees per second.
  float mass = 1.0f;             ///< Kilograms; must be positive.
  float inertia = 0.0f;          ///< kg·m² about the body's origin; 0 keeps it from turning.
  float linearDrag = 0.0f;       ///< 1/s; each step scales the velocity by 1/(1 + step·drag).
  float angularDrag = 0.05f;     ///< 1/s, as linearDrag for the angular velocity.
  float gravityScale = 1.0f;     ///< Multiplies the simulation's gravity for this body.
  bool kinematic = false;
};

class Body2D {
 public:
  explicit Body2D(const BodyDef2D& def);

  Vec2 position() const { return position_; }
  void setPosition(Vec2 p) { position_ = p; }
  float rotation() const;  ///< Degrees.
  void setRotation(float degrees);
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  float angularVelocity() const;  ///< Degrees per second.
  void setAngularVelocity(float degreesPerSecond);

  float mass() const { return mass_; }
  /// Refuses (with an assert line in the log) a mass that is not positive and finite.
  void setMass(float kg);
  float inertia() const { return inertia_; }
  /// Refuses a negative or non-finite inertia.
  void setInertia(float kgm2);
  float linearDrag() const { return linearDrag_; }
  void setLinearDrag(float d) { linearDrag_ = d < 0.0f ? 0.0f : d; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d < 0.0f ? 0.0f : d; }
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float s) { gravityScale_ = s; }
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool k) { kinematic_ = k; }

  /// Adds a force through the body's origin (see ForceMode2D).
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Adds a force acting at a world point: the part off the origin also turns the body.
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// The force and torque waiting for the next fixed step.
  Vec2 pendingForce() const { return force_; }
  float pendingTorque() const { return torque_; }

  /// A point fixed to the body (in its unscaled local frame) in world space, and back.
  Vec2 GetWorldPoint(Vec2 local) const;
  Vec2 GetLocalPoint(Vec2 world) const;

 private:
  friend class Simulation2D;
  float invMass() const { return kinematic_ ? 0.0f : 1.0f / mass_; }
  float invInertia() const { return kinematic_ || inertia_ == 0.0f ? 0.0f : 1.0f / inertia_; }

  Vec2 position_;
  float angle_;  // radians inside, degrees at the interface
  Vec2 velocity_;
  float angularVelocity_;  // radians per second
  float mass_;
  float inertia_;
  float linearDrag_;
  float angularDrag_;
  float gravityScale_;
  bool kinematic_;
  Vec2 force_{0.0f};
  float torque_ = 0.0f;
};

}  // namespace fh
