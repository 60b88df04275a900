// Rigidbody2D: puts a scene object under the engine's 2D simulation (gravity, forces, drag, spring
// joints).
//
// While the component is enabled in an active object it owns one body of the engine's
// PhysicsWorld2D. Every fixed step (Time::fixedDeltaTime of game time), the body first takes the
// object's world position (x, y) and its rotation about z from the transform, and the settings and
// `velocity` / `angularVelocity` from the fields; after the step the object is moved to where the
// body went (its z and its x/y rotation are kept) and the fields read the new velocities. So a
// script that moves the transform teleports the body, and setting `velocity` sets the body's.
//
// Units as Body2D: world units, seconds, degrees, kilograms, newtons. `AddForce` acts over the
// next fixed step (forces added every frame accumulate until that step); an impulse changes the
// velocity at once. Forces given while the component is disabled are dropped.
//
// Failures: a mass that is not positive and finite is reported once and the last good one kept.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body2d.h"

namespace fh {

class Rigidbody2D : public Component {
  FH_COMPONENT(Rigidbody2D, Component)
 public:
  float mass = 1.0f;             ///< Kilograms.
  float drag = 0.0f;             ///< Linear drag, 1/s.
  float angularDrag = 0.05f;     ///< 1/s.
  float gravityScale = 1.0f;     ///< Multiplies the world's gravity for this body.
  float inertia = 0.0f;          ///< kg·m² about the object's origin; 0 keeps it from turning.
  bool isKinematic = false;      ///< Moves by its velocity only; to joints it weighs infinitely much.
  Vec2 velocity{0.0f};           ///< Units per second.
  float angularVelocity = 0.0f;  ///< Degrees per second.

  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  /// The body in the simulation; none while the component is off.
  BodyId bodyId() const { return body_; }
  /// The body itself, or nullptr while the component is off. Valid until the component goes off.
  Body2D* body() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  /// Transform and fields into the body, before a step.
  void PushTo(Body2D& b);
  /// The body back into the transform and fields, after a step.
  void PullFrom(const Body2D& b);

  BodyId body_;
  Vec2 pushedPosition_{0.0f};
  float pushedRotation_ = 0.0f;
  bool massReported_ = false;
  int worldIndex_ = -1;
};

}  // namespace fh
