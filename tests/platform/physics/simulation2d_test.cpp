/*
 * Checks the 2D simulation against closed-form results: free fall, forces and impulses, drag,
 * spring joints, and the lifetime of ids. Tests create bodies and joints from descriptors, feed
 * frame times to Step, then read the state back through ids. Step collects time and runs as many
 * fixed steps as fit, so a short frame may run none and its time waits for the next one. Where a
 * test needs forces in isolation it sets gravity to zero first. Expected values are derived from
 * mass, frequency and step length instead of being recorded from a run.
 */
#include "platform/physics/simulation2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/log.h"

namespace fh {
namespace {

// Needed for spring stiffness, which uses 2·pi·frequency, and to turn radians into the degrees
// that bodies report.
constexpr float kPi = std::numbers::pi_v<float>;

TEST(Simulation2D, BodyFallsUnderGravityForOneSecond) {
  Simulation2D sim;
  const BodyId id = sim.CreateBody({.position = {0, 10}});
  const BodyId floating = sim.CreateBody({.gravityScale = 0});
  const BodyId doubled = sim.CreateBody({.gravityScale = 2});
  // Frames of uneven length adding up to one second: exactly 50 fixed steps.
  int steps = 0;
  // Step counts per frame are 0, 2, 13, 10, 5, 15 and 5: 0.016 s is too short for a step, and what
  // is left over carries on. Each frame stays below the 1/3 s limit, so no time is dropped.
  for (float dt : {0.016f, 0.034f, 0.25f, 0.2f, 0.1f, 0.3f, 0.1f}) steps += sim.Step(dt);
  EXPECT_EQ(steps, 50);

  const Body2D* b = sim.GetBody(id);
  EXPECT_NEAR(b->velocity().y, -9.81f, 1e-3f);
  // Semi-implicit Euler: the fall after n steps is g·h²·n(n+1)/2, 5.003 m for 50 steps.
  EXPECT_NEAR(b->position().y, 10.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  // The exact parabola gives 4.905 m, about 0.098 m less than the stepped fall, so the tolerance
  // of 0.1 only just covers the integration error.
  EXPECT_NEAR(b->position().y, 10.0f - 0.5f * 9.81f, 0.1f);
  EXPECT_EQ(b->position().x, 0.0f);
  EXPECT_EQ(sim.GetBody(floating)->position(), Vec2(0, 0));
  EXPECT_NEAR(sim.GetBody(doubled)->velocity().y, -2 * 9.81f, 1e-3f);
}

TEST(Simulation2D, ForcesActForOneStepAndImpulsesAtOnce) {
  Simulation2D sim;
  sim.gravity = {0, 0};
  const BodyId id = sim.CreateBody({.mass = 2});
  Body2D* b = sim.GetBody(id);

  b->AddForce({10, 0});
  b->AddForce({10, 0});  // forces added between steps add up
  // Half a fixed step: the time is kept, and the pending force must survive until the step that
  // the next call completes.
  EXPECT_EQ(sim.Step(0.01f), 0);
  EXPECT_EQ(b->velocity(), Vec2(0, 0)) << "nothing happens before the step";
  EXPECT_EQ(sim.Step(0.01f), 1);
  // Two forces of 10 on mass 2 give an acceleration of 10, which over one 0.02 s step adds 0.2.
  EXPECT_NEAR(b->velocity().x, 20.0f / 2 * 0.02f, 1e-6f);
  EXPECT_EQ(b->pendingForce(), Vec2(0, 0));
  sim.Step(0.2f);
  EXPECT_NEAR(b->velocity().x, 0.2f, 1e-6f) << "the force was used up by its step";

  b->AddForce({0, 4}, ForceMode2D::Impulse);
  // 4 / 2 = 2, read without a Step in between, since an impulse changes the velocity directly.
  EXPECT_NEAR(b->velocity().y, 2.0f, 1e-6f);

  // Force at a point off the centre also turns a body with inertia.
  const BodyId wheel = sim.CreateBody({.inertia = 0.5f, .angularDrag = 0});
  // The lever arm (1, 0) crossed with the impulse (0, 1) gives an angular impulse of 1; divided by
  // inertia 0.5 that is 2 radians per second, compared below in degrees.
  sim.GetBody(wheel)->AddForceAtPosition({0, 1}, {1, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(sim.GetBody(wheel)->angularVelocity(), 2.0f * 180.0f / kPi, 1e-3f);
}

TEST(Simulation2D, DragKinematicAndBadSteps) {
  Simulation2D sim;
  sim.gravity = {0, 0};
  const BodyId dragged = sim.CreateBody({.velocity = {10, 0}, .linearDrag = 5});
  const BodyId kinematic = sim.CreateBody({.velocity = {1, 0}, .kinematic = true});
  sim.GetBody(kinematic)->AddForce({100, 100}, ForceMode2D::Impulse);
  sim.gravity = {0, -9.81f};
  sim.GetBody(kinematic)->AddForce({100, 100});
  sim.Step(0.02f);
  // Drag divides the velocity by 1 + step · drag, here 10 / 1.1 = 9.09. This form cannot flip the
  // sign of the velocity however large the drag. Gravity acts along y, so x shows the drag alone.
  EXPECT_NEAR(sim.GetBody(dragged)->velocity().x, 10.0f / (1 + 0.02f * 5), 1e-4f);
  EXPECT_EQ(sim.GetBody(kinematic)->velocity(), Vec2(1, 0)) << "kinematic ignores forces and gravity";
  EXPECT_NEAR(sim.GetBody(kinematic)->position().x, 0.02f, 1e-6f);

  // Infinity is refused outright, unlike a long finite frame, which is cut to the maximum. A NaN
  // let into the pending time would spoil every later sum.
  for (float bad : {-1.0f, 0.0f, std::nanf(""), INFINITY}) EXPECT_EQ(sim.Step(bad), 0);
  EXPECT_EQ(sim.pendingTime(), 0.0f);
}

TEST(Simulation2D, LongFrameRunsAtMostTheMaximumDeltaTime) {
  Simulation2D sim;
  EXPECT_EQ(sim.Step(10.0f), 16) << "1/3 s of 0.02 s steps; the rest of the stall is dropped";
  EXPECT_LT(sim.pendingTime(), sim.fixedStep);
}

// A body hung from a world anchor by a spring settles at the rest length plus m·g/k.
struct HangCase {
  const char* name;
  // Frequency is in hertz and damping is a ratio. With a ratio of 0, the body's own linear drag
  // has to bring it to rest.
  float mass, frequency, damping;
};

TEST(SpringJoint2D, HungBodySettlesAtRestLengthPlusWeightOverStiffness) {
  for (const HangCase& c :
       {HangCase{"light, soft", 0.5f, 1.0f, 0.3f}, HangCase{"heavy, stiff", 20.0f, 4.0f, 0.7f},
        HangCase{"undamped but dragged", 1.0f, 2.0f, 0.0f}}) {
    Simulation2D sim;
    // Starting 0.5 to the side of the anchor makes the body swing as well as bounce, so both
    // motions must die out within the simulated minute.
    const BodyId spider = sim.CreateBody({.position = {0.5f, 1.0f}, .mass = c.mass, .linearDrag = 0.5f});
    const JointId thread = sim.CreateSpringJoint({.body = spider,
                                                  .connectedAnchor = {0, 5},
                                                  .distance = 2,
                                                  .frequency = c.frequency,
                                                  .dampingRatio = c.damping});
    ASSERT_TRUE(sim.IsValid(thread));
    for (int frame = 0; frame < 60 * 60; ++frame) sim.Step(1.0f / 60);

    // Stiffness follows from the frequency as k = m·(2·pi·f)². The mass cancels in the stretch: at
    // 1 Hz it is 9.81 / 39.48 = 0.248, so the light body rests near y = 2.75.
    const float k = c.mass * std::pow(2 * kPi * c.frequency, 2.0f);
    const Vec2 p = sim.GetBody(spider)->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(p.y, 5.0f - 2.0f - c.mass * 9.81f / k, 1e-3f) << c.name;
    EXPECT_NEAR(glm::length(sim.GetBody(spider)->velocity()), 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(sim.GetJoint(thread)->reactionForce().y, c.mass * 9.81f, 1e-2f) << c.name;
  }
}

TEST(SpringJoint2D, StaysStableWithLongStepsAndStiffSprings) {
  // Steps of 0.1 s on a 20 Hz spring (about 12 radians of spring per step): an explicit
  // integrator would blow up within a few steps.
  Simulation2D sim;
  sim.fixedStep = 0.1f;
  const BodyId body = sim.CreateBody({.position = {1, -3}, .velocity = {0, 5}, .linearDrag = 1});
  sim.CreateSpringJoint({.body = body, .connectedAnchor = {0, 0}, .distance = 1, .frequency = 20});
  float maxDistance = 0;
  for (int i = 0; i < 600; ++i) {
    sim.Step(0.1f);
    const Vec2 p = sim.GetBody(body)->position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    maxDistance = std::max(maxDistance, glm::length(p));
  }
  // The body starts sqrt(10) = 3.16 from the anchor, so this allows little overshoot and catches
  // any growth in energy.
  EXPECT_LT(maxDistance, 3.5f);
  // Stiffness per unit of mass, which is enough because the mass cancels in the sag.
  const float k = std::pow(2 * kPi * 20.0f, 2.0f);
  EXPECT_NEAR(sim.GetBody(body)->position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(sim.GetBody(body)->position().y, -1.0f - 9.81f / k, 1e-3f);

  // And the default fixed step fed with huge frames.
  Simulation2D frames;
  const BodyId hung = frames.CreateBody({.position = {0, -1}});
  frames.CreateSpringJoint({.body = hung, .distance = 1, .frequency = 30});
  // Each 5 s frame is cut to 1/3 s, so the 200 frames simulate about 67 s.
  for (int i = 0; i < 200; ++i) frames.Step(5.0f);
  EXPECT_NEAR(frames.GetBody(hung)->position().y, -1.0f - 9.81f / std::pow(2 * kPi * 30.0f, 2.0f), 1e-3f);
}

TEST(SpringJoint2D, TwoBodiesPullTogetherKeepingMomentum) {
  Simulation2D sim;
  sim.gravity = {0, 0};
  const BodyId a = sim.CreateBody({.position = {-2, 0}, .mass = 1});
  const BodyId b = sim.CreateBody({.position = {2, 0}, .mass = 3});
  sim.CreateSpringJoint({.body = b, .connectedBody = a, .distance = 1, .frequency = 2, .dampingRatio = 1});
  for (int i = 0; i < 500; ++i) {
    sim.Step(0.02f);
    // Both bodies start at rest without gravity, and the spring pulls them equally and oppositely,
    // so the weighted sum must stay at zero on each step.
    const Vec2 momentum = sim.GetBody(a)->velocity() * 1.0f + sim.GetBody(b)->velocity() * 3.0f;
    ASSERT_NEAR(glm::length(momentum), 0.0f, 1e-4f);
  }
  const Vec2 pa = sim.GetBody(a)->position(), pb = sim.GetBody(b)->position();
  EXPECT_NEAR(glm::distance(pa, pb), 1.0f, 1e-3f);
  // (-2·1 + 2·3) / 4 = 1 at the start; the bodies end near x = 0.25 and 1.25, the lighter one
  // having moved three times as far.
  EXPECT_NEAR((pa.x * 1 + pb.x * 3) / 4, 1.0f, 1e-3f) << "the centre of mass stays put";
}

TEST(SpringJoint2D, AutoDistanceRigidAndOffCentreAnchors) {
  Simulation2D sim;
  const BodyId body = sim.CreateBody({.position = {0, -3}});
  const JointId joint = sim.CreateSpringJoint(
      {.body = body, .connectedAnchor = {0, 0}, .autoConfigureDistance = true, .frequency = 0});
  // The rest length is measured when the joint is created, from the anchor at the origin to the
  // body at y = -3.
  EXPECT_FLOAT_EQ(sim.GetJoint(joint)->distance(), 3.0f);
  for (int i = 0; i < 500; ++i) sim.Step(0.02f);
  EXPECT_NEAR(sim.GetBody(body)->position().y, -3.0f, 0.01f) << "frequency 0 holds the distance";

  // Hung by its local point (-1, 0), a body with inertia turns until its centre hangs below that
  // point: the local -x axis points up, a rotation of 270 degrees.
  const BodyId plank =
      sim.CreateBody({.position = {1, -1}, .inertia = 0.2f, .linearDrag = 1, .angularDrag = 1});
  sim.CreateSpringJoint({.body = plank,
                         .anchor = {-1, 0},
                         .connectedAnchor = {0, 0},
                         .distance = 1,
                         .frequency = 5,
                         .dampingRatio = 1});
  for (int i = 0; i < 3000; ++i) sim.Step(0.02f);
  EXPECT_NEAR(sim.GetBody(plank)->position().x, 0.0f, 1e-2f);
  // std::fmod keeps the sign of its argument, so four whole turns are added first: a rotation of
  // -90 becomes 1350, which reduces to 270.
  EXPECT_NEAR(std::fmod(sim.GetBody(plank)->rotation() + 360.0f * 4, 360.0f), 270.0f, 1.0f);
}

TEST(Simulation2D, IdsOfDestroyedObjectsReadAsAbsent) {
  Log::SetConsole(false);
  Simulation2D sim;
  const BodyId a = sim.CreateBody();
  const BodyId b = sim.CreateBody();
  const JointId j = sim.CreateSpringJoint({.body = a, .connectedBody = b});
  EXPECT_TRUE(sim.IsValid(j));
  // A default-constructed id refers to no body, even though bodies exist by now.
  EXPECT_FALSE(sim.IsValid(BodyId{}));

  sim.DestroyBody(b);
  EXPECT_FALSE(sim.IsValid(b));
  EXPECT_EQ(sim.GetBody(b), nullptr);
  EXPECT_FALSE(sim.IsValid(j)) << "a joint goes with its body";
  const BodyId c = sim.CreateBody();
  // An index alone cannot tell the old body from the new one, so the id has to carry more than the
  // slot number for the next check to hold.
  EXPECT_EQ(c.index, b.index) << "the slot is reused";
  EXPECT_FALSE(sim.IsValid(b)) << "but the old id does not reach the new body";
  EXPECT_EQ(sim.bodyCount(), 2);
  sim.DestroyBody(b);  // stale: no effect
  EXPECT_EQ(sim.bodyCount(), 2);

  // A refused joint comes back as an id that tests false: here for a stale body, a stale connected
  // body, and a body joined to itself.
  EXPECT_FALSE(sim.CreateSpringJoint({.body = b}));
  EXPECT_FALSE(sim.CreateSpringJoint({.body = a, .connectedBody = b}));
  EXPECT_FALSE(sim.CreateSpringJoint({.body = a, .connectedBody = a}));
  sim.Step(1.0f);  // a stale joint or body never reaches the solver

  sim.GetBody(a)->setMass(0);
  sim.GetBody(a)->setMass(-1);
  EXPECT_EQ(sim.GetBody(a)->mass(), 1.0f) << "a mass that is not positive is refused";
  Log::SetConsole(true);
}

}  // namespace
}  // namespace fh
