// Simulation2D: body and joint storage, the fixed-step loop and the spring solver.
//
// [SECTION] Storage
// [SECTION] Stepping
// [SECTION] Spring solver
#include "platform/physics/simulation2d.h"

#include <cmath>  // Required for: std::isfinite, std::sqrt
#include <numbers>

#include "platform/core/log.h"

namespace fh {

namespace {

Vec2 Cross(float w, Vec2 r) { return {-w * r.y, w * r.x}; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

template <class Slots>
auto* Lookup(Slots& slots, uint32_t index, uint32_t generation) {
  if (generation == 0 || index >= slots.size()) return decltype(slots[0].object.get())(nullptr);
  auto& slot = slots[index];
  return slot.generation == generation ? slot.object.get() : nullptr;
}

template <class Slots, class T>
std::pair<uint32_t, uint32_t> Insert(Slots& slots, std::unique_ptr<T> object) {
  for (uint32_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].object) {
      slots[i].object = std::move(object);
      return {i, slots[i].generation};
    }
  }
  slots.push_back({std::move(object), 1});
  return {uint32_t(slots.size() - 1), 1};
}

template <class Slot>
void Erase(Slot& slot) {
  slot.object.reset();
  // A new generation for the slot, so that a stale id never matches its next occupant; 0 is never used.
  if (++slot.generation == 0) slot.generation = 1;
}

}  // namespace

// [SECTION] Storage

BodyId Simulation2D::CreateBody(const BodyDef2D& def) {
  auto [index, generation] = Insert(bodies_, std::make_unique<Body2D>(def));
  return {index, generation};
}

void Simulation2D::DestroyBody(BodyId id) {
  if (!GetBody(id)) return;
  for (auto& slot : joints_)
    if (slot.object && (slot.object->body() == id || slot.object->connectedBody() == id)) Erase(slot);
  Erase(bodies_[id.index]);
}

Body2D* Simulation2D::GetBody(BodyId id) { return Lookup(bodies_, id.index, id.generation); }
const Body2D* Simulation2D::GetBody(BodyId id) const { return Lookup(bodies_, id.index, id.generation); }

int Simulation2D::bodyCount() const {
  int n = 0;
  for (const auto& slot : bodies_) n += slot.object ? 1 : 0;
  return n;
}

JointId Simulation2D::CreateSpringJoint(const SpringJointDef2D& def) {
  const Body2D* body = GetBody(def.body);
  if (!body) {
    Log::Error("Physics: spring joint refused: its body does not exist");
    return {};
  }
  const bool connected = bool(def.connectedBody);
  const Body2D* other = connected ? GetBody(def.connectedBody) : nullptr;
  if (connected && !other) {
    Log::Error("Physics: spring joint refused: its connected body does not exist");
    return {};
  }
  if (def.connectedBody == def.body) {
    Log::Error("Physics: spring joint refused: a body cannot be connected to itself");
    return {};
  }
  auto joint = std::make_unique<SpringJoint2D>(def);
  joint->setDistance(def.distance);
  joint->setFrequency(def.frequency);
  joint->setDampingRatio(def.dampingRatio);
  if (def.autoConfigureDistance) {
    const Vec2 a = body->GetWorldPoint(def.anchor);
    const Vec2 b = other ? other->GetWorldPoint(def.connectedAnchor) : def.connectedAnchor;
    joint->setDistance(glm::length(a - b));
  }
  auto [index, generation] = Insert(joints_, std::move(joint));
  return {index, generation};
}

void Simulation2D::DestroyJoint(JointId id) {
  if (GetJoint(id)) Erase(joints_[id.index]);
}

SpringJoint2D* Simulation2D::GetJoint(JointId id) { return Lookup(joints_, id.index, id.generation); }

bool Simulation2D::IsValid(JointId id) const { return Lookup(joints_, id.index, id.generation) != nullptr; }

// [SECTION] Stepping

int Simulation2D::Step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return 0;
  if (!Log::Assert(fixedStep > 0.0f && std::isfinite(fixedStep), "Simulation2D: fixedStep must be positive"))
    return 0;
  accumulator_ += dt < maximumDeltaTime ? dt : maximumDeltaTime;
  int steps = 0;
  // NOTE: a tiny tolerance so that 0.02 + 0.02 + ... in float still yields a step per 0.02 s.
  const float tolerance = fixedStep * 1e-4f;
  while (accumulator_ + tolerance >= fixedStep) {
    StepOnce();
    accumulator_ -= fixedStep;
    ++steps;
  }
  if (accumulator_ < 0.0f) accumulator_ = 0.0f;
  return steps;
}

// Defined before its first use: a vector of it is made in StepOnce.
struct Simulation2D::SpringRow {
  SpringJoint2D* joint;
  Body2D* a;  // connected body or nullptr (world)
  Body2D* b;
  Vec2 rA, rB, n;
  float bias, gamma, mass, impulse;
};

void Simulation2D::StepOnce() {
  const float h = fixedStep;
  integrateVelocities(h);
  std::vector<SpringRow> rows = prepareSprings(h);
  solveSprings(rows, h);
  integratePositions(h);
}

// Velocities: drag, then gravity and the pending forces. Pending forces are cleared on every body.
// NOTE: drag acts on the velocity carried over from the last step, before this step's forces, so
// that a body held at rest (a spring-hung spider) feels its full weight and settles where weight
// and spring balance, whatever its drag.
void Simulation2D::integrateVelocities(float h) {
  for (auto& slot : bodies_) {
    Body2D* b = slot.object.get();
    if (!b) continue;
    if (!b->kinematic_) {
      b->velocity_ *= 1.0f / (1.0f + h * b->linearDrag_);
      b->angularVelocity_ *= 1.0f / (1.0f + h * b->angularDrag_);
      b->velocity_ += h * (gravity * b->gravityScale_ + b->force_ * b->invMass());
      b->angularVelocity_ += h * b->torque_ * b->invInertia();
    }
    b->force_ = Vec2(0.0f);
    b->torque_ = 0.0f;
  }
}

// [SECTION] Spring solver
//
// Each spring is a soft distance constraint (frequency and damping ratio turned into an implicit
// spring-damper on the constraint's effective mass), solved on velocities with accumulated
// impulses. The implicit form is what keeps a stiff spring stable at any step length.

// One row per spring whose anchors are apart and whose bodies can move.
std::vector<Simulation2D::SpringRow> Simulation2D::prepareSprings(float h) {
  std::vector<SpringRow> rows;
  for (auto& slot : joints_) {
    SpringJoint2D* j = slot.object.get();
    if (!j) continue;
    Body2D* b = GetBody(j->def_.body);
    Body2D* a = j->def_.connectedBody ? GetBody(j->def_.connectedBody) : nullptr;
    j->reactionForce_ = Vec2(0.0f);
    const Vec2 pB = b->GetWorldPoint(j->def_.anchor);
    const Vec2 pA = a ? a->GetWorldPoint(j->def_.connectedAnchor) : j->def_.connectedAnchor;
    SpringRow r{j, a, b, a ? pA - a->position_ : Vec2(0.0f), pB - b->position_, pB - pA, 0, 0, 0, 0};
    const float len = glm::length(r.n);
    // Anchors on top of each other give no direction to push along.
    if (len < 1e-6f) continue;
    r.n /= len;
    const float mA = a ? a->invMass() : 0.0f, iA = a ? a->invInertia() : 0.0f;
    const float crA = Cross(r.rA, r.n), crB = Cross(r.rB, r.n);
    const float k = mA + b->invMass() + iA * crA * crA + b->invInertia() * crB * crB;
    if (k <= 0.0f) continue;
    const float effMass = 1.0f / k;
    float hz = j->def_.frequency, zeta = j->def_.dampingRatio;
    if (hz <= 0.0f) {
      // "Rigid": the stiffest spring that a step of this length still resolves, critically damped.
      hz = 0.25f / h;
      zeta = 1.0f;
    }
    const float omega = 2.0f * std::numbers::pi_v<float> * hz;
    const float stiffness = effMass * omega * omega;
    const float damping = 2.0f * effMass * zeta * omega;
    r.gamma = 1.0f / (h * (damping + h * stiffness));
    r.bias = (len - j->def_.distance) * h * stiffness * r.gamma;
    r.mass = 1.0f / (k + r.gamma);
    rows.push_back(r);
  }
  return rows;
}

void Simulation2D::solveSprings(std::vector<SpringRow>& rows, float h) {
  for (int it = 0; it < velocityIterations; ++it) {
    for (SpringRow& r : rows) {
      const Vec2 vA = r.a ? r.a->velocity_ + Cross(r.a->angularVelocity_, r.rA) : Vec2(0.0f);
      const Vec2 vB = r.b->velocity_ + Cross(r.b->angularVelocity_, r.rB);
      const float cdot = glm::dot(r.n, vB - vA);
      const float impulse = -r.mass * (cdot + r.bias + r.gamma * r.impulse);
      r.impulse += impulse;
      const Vec2 p = impulse * r.n;
      if (r.a) {
        r.a->velocity_ -= p * r.a->invMass();
        r.a->angularVelocity_ -= Cross(r.rA, p) * r.a->invInertia();
      }
      r.b->velocity_ += p * r.b->invMass();
      r.b->angularVelocity_ += Cross(r.rB, p) * r.b->invInertia();
    }
  }
  for (const SpringRow& r : rows) r.joint->reactionForce_ = r.impulse * r.n / h;
}

// Positions from the new velocities (semi-implicit Euler).
void Simulation2D::integratePositions(float h) {
  for (auto& slot : bodies_) {
    if (Body2D* b = slot.object.get()) {
      b->position_ += h * b->velocity_;
      b->angle_ += h * b->angularVelocity_;
    }
  }
}

}  // namespace fh
