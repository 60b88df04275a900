// PhysicsWorld2D: the running engine's one 2D simulation, stepped with the engine's fixed steps.
//
// Made on first use (Engine::Service<PhysicsWorld2D>(), which every Rigidbody2D and SpringJoint2D
// component does when enabled) and gone with the engine. In every fixed step of the frame loop
// (Phase::FixedStep, after the components' FixedUpdate) it runs exactly one simulation step of
// Time::fixedDeltaTime seconds: the bodies take their objects' transforms and fields, joints are
// made or remade to match their bodies, the simulation steps, and the objects are moved to their
// bodies. Main thread only.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/simulation2d.h"

namespace fh {

class Rigidbody2D;
class SpringJoint2DComponent;

class PhysicsWorld2D : public EngineService {
 public:
  explicit PhysicsWorld2D(Engine& engine);
  ~PhysicsWorld2D() override;

  /// Units per second²; (0, -9.81) by default.
  Vec2 gravity() const { return sim_.gravity; }
  void setGravity(Vec2 g) { sim_.gravity = g; }
  Simulation2D& simulation() { return sim_; }

  /// One fixed step; the engine's FixedStep phase calls it.
  void Step();

  // Used by the components as they go on and off.
  void Add(Rigidbody2D& rb);
  void Remove(Rigidbody2D& rb);
  void Add(SpringJoint2DComponent& joint);
  void Remove(SpringJoint2DComponent& joint);

 private:
  Engine& engine_;
  int system_ = 0;
  Simulation2D sim_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<SpringJoint2DComponent*> joints_;
};

}  // namespace fh
