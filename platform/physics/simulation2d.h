// Simulation2D: owns 2D bodies and spring joints and moves them in fixed steps.
//
// `Step(dt)` adds the frame's time to an accumulator and runs as many fixed steps of `fixedStep`
// seconds (0.02 by default) as it holds; the rest carries over to the next call. Each step applies
// gravity (0, -9.81 by default, times each body's gravity scale), the pending forces and drag to
// the velocities, solves the joints, then moves the bodies (semi-implicit Euler). A long frame
// runs at most `maximumDeltaTime` seconds of steps and drops the remainder, so a stall slows the
// simulation down rather than freezing the app with catch-up work.
//
// Bodies and joints are reached through ids; `GetBody`/`GetJoint` return nullptr for an id whose
// object was destroyed (or never existed). Destroying a body destroys the joints attached to it.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/body2d.h"
#include "platform/physics/spring_joint2d.h"

namespace fh {

class Simulation2D {
 public:
  static constexpr float kDefaultFixedStep = 0.02f;

  Vec2 gravity{0.0f, -9.81f};            ///< Units per second².
  float fixedStep = kDefaultFixedStep;   ///< Seconds per step; must be positive.
  float maximumDeltaTime = 1.0f / 3.0f;  ///< Most simulated time per Step call, seconds.
  int velocityIterations = 8;            ///< Joint solver passes per step.

  BodyId CreateBody(const BodyDef2D& def = {});
  void DestroyBody(BodyId id);
  Body2D* GetBody(BodyId id);
  const Body2D* GetBody(BodyId id) const;
  bool IsValid(BodyId id) const { return GetBody(id) != nullptr; }

  /// Refuses (logs, returns the empty id) a joint whose body is invalid or whose connected body is
  /// given but invalid, or which connects a body to itself.
  JointId CreateSpringJoint(const SpringJointDef2D& def);
  void DestroyJoint(JointId id);
  SpringJoint2D* GetJoint(JointId id);
  bool IsValid(JointId id) const;

  /// Advances by `dt` seconds of game time; returns the number of fixed steps run. A negative or
  /// non-finite dt runs nothing.
  int Step(float dt);
  /// Runs exactly one fixed step.
  void StepOnce();
  /// Time waiting in the accumulator, in [0, fixedStep).
  float pendingTime() const { return accumulator_; }

  int bodyCount() const;

 private:
  template <class T>
  struct Slot {
    std::unique_ptr<T> object;
    uint32_t generation = 0;
  };

  // The steps of StepOnce.
  struct SpringRow;
  void integrateVelocities(float h);
  std::vector<SpringRow> prepareSprings(float h);
  void solveSprings(std::vector<SpringRow>& rows, float h);
  void integratePositions(float h);

  std::vector<Slot<Body2D>> bodies_;
  std::vector<Slot<SpringJoint2D>> joints_;
  float accumulator_ = 0.0f;
};

}  // namespace fh
