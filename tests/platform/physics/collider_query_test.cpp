// Box colliders in scenes: ray casts through the engine's colliders, layer masks, what queries
// skip, and bounds under a moving hierarchy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "tests/platform/physics/physics_scene.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Names = std::vector<std::string>;

Names HitNames(const std::vector<ColliderHit>& hits) {
  Names n;
  for (const auto& h : hits) n.push_back(h.gameObject().name());
  return n;
}

std::string FirstName(const Ray& ray, float maxDistance = Physics::kInfinity,
                      LayerMask mask = kDefaultRaycastLayers) {
  auto hit = Physics::Raycast(ray, maxDistance, mask);
  return hit ? hit->gameObject().name() : "";
}

BoxCollider* ColliderOf(std::string_view path) {
  GameObject* go = GameObject::Find(path);
  return go ? go->GetComponent<BoxCollider>() : nullptr;
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

const Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};

class ColliderQuery : public PhysicsScene {};

TEST_F(ColliderQuery, RayPicksNearestThroughOverlappingBoxesByLayerMask) {
  // Along the ray: Front spans z -1..1, Middle 0..2 (overlapping Front), Back 5..7 on
  // "Ignore Raycast"; Aside is off the ray.
  Load(R"({"objects": [
    {"name": "Back", "layer": "Ignore Raycast", "position": [0, 0, 6], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
    {"name": "Middle", "layer": "Character", "position": [0, 0, 1], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
    {"name": "Front", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
    {"name": "Aside", "position": [5, 0, 0], "components": [{"type": "BoxCollider"}]}
  ]})");
  ASSERT_EQ(GameObject::Find("Middle")->layer(), kCharacterLayer);

  struct Case {
    LayerMask mask;
    float maxDistance;
    Names expected;
  } cases[] = {
      {kDefaultRaycastLayers, Physics::kInfinity, {"Front", "Middle"}},
      {kEverythingMask, Physics::kInfinity, {"Front", "Middle", "Back"}},
      {Layers::GetMask({"Character"}), Physics::kInfinity, {"Middle"}},
      {~LayerBit(kDefaultLayer), Physics::kInfinity, {"Middle", "Back"}},
      {kNothingMask, Physics::kInfinity, {}},
      {kEverythingMask, 10.0f, {"Front", "Middle"}},  // the limit is inclusive: Middle enters at 10
      {kEverythingMask, 9.5f, {"Front"}},
      {kEverythingMask, 8.9f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask << std::dec << ", max "
                                    << c.maxDistance);
    EXPECT_EQ(HitNames(Physics::RaycastAll(kAlongZ, c.maxDistance, c.mask)), c.expected);
    EXPECT_EQ(FirstName(kAlongZ, c.maxDistance, c.mask), c.expected.empty() ? "" : c.expected.front());
  }

  auto hit = Physics::Raycast(kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ColliderOf("Front"));
  EXPECT_FLOAT_EQ(hit->distance, 9.0f);
  ExpectNear(hit->point, {0, 0, -1});
  ExpectNear(hit->normal, {0, 0, -1});
  // A ray with no direction, or one that starts inside every box it crosses, hits nothing.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 0})));
  EXPECT_EQ(HitNames(Physics::RaycastAll(Ray({0, 0, 0.5f}, {0, 1, 0}))), Names{});
}

TEST_F(ColliderQuery, DisabledCollidersAndInactiveObjectsAreNotHit) {
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "BoxCollider"}]},
    {"name": "P", "children": [{"name": "B", "position": [0, 0, 3], "components": [{"type": "BoxCollider"}]}]},
    {"name": "C", "position": [0, 0, 6], "components": [{"type": "BoxCollider"}]},
    {"name": "Off", "position": [0, 0, -3], "components": [{"type": "BoxCollider", "enabled": false}]},
    {"name": "Asleep", "active": false, "position": [0, 0, -4], "components": [{"type": "BoxCollider"}]}
  ]})");
  BoxCollider* a = ColliderOf("A");
  GameObject* objA = GameObject::Find("A");
  GameObject* p = GameObject::Find("P");
  RaycastHit own;
  struct Case {
    const char* what;
    std::function<void()> act;
    Names expected;
    bool aHitsItself;
  } cases[] = {
      {"as loaded", [] {}, {"A", "B", "C"}, true},
      {"A's collider off", [&] { a->setEnabled(false); }, {"B", "C"}, false},
      {"collider on, object off",
       [&] {
         a->setEnabled(true);
         objA->SetActive(false);
       },
       {"B", "C"},
       false},
      {"A back, parent of B off",
       [&] {
         objA->SetActive(true);
         p->SetActive(false);
       },
       {"A", "C"},
       true},
      {"all back", [&] { p->SetActive(true); }, {"A", "B", "C"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    h.Step();
    EXPECT_EQ(HitNames(Physics::RaycastAll(kAlongZ)), c.expected);
    EXPECT_EQ(a->Raycast(kAlongZ, own), c.aHitsItself);
    EXPECT_EQ(Physics::ColliderCount(), int(c.expected.size()));
  }
}

TEST_F(ColliderQuery, DestroyedCollidersAreNeverReturned) {
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "BoxCollider"}]},
    {"name": "B", "position": [0, 0, 3], "components": [{"type": "BoxCollider"}],
     "children": [{"name": "Kid", "position": [0, 0, 3], "components": [{"type": "BoxCollider"}]}]},
    {"name": "C", "position": [0, 0, 9], "components": [{"type": "BoxCollider"}]}
  ]})");
  Ref<BoxCollider> kid = ColliderOf("B/Kid");

  // Destroy takes effect at the end of the frame, DestroyImmediate at once.
  Destroy(ColliderOf("A"));
  Destroy(GameObject::Find("B"));
  h.Step();
  EXPECT_FALSE(kid);
  EXPECT_EQ(HitNames(Physics::RaycastAll(kAlongZ)), Names{"C"});
  DestroyImmediate(GameObject::Find("C"));
  EXPECT_FALSE(Physics::Raycast(kAlongZ));
  EXPECT_EQ(Physics::ColliderCount(), 0);

  // Loading another scene unloads the old one's colliders with it.
  Load(R"({"objects": [{"name": "D", "components": [{"type": "BoxCollider"}]}]})");
  Load(R"({"objects": [{"name": "E", "position": [0, 0, 2], "components": [{"type": "BoxCollider"}]}]})");
  h.Step();
  EXPECT_EQ(HitNames(Physics::RaycastAll(kAlongZ)), Names{"E"});
}

TEST_F(ColliderQuery, BoundsFollowAMovedRotatedScaledParent) {
  Load(R"({"objects": [
    {"name": "Parent", "position": [10, 0, 0], "rotation": [0, 0, 90], "scale": [2, 1, 1],
     "children": [{"name": "Box", "position": [1, 0, 0],
                   "components": [{"type": "BoxCollider", "center": [0.5, 0, 0], "size": [1, 3, 4]}]}]}
  ]})");
  Transform& parent = GameObject::Find("Parent")->transform();
  BoxCollider* box = ColliderOf("Parent/Box");
  const float r = std::sqrt(0.5f);
  struct Case {
    Vec3 position;
    float turn;  // degrees about z
    Vec3 center, size;
  } cases[] = {
      // The box's centre sits 1.5 along the parent's x, doubled by its scale: 3 units out.
      {{10, 0, 0}, 90, {10, 3, 0}, {3, 2, 4}},
      {{0, 0, 0}, 0, {3, 0, 0}, {2, 3, 4}},
      {{0, 0, 0}, 45, {3 * r, 3 * r, 0}, {5 * r, 5 * r, 4}},
      {{-1, 2, 5}, 180, {-4, 2, 5}, {2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "parent turned " << c.turn);
    parent.setPosition(c.position);
    parent.setLocalEulerAngles({0, 0, c.turn});
    const Bounds b = box->bounds();
    ExpectNear(b.center, c.center);
    ExpectNear(b.size(), c.size);
  }

  // Turned 45°: the box's own axes are u = (r, r) with half-length 1 and v = (-r, r) with 1.5.
  parent.setPosition({0, 0, 0});
  parent.setLocalEulerAngles({0, 0, 45});
  const Vec3 c(3 * r, 3 * r, 0), u(r, r, 0), v(-r, r, 0);
  ExpectNear(box->ClosestPoint(c + 5.0f * u + 0.5f * v + Vec3(0, 0, 7)), c + u + 0.5f * v + Vec3(0, 0, 2));
  ExpectNear(box->ClosestPoint(c + 0.5f * u - v), c + 0.5f * u - v);  // inside: the point itself
  // Shot back along the box's own u axis, a ray meets the +u face head on.
  RaycastHit hit;
  ASSERT_TRUE(box->Raycast(Ray(c + 10.0f * u, -u), hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  ExpectNear(hit.normal, u);
}

TEST_F(ColliderQuery, ClosestPointOnASkewedBoxMatchesASearch) {
  // A turned child under a non-uniformly scaled parent is a skewed box.
  Load(R"({"objects": [
    {"name": "Parent", "scale": [3, 1, 1],
     "children": [{"name": "Box", "rotation": [0, 0, 30], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}]}
  ]})");
  const BoxShape shape = ColliderOf("Parent/Box")->shape();
  const glm::mat3 m(shape.localToWorld);
  for (Vec3 p : {Vec3(4, 1, 0.2f), Vec3(-1, 3, -2), Vec3(0.5f, -2.5f, 0), Vec3(2.2f, 1.1f, 0)}) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
    const Vec3 q = shape.ClosestPoint(p);
    // q is on the box, and no point of a fine grid over the box is nearer.
    const Vec3 local = glm::inverse(m) * (q - shape.worldCenter());
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(local[i]), 0.5f * shape.size[i] + 1e-4f);
    float best = 1e30f;
    constexpr int n = 40;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n; ++k) {
          const Vec3 uvw(float(i) / n - 0.5f, float(j) / n - 0.5f, float(k) / n - 0.5f);
          best = std::min(best, glm::length(p - (shape.worldCenter() + m * (uvw * shape.size))));
        }
    EXPECT_LE(glm::length(p - q), best + 1e-4f);
    EXPECT_GE(glm::length(p - q), best - 0.1f);
  }
}

}  // namespace
}  // namespace fh::test
