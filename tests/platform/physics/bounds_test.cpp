/*
 * Checks axis-aligned boxes held as a centre and half sizes: their corners, overlap, nearest
 * points, growth and where a ray enters. Boxes are closed, so a shared face or corner counts as
 * contact, and a box of zero size still acts as a point. The expected values can be worked out by
 * hand from centre plus or minus half the size.
 */
#include "platform/physics/bounds.h"

#include <gtest/gtest.h>

namespace fh {
namespace {

TEST(Bounds, CentreSizeMinMax) {
  // The sign of a size is dropped: -6 on y gives a half size of 3, so y runs from 2 - 3 = -1 to 2
  // + 3 = 5.
  Bounds b({1, 2, 3}, {4, -6, 0});
  EXPECT_EQ(b.extents, Vec3(2, 3, 0));
  EXPECT_EQ(b.min(), Vec3(-1, -1, 3));
  EXPECT_EQ(b.max(), Vec3(3, 5, 3));
  // The corners are passed the wrong way round on purpose; the same box must come out.
  EXPECT_EQ(Bounds::FromMinMax({3, 5, 3}, {-1, -1, 3}), b);
}

struct IntersectCase {
  const char* name;
  Bounds other;
  bool intersects;
};

TEST(Bounds, IntersectsIsClosedOnEveryAxis) {
  const Bounds unit({0, 0, 0}, {2, 2, 2});  // [-1, 1] on every axis
  const IntersectCase cases[] = {
      {"same box", unit, true},
      {"overlapping", Bounds({1.5f, 0, 0}, {2, 2, 2}), true},
      {"touching face x", Bounds({2, 0, 0}, {2, 2, 2}), true},
      {"touching face -y", Bounds({0, -2, 0}, {2, 2, 2}), true},
      {"touching face z", Bounds({0, 0, 2}, {2, 2, 2}), true},
      {"touching corner", Bounds({2, 2, 2}, {2, 2, 2}), true},
      {"just apart on x", Bounds({2.001f, 0, 0}, {2, 2, 2}), false},
      {"apart on z only", Bounds({0, 0, 5}, {2, 2, 2}), false},
      {"contained", Bounds({0.2f, 0.1f, 0}, {0.5f, 0.5f, 0.5f}), true},
      {"containing", Bounds({0, 0, 0}, {10, 10, 10}), true},
      {"point inside", Bounds({0.5f, 0.5f, 0.5f}, {0, 0, 0}), true},
      {"point on face", Bounds({1, 0, 0}, {0, 0, 0}), true},
      {"point outside", Bounds({1.01f, 0, 0}, {0, 0, 0}), false},
      {"flat boxes at depth 0 overlapping in x and y", Bounds({1, 1, 0}, {2, 2, 0}), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unit.Intersects(c.other), c.intersects) << c.name;
    // Overlap must not depend on which of the two boxes is asked.
    EXPECT_EQ(c.other.Intersects(unit), c.intersects) << c.name << " (reversed)";
  }
}

TEST(Bounds, ContainsAndClosestPoint) {
  const Bounds b({0, 0, 0}, {2, 4, 0});
  EXPECT_TRUE(b.Contains({1, 2, 0}));  // corner
  EXPECT_FALSE(b.Contains({1, 2, 0.01f}));
  EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0}), Vec3(0.5f, 0.5f, 0));
  // Each axis is clamped by itself: 5 to 1, -7 to -2, and 3 to 0 because the box has no depth.
  EXPECT_EQ(b.ClosestPoint({5, -7, 3}), Vec3(1, -2, 0));
  // The nearest point is (1, 0, 0), 3 away, and 3 squared is 9.
  EXPECT_FLOAT_EQ(b.SqrDistance({4, 0, 0}), 9.0f);
  EXPECT_FLOAT_EQ(b.SqrDistance({0, 1, 0}), 0.0f);
}

TEST(Bounds, EncapsulateAndExpand) {
  // A zero-size box is a point at the origin, not an empty box, so the origin stays inside as it
  // grows.
  Bounds b({0, 0, 0}, {0, 0, 0});
  b.Encapsulate(Vec3(2, -1, 0));
  EXPECT_EQ(b.min(), Vec3(0, -1, 0));
  EXPECT_EQ(b.max(), Vec3(2, 0, 0));
  b.Encapsulate(Bounds({-1, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(b.min(), Vec3(-2, -1, -1));
  EXPECT_EQ(b.max(), Vec3(2, 1, 1));

  b.Expand(2.0f);  // size grows by 2, each face moves out by 1
  EXPECT_EQ(b.size(), Vec3(6, 4, 4));
  // 6 - 10 is held at 0; it does not turn into 4, as a negative size given to the constructor
  // would.
  b.Expand(Vec3(-10, 0, 0));
  EXPECT_EQ(b.size(), Vec3(0, 4, 4)) << "shrinking stops at zero size";
  EXPECT_EQ(b.center, Vec3(0, 0, 0));
}

TEST(Bounds, IntersectRay) {
  const Bounds b({0, 0, 10}, {2, 2, 2});
  // The direction has length 5, yet the result is the distance 9, not the multiple 1.8.
  EXPECT_FLOAT_EQ(*b.IntersectRay(Ray({0, 0, 0}, {0, 0, 5})), 9.0f);
  EXPECT_FLOAT_EQ(*b.IntersectRay(Ray({0, 0, 10}, {1, 0, 0})), 0.0f) << "origin inside";
  EXPECT_FLOAT_EQ(*b.IntersectRay(Ray({1, 0, 0}, {0, 0, 1})), 9.0f) << "grazing a face";
  EXPECT_FALSE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, -1}))) << "box behind";
  EXPECT_FALSE(b.IntersectRay(Ray({2, 0, 0}, {0, 0, 1}))) << "parallel, outside the slab";
  EXPECT_FALSE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, 0}))) << "no direction";
  // Diagonal: enters at the corner region, distance along the unit direction.
  const auto t = b.IntersectRay(Ray({-10, 0, 0}, {1, 0, 1}));
  ASSERT_TRUE(t);
  // The ray reaches x = -1 and z = 9 together after 9 units along each axis, which is 9·√2 along
  // the diagonal.
  EXPECT_NEAR(*t, 9.0f * std::sqrt(2.0f), 1e-4f);
}

}  // namespace
}  // namespace fh
