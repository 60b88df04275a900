// Rigidbody2D and SpringJoint2D components in scenes: fixed stepping by the engine, the transform
// and field sync, and spring-hung bodies settling.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/spring_joint2d_component.h"
#include "tests/platform/physics/physics_scene.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

constexpr float kG = 9.81f;

Rigidbody2D* BodyOf(std::string_view path) { return GameObject::Find(path)->GetComponent<Rigidbody2D>(); }
Transform& At(std::string_view path) { return GameObject::Find(path)->transform(); }

class BodyComponents : public PhysicsScene {};

TEST_F(BodyComponents, BodiesMoveByExactlyTheEnginesFixedSteps) {
  // A fixed step other than the simulation's own default shows which one drives it.
  Time::fixedDeltaTime = 0.01f;
  Load(R"({"objects": [
    {"name": "Falling", "position": [0, 10, 4], "rotation": [20, 0, 0], "components": [{"type": "Rigidbody2D"}]},
    {"name": "Kinematic", "components": [{"type": "Rigidbody2D", "isKinematic": true, "velocity": [1, 0]}]},
    {"name": "Floating", "components": [{"type": "Rigidbody2D", "gravityScale": 0, "velocity": [0, 2]}]}
  ]})");
  h.StepSeconds(0.5);
  const long long n = h.engine().fixedStepCount();
  ASSERT_GE(n, 49);
  const float step = 0.01f;

  // Semi-implicit Euler: after n steps the fall is g·h²·n(n+1)/2.
  const Vec3 falling = At("Falling").position();
  EXPECT_NEAR(falling.y, 10.0f - kG * step * step * float(n * (n + 1)) / 2.0f, 1e-3f);
  EXPECT_EQ(falling.x, 0.0f);
  EXPECT_EQ(falling.z, 4.0f);  // depth and the tilt about x are the scene's, not the body's
  EXPECT_NEAR(At("Falling").eulerAngles().x, 20.0f, 1e-3f);
  EXPECT_NEAR(BodyOf("Falling")->velocity.y, -kG * step * float(n), 1e-3f);

  EXPECT_NEAR(At("Kinematic").position().x, step * float(n), 1e-4f);
  EXPECT_EQ(At("Kinematic").position().y, 0.0f);
  EXPECT_NEAR(At("Floating").position().y, 2.0f * step * float(n), 1e-4f);
}

TEST_F(BodyComponents, ScriptsDriveBodiesThroughTransformsFieldsAndForces) {
  Load(
      R"({"objects": [{"name": "Ball", "components": [{"type": "Rigidbody2D", "mass": 1.5, "gravityScale": 0}]}]})");
  Rigidbody2D* ball = BodyOf("Ball");
  Transform& t = At("Ball");
  const float step = Time::fixedDeltaTime;
  auto fixedSteps = [&](int count) {
    const long long end = h.engine().fixedStepCount() + count;
    h.StepUntil([&] { return h.engine().fixedStepCount() >= end; });
    return int(h.engine().fixedStepCount() - end + count);
  };

  // An impulse changes the velocity at once; a force acts over one step.
  ball->AddForce({0, 3}, ForceMode2D::Impulse);
  EXPECT_EQ(ball->velocity, Vec2(0, 2));
  ball->AddForce({3, 0});
  fixedSteps(1);
  EXPECT_NEAR(ball->velocity.x, 2.0f * step, 1e-6f);
  EXPECT_NEAR(ball->velocity.y, 2.0f, 1e-6f);

  // Moving the transform teleports the body; setting the field sets its velocity.
  t.setPosition({5, 5, 1});
  ball->velocity = {0, -1};
  int steps = fixedSteps(1);
  EXPECT_NEAR(t.position().y, 5.0f - step * float(steps), 1e-5f);
  EXPECT_EQ(t.position().x, 5.0f);

  // Switched off, the body stops moving the object; back on, it goes on with the velocity it had.
  ball->setEnabled(false);
  const Vec3 parked = t.position();
  ball->AddForce({100, 0});  // dropped
  fixedSteps(5);
  EXPECT_EQ(t.position(), parked);
  ball->setEnabled(true);
  steps = fixedSteps(2);
  EXPECT_NEAR(t.position().y, parked.y - step * float(steps), 1e-5f);
  EXPECT_EQ(t.position().x, parked.x);
}

TEST_F(BodyComponents, SpringHungBodySettlesBelowItsAnchor) {
  // At rest the spring holds the weight: stretch m·g/k with k = m·(2π·f)², so g/(2π·2)² here. The
  // spring damps only along the thread; drag stops the swing across it.
  const float sag = kG / std::pow(2.0f * std::numbers::pi_v<float> * 2.0f, 2.0f);
  struct Case {
    const char* what;
    const char* joint;
  } cases[] = {
      // The anchor body comes later in the file than the joint that names it.
      {"from a kinematic body", R"("connectedBody": "Point")"},
      {"from a world point", R"("connectedAnchor": [0, 3])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(std::string(R"({"objects": [
      {"name": "Spider", "position": [2, 0, 5], "components": [
        {"type": "Rigidbody2D", "mass": 0.5, "drag": 2},
        {"type": "SpringJoint2D", "distance": 1, "frequency": 2, "dampingRatio": 0.7, )") +
         c.joint + R"(}]},
      {"name": "Point", "position": [0, 3, 0], "components": [{"type": "Rigidbody2D", "isKinematic": true}]}
    ]})");
    h.StepSeconds(10);
    const Vec3 spider = At("Spider").position();
    EXPECT_NEAR(spider.x, 0.0f, 1e-3f);
    EXPECT_NEAR(spider.y, 3.0f - 1.0f - sag, 1e-3f);
    EXPECT_EQ(spider.z, 5.0f);
    EXPECT_NEAR(glm::length(BodyOf("Spider")->velocity), 0.0f, 1e-3f);
    EXPECT_EQ(At("Point").position(), Vec3(0, 3, 0));
    // The spring carries the spider's weight.
    const Vec2 pull = GameObject::Find("Spider")->GetComponent<SpringJoint2DComponent>()->reactionForce();
    EXPECT_NEAR(pull.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pull.y, 0.5f * kG, 1e-2f);
  }
}

TEST_F(BodyComponents, JointFollowsItsBodiesGoingOffAndOn) {
  Load(R"({"objects": [
    {"name": "Point", "position": [0, 3, 0], "components": [{"type": "Rigidbody2D", "isKinematic": true}]},
    {"name": "Spider", "position": [0, 1, 0], "components": [
      {"type": "Rigidbody2D", "drag": 2},
      {"type": "SpringJoint2D", "connectedBody": "Point", "autoConfigureDistance": true, "frequency": 3, "dampingRatio": 1}]}
  ]})");
  auto* joint = GameObject::Find("Spider")->GetComponent<SpringJoint2DComponent>();
  const float sag = kG / std::pow(2.0f * std::numbers::pi_v<float> * 3.0f, 2.0f);
  h.StepSeconds(5);
  EXPECT_FLOAT_EQ(joint->distance, 2.0f);  // measured when first made
  EXPECT_NEAR(At("Spider").position().y, 1.0f - sag, 1e-3f);

  // Without its anchor body the spider falls; with it back the thread (same length) holds again.
  BodyOf("Point")->setEnabled(false);
  h.StepSeconds(1);
  EXPECT_LT(At("Spider").position().y, 0.0f);
  EXPECT_EQ(joint->reactionForce(), Vec2(0, 0));
  BodyOf("Point")->setEnabled(true);
  h.StepSeconds(8);
  EXPECT_FLOAT_EQ(joint->distance, 2.0f);
  EXPECT_NEAR(At("Spider").position().y, 1.0f - sag, 1e-3f);

  // Destroying the anchor body leaves the thread tied to the connected anchor as a world point.
  Destroy(GameObject::Find("Point"));
  joint->connectedAnchor = {4, 3};
  h.StepSeconds(10);
  EXPECT_NEAR(At("Spider").position().x, 4.0f, 1e-3f);
  EXPECT_NEAR(At("Spider").position().y, 1.0f - sag, 1e-3f);
}

TEST_F(BodyComponents, MisconfiguredJointsAndBodiesAreReportedOnce) {
  struct Case {
    const char* components;
    const char* message;
  } cases[] = {
      {R"({"type": "SpringJoint2D"})", "has no Rigidbody2D"},
      {R"({"type": "Rigidbody2D"}, {"type": "SpringJoint2D", "connectedBody": "Thing"})",
       "connected to its own body"},
      {R"({"type": "Rigidbody2D", "mass": 0})", "mass 0 is not positive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    h.ClearLog();
    Load(std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.components + "]}]}");
    h.Step(20);
    EXPECT_TRUE(h.LogContains(c.message)) << h.LogText();
    EXPECT_EQ(h.Count(LogKind::Error), 1) << h.LogText();
  }
}

}  // namespace
}  // namespace fh::test
