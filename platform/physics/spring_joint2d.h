// SpringJoint2D: a spring that keeps two anchor points at a distance, like a thread with stretch.
//
// One anchor is fixed to the body, the other to the connected body, or to a fixed world point when
// there is none. The spring pushes and pulls along the line between the anchors. Its stiffness is
// given as a frequency (Hz) and a damping ratio (0 = no damping, 1 = critical), so it behaves the
// same whatever the bodies weigh: a body of mass m hung from the world settles at
// distance + m·g/k below the anchor, with k = m·(2π·frequency)². A frequency of 0 holds the
// distance as firmly as the fixed step allows.
//
// The spring is solved implicitly, so it stays stable for any step length and stiffness.
// Joints are created and owned by a Simulation2D, reached through a JointId, and go away with
// either of their bodies.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/body2d.h"  // Required for: BodyId

namespace fh {

/// Refers to a joint of a Simulation2D. The default id refers to nothing.
struct JointId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const JointId&, const JointId&) = default;
};

struct SpringJointDef2D {
  BodyId body;
  BodyId connectedBody;                ///< None: `connectedAnchor` is a fixed world point.
  Vec2 anchor{0.0f};                   ///< On `body`, in its local frame.
  Vec2 connectedAnchor{0.0f};          ///< On `connectedBody` (local), or a world point.
  float distance = 1.0f;               ///< Rest length, world units; not negative.
  bool autoConfigureDistance = false;  ///< Take the anchors' separation at creation as the rest length.
  float frequency = 1.0f;              ///< Hz; 0 = as stiff as the step allows.
  float dampingRatio = 0.0f;           ///< 0 = undamped, 1 = critically damped.
};

class SpringJoint2D {
 public:
  explicit SpringJoint2D(const SpringJointDef2D& def) : def_(def) {}

  BodyId body() const { return def_.body; }
  BodyId connectedBody() const { return def_.connectedBody; }
  Vec2 anchor() const { return def_.anchor; }
  void setAnchor(Vec2 a) { def_.anchor = a; }
  Vec2 connectedAnchor() const { return def_.connectedAnchor; }
  void setConnectedAnchor(Vec2 a) { def_.connectedAnchor = a; }
  float distance() const { return def_.distance; }
  void setDistance(float d) { def_.distance = d < 0.0f ? 0.0f : d; }
  float frequency() const { return def_.frequency; }
  void setFrequency(float hz) { def_.frequency = hz < 0.0f ? 0.0f : hz; }
  float dampingRatio() const { return def_.dampingRatio; }
  void setDampingRatio(float r) { def_.dampingRatio = r < 0.0f ? 0.0f : r; }
  /// The force the spring exerted on `body` over the last fixed step, newtons.
  Vec2 reactionForce() const { return reactionForce_; }

 private:
  friend class Simulation2D;
  SpringJointDef2D def_;
  Vec2 reactionForce_{0.0f};
};

}  // namespace fh
