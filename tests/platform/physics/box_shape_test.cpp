/*
 * Checks a box given by a local centre, a size and a local-to-world matrix: its world bounds, and
 * the distance, point and normal where a ray enters it. The matrices cover turns, uneven and
 * negative scale, skew and flattening, since each can upset a calculation done in the box's own
 * space. Raycast differs from Bounds::IntersectRay for a ray that starts inside: it reports no hit
 * instead of distance 0.
 */
#include "platform/physics/box_shape.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace fh {
namespace {

// Compares axis by axis within 1e-4, as turns and square roots leave rounding errors; the label
// tells which case of a table failed.
void ExpectVecNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

Quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1)); }

TEST(BoxShape, WorldBoundsOfAPlacedBox) {
  struct Case {
    const char* name;
    BoxShape box;
    Vec3 center, size;
  };
  // A square of side 2 turned by 45 degrees is as wide as its diagonal, 2·√2.
  const float r2 = std::sqrt(2.0f);
  // Scale acts first, then the turn, then the move. In the second case the local centre 1 is
  // doubled and moved by 10, giving 12. In the fourth, the box is stretched to 4 along x and then
  // turned upright, so its bounds are 1 wide and 4 high.
  const Case cases[] = {
      {"identity", {{0, 0, 0}, {2, 4, 1}, Mat4(1.0f)}, {0, 0, 0}, {2, 4, 1}},
      {"offset centre, translated and scaled",
       {{1, 0, 0}, {2, 2, 2}, BoxShape::Pose({10, 0, 0}, Quat(1, 0, 0, 0), {2, 3, 1})},
       {12, 0, 0},
       {4, 6, 2}},
      {"rotated 45 degrees",
       {{0, 0, 0}, {2, 2, 1}, BoxShape::Pose({0, 0, 0}, AboutZ(45), {1, 1, 1})},
       {0, 0, 0},
       {2 * r2, 2 * r2, 1}},
      {"rotated 90 degrees with non-uniform scale",
       {{0, 0, 0}, {1, 1, 1}, BoxShape::Pose({0, 5, 0}, AboutZ(90), {4, 1, 1})},
       {0, 5, 0},
       {1, 4, 1}},
      {"negative scale mirrors the centre, not the size",
       {{1, 0, 0}, {2, 2, 2}, BoxShape::Pose({0, 0, 0}, Quat(1, 0, 0, 0), {-1, 2, 1})},
       {-1, 0, 0},
       {2, 4, 2}},
      {"zero depth",
       {{0, 0, 0}, {2, 2, 0}, BoxShape::Pose({0, 0, 3}, AboutZ(90), {1, 1, 1})},
       {0, 0, 3},
       {2, 2, 0}},
  };
  for (const auto& c : cases) {
    const Bounds b = c.box.worldBounds();
    ExpectVecNear(b.center, c.center, c.name);
    ExpectVecNear(b.size(), c.size, c.name);
  }
}

TEST(BoxShape, WorldBoundsUnderSkewHoldTheCorners) {
  // A parent scaled (2, 1) with a child turned 45 degrees: the child's box is a rhombus in the world.
  const Mat4 parent = glm::scale(Mat4(1.0f), Vec3(2, 1, 1));
  // The parent's scale stands on the left, so it acts after the turn. The turned corners lie √2
  // out on the x and y axes; doubling x makes the box 4·√2 wide and 2·√2 high.
  const BoxShape box{{0, 0, 0}, {2, 2, 0}, parent * BoxShape::Pose({0, 0, 0}, AboutZ(45), {1, 1, 1})};
  const Bounds b = box.worldBounds();
  const float r2 = std::sqrt(2.0f);
  ExpectVecNear(b.size(), {4 * r2, 2 * r2, 0}, "skewed");
  for (Vec3 corner : {Vec3(1, 1, 0), Vec3(-1, 1, 0), Vec3(1, -1, 0), Vec3(-1, -1, 0)}) {
    const Vec3 w = Vec3(box.localToWorld * glm::vec4(corner, 1));
    // The corners lie right on the bounds, so the bounds are widened slightly to keep rounding
    // from pushing one outside.
    EXPECT_TRUE(Bounds(b.center, b.size() + Vec3(1e-4f)).Contains(w));
  }
}

TEST(BoxShape, RayEntersARotatedBox) {
  // A unit square turned 45 degrees at x = 5 is a diamond; a ray along +x at y = 0.2 meets its
  // upper-left face, where x = 5 - sqrt(1/2) + y.
  const BoxShape box{{0, 0, 0}, {1, 1, 1}, BoxShape::Pose({5, 0, 0}, AboutZ(45), {1, 1, 1})};
  const auto hit = box.Raycast(Ray({0, 0.2f, 0}, {1, 0, 0}));
  ASSERT_TRUE(hit);
  const float halfDiag = std::sqrt(0.5f);
  // Half the diagonal is about 0.707, so the ray enters at about 5 - 0.707 + 0.2 = 4.493.
  EXPECT_NEAR(hit->distance, 5 - halfDiag + 0.2f, 1e-4f);
  ExpectVecNear(hit->point, {5 - halfDiag + 0.2f, 0.2f, 0}, "point");
  ExpectVecNear(hit->normal, {-halfDiag, halfDiag, 0}, "normal faces the ray, up-left face");
}

TEST(BoxShape, RayDistanceAndNormalUnderScaleAndMirror) {
  struct Case {
    const char* name;
    Vec3 scale;
  };
  // A box of size 2 scaled 3 along x (mirrored or not) spans x in [7, 13] around x = 10.
  for (const Case& c :
       {Case{"scaled", {3, 1, 1}}, Case{"mirrored", {-3, 1, 1}}, Case{"mirrored twice", {-3, -1, 1}}}) {
    const BoxShape box{{0, 0, 0}, {2, 2, 2}, BoxShape::Pose({10, 0, 0}, Quat(1, 0, 0, 0), c.scale)};
    const auto fromLeft = box.Raycast(Ray({0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(fromLeft) << c.name;
    // The distance is in world units, 10 - 3 = 7, although the box itself is only 2 wide in its
    // own space.
    EXPECT_NEAR(fromLeft->distance, 7.0f, 1e-4f) << c.name;
    // The normal has to face the ray even when mirrored: with x scaled by -3, the left face in the
    // world is the box's own +x face.
    ExpectVecNear(fromLeft->normal, {-1, 0, 0}, c.name);
    const auto fromRight = box.Raycast(Ray({20, 0, 0}, {-1, 0, 0}));
    ASSERT_TRUE(fromRight) << c.name;
    EXPECT_NEAR(fromRight->distance, 7.0f, 1e-4f) << c.name;
    ExpectVecNear(fromRight->normal, {1, 0, 0}, c.name);
  }
}

TEST(BoxShape, RayLimitsAndMisses) {
  // The near face is at z = 10 - 1 = 9, so a limit of 9 just reaches it and 8.99 falls short.
  const BoxShape box{{0, 0, 0}, {2, 2, 2}, BoxShape::Pose({0, 0, 10}, Quat(1, 0, 0, 0), {1, 1, 1})};
  const Ray forward({0, 0, 0}, {0, 0, 1});
  EXPECT_TRUE(box.Raycast(forward, 9.0f)) << "max distance is inclusive";
  EXPECT_FALSE(box.Raycast(forward, 8.99f));
  EXPECT_FALSE(box.Raycast(forward, -1.0f));
  EXPECT_FALSE(box.Raycast(Ray({0, 0, 10}, {0, 0, 1}))) << "origin inside";
  EXPECT_FALSE(box.Raycast(Ray({0, 0, 20}, {0, 0, 1}))) << "box behind";
  EXPECT_FALSE(box.Raycast(Ray({1.5f, 0, 0}, {0, 0, 1}))) << "passes beside";
  EXPECT_FALSE(box.Raycast(Ray({0, 0, 0}, {0, 0, 0}))) << "no direction";
}

TEST(BoxShape, FlatBoxesAreStillHit) {
  // A sprite collider of zero depth, and one flattened by a zero scale, seen by a ray along +z.
  const Ray forward({0.3f, -0.2f, -5}, {0, 0, 1});
  const BoxShape zeroDepth{{0, 0, 0}, {1, 1, 0}, Mat4(1.0f)};
  // A zero scale leaves the matrix without an inverse, so the ray cannot simply be carried into
  // the box's space by inverting it, and the hit must still be found. The ray's x and y stay
  // inside the square after the 30 degree turn.
  const BoxShape zeroScale{{0, 0, 0}, {1, 1, 1}, BoxShape::Pose({0, 0, 0}, AboutZ(30), {1, 1, 0})};
  for (const BoxShape* box : {&zeroDepth, &zeroScale}) {
    const auto hit = box->Raycast(forward);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
    ExpectVecNear(hit->normal, {0, 0, -1}, "flat face");
  }
  // Half the width is 0.5, so a ray at x = 0.6 passes by; zero depth does not loosen the other two
  // axes.
  EXPECT_FALSE(zeroDepth.Raycast(Ray({0.6f, 0, -5}, {0, 0, 1}))) << "outside the rectangle";
}

}  // namespace
}  // namespace fh
