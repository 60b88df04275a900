// The SpringJoint2D component: a spring (a thread with stretch) from the object's Rigidbody2D to
// another Rigidbody2D or to a fixed world point. Named "SpringJoint2D" in scene data.
//
// `anchor` is a point on the own body, in the object's unscaled local frame; `connectedAnchor` is
// a point on `connectedBody` (its local frame) or, without one, a world point. The spring keeps
// the anchors `distance` world units apart with a stiffness given as `frequency` (Hz, 0 = as stiff
// as the step allows) and `dampingRatio` (0 none, 1 critical); see SpringJoint2D for how it
// behaves. With `autoConfigureDistance` the rest length is the anchors' separation when the joint
// is first made, and `distance` then reads it. Field changes take effect at the next fixed step.
//
// The joint acts while it and its own object's Rigidbody2D are on, and, when a connected body is
// set, while that one is on too. A connected body that is destroyed reads as none: the joint then
// holds to `connectedAnchor` as a world point. Failures, each reported once: no Rigidbody2D on the
// object; a connected body that is the object's own.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/spring_joint2d.h"

namespace fh {

class Rigidbody2D;
class Simulation2D;

class SpringJoint2DComponent : public Component {
  // NOTE: FH_COMPONENT written out, because the data name "SpringJoint2D" is the simulation's joint
  // class in C++.
 public:
  using Super = Component;
  static constexpr std::string_view kTypeName = "SpringJoint2D";
  static const TypeInfo& StaticType();
  const TypeInfo& GetTypeInfo() const override { return StaticType(); }
  static void Reflect(TypeBuilder<SpringJoint2DComponent>& t);

  Ref<Rigidbody2D> connectedBody;  ///< None: `connectedAnchor` is a world point.
  Vec2 anchor{0.0f};
  Vec2 connectedAnchor{0.0f};
  float distance = 1.0f;  ///< Rest length, world units.
  bool autoConfigureDistance = false;
  float frequency = 1.0f;  ///< Hz.
  float dampingRatio = 0.0f;

  /// The force the spring put on the own body over the last fixed step (newtons); 0 while inactive.
  Vec2 reactionForce() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  /// Makes, remakes or drops the simulation joint to match the bodies, then hands it the fields.
  void Sync(Simulation2D& sim);
  void Drop(Simulation2D& sim);

  JointId joint_;
  BodyId madeFor_, madeWith_;
  bool autoConfigured_ = false;
  bool reportedNoBody_ = false;
  bool reportedSelf_ = false;
  int worldIndex_ = -1;
};

}  // namespace fh
