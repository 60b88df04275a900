// Transform: the world matrix through parents, against the plain product of its parts.

#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "tests/support/harness.h"

namespace fh {
namespace {

Mat4 Product(Vec3 p, Quat q, Vec3 s) {
  return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(Mat4(1.0f), s);
}

// The world matrix is built by columns; it must give the very numbers of translate * rotate *
// scale (pixel placement depends on them), also below a parent and after a change.
TEST(TransformTest, WorldMatrixIsExactlyTheProductOfPositionRotationAndScale) {
  test::Harness h;
  struct Pose {
    Vec3 p;
    Vec3 euler;
    Vec3 s;
  };
  const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                        {{640.37f, -359.91f, 0}, {0, 0, 0}, {1, 1, 1}},
                        {{1.5f, 2.25f, -10}, {0, 0, 33.3f}, {0.32f, 0.32f, 1}},
                        {{-7.1f, 0.003f, 4}, {12, -70, 181}, {-2, 0.5f, 3}},
                        {{1e5f, -1e-5f, 0}, {0, 0, -90}, {0, 1, 1}}};
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child");
  child->transform().SetParent(&parent->transform(), false);
  for (const Pose& a : poses) {
    for (const Pose& b : poses) {
      const Quat qa = EulerToQuat(a.euler), qb = EulerToQuat(b.euler);
      parent->transform().setLocalPosition(a.p);
      parent->transform().setLocalRotation(qa);
      parent->transform().setLocalScale(a.s);
      child->transform().setLocalPosition(b.p);
      child->transform().setLocalRotation(qb);
      child->transform().setLocalScale(b.s);
      const Mat4 pm = Product(a.p, parent->transform().localRotation(), a.s);
      EXPECT_EQ(parent->transform().localToWorldMatrix(), pm);
      EXPECT_EQ(child->transform().localToWorldMatrix(),
                pm * Product(b.p, child->transform().localRotation(), b.s));
    }
  }
}

// A moved parent carries its children, at every depth, whichever way they were attached or left;
// a root reads its position without its matrix, and must read the very numbers the matrix holds.
TEST(TransformTest, ChildrenFollowTheirParentThroughAttachingLeavingAndDestroying) {
  test::Harness h;
  Transform& a = GameObject::Create("A")->transform();
  Transform& b = GameObject::Create("B")->transform();
  Transform& c = GameObject::Create("C")->transform();
  b.SetParent(&a, false);
  c.SetParent(&b, false);
  c.setLocalPosition({1, 0, 0});
  struct Step {
    std::function<void()> act;
    Vec3 a, c;  // world positions after it
  } steps[] = {
      {[&] {
         a.setPosition({10, 0, 0});
       },
       {10, 0, 0},
       {11, 0, 0}},
      {[&] {
         b.setLocalPosition({0, 5, 0});
       },
       {10, 0, 0},
       {11, 5, 0}},
      {[&] {
         a.setPosition({20, 0, 0});
       },
       {20, 0, 0},
       {21, 5, 0}},
      {[&] { b.SetParent(nullptr, true); }, {20, 0, 0}, {21, 5, 0}},
      {[&] {
         a.setPosition({0, 0, 0});
       },
       {0, 0, 0},
       {21, 5, 0}},  // b left: c stays
      {[&] { b.SetParent(&a, true); }, {0, 0, 0}, {21, 5, 0}},
      {[&] {
         a.setPosition({-1, 0, 0});
       },
       {-1, 0, 0},
       {20, 5, 0}},
      {[&] { c.SetParent(&a, true); }, {-1, 0, 0}, {20, 5, 0}},
      {[&] { DestroyImmediate(&b.gameObject()); }, {-1, 0, 0}, {20, 5, 0}},
      {[&] {
         a.setPosition({-2, 0, 0});
       },
       {-2, 0, 0},
       {19, 5, 0}},
      {[&] {
         a.setPosition({-2.7f, 1e-7f, -0.0f});
       },
       {-2.7f, 1e-7f, -0.0f},
       {18.3f, 5.0000001f, -0.0f}},
  };
  int i = 0;
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(a.position(), step.a) << "step " << i;
    EXPECT_EQ(a.position(), Vec3(a.localToWorldMatrix()[3])) << "step " << i;
    EXPECT_NEAR(c.position().x, step.c.x, 1e-4f) << "step " << i;
    EXPECT_NEAR(c.position().y, step.c.y, 1e-4f) << "step " << i;
    ++i;
  }
  EXPECT_EQ(a.childCount(), 1);
}

}  // namespace
}  // namespace fh
