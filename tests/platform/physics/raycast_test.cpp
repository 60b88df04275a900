/*
 * Checks ray queries against hand-built lists of box entries, and the layer table whose masks
 * filter them. The ray tests line boxes up along the z axis, fire a ray and compare list indices
 * and distances with values worked out from the box faces. Raycast yields one hit or none, while
 * RaycastAll yields its hits ordered by distance. Layer names are state shared by the whole
 * process, so the tests that look names up reset the table first.
 */
#include "platform/physics/raycast.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace fh {
namespace {

// The box is centred at z, so its faces lie at z - depth/2 and z + depth/2: BoxAtDepth(4) spans 3
// to 5. The distances expected below follow from the front face.
RaycastEntry BoxAtDepth(float z, int layer = kDefaultLayer, float depth = 2) {
  return {BoxShape{{0, 0, 0}, {2, 2, depth}, BoxShape::Pose({0, 0, z}, Quat(1, 0, 0, 0), {1, 1, 1})}, layer};
}

TEST(Raycast, FindsTheNearestColliderUnderATouch) {
  int far = 0, near = 0;
  std::vector<RaycastEntry> scene = {BoxAtDepth(10), BoxAtDepth(4)};
  // The ints serve as two distinct addresses, to show that a hit carries back the user pointer of
  // its own entry.
  scene[0].user = &far;
  scene[1].user = &near;
  const auto hit = Raycast(scene, Ray({0.5f, 0.5f, -10}, {0, 0, 1}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->user, &near);
  EXPECT_EQ(hit->index, 1);
  // From z = -10 to the near box's front face at 3 is 13; the distance runs to the surface, not to
  // the centre.
  EXPECT_FLOAT_EQ(hit->hit.distance, 13.0f);
}

TEST(Raycast, AllHitsNearestFirstThroughOverlappingBoxes) {
  // Boxes at z = 6 (depth 4: [4, 8]), 5 ([4, 6]), 7 ([6, 8]), 1 and 9; listed out of order.
  const std::vector<RaycastEntry> scene = {BoxAtDepth(6, 0, 4), BoxAtDepth(9), BoxAtDepth(5), BoxAtDepth(1),
                                           BoxAtDepth(7)};
  const auto hits = RaycastAll(scene, Ray({0, 0, -5}, {0, 0, 1}));
  std::vector<int> order;
  for (const auto& h : hits) order.push_back(h.index);
  // Entry 0 and 2 both start at z = 4: equal distances keep the list's order.
  EXPECT_EQ(order, (std::vector<int>{3, 0, 2, 4, 1}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].hit.distance, hits[i].hit.distance);
}

TEST(Raycast, MaskLayersMaxDistanceAndDisabledEntries) {
  Layers::Reset();
  const int character = Layers::NameToLayer("Character");
  std::vector<RaycastEntry> scene = {
      BoxAtDepth(2, kDefaultLayer),        // 0: nearest, plain layer
      BoxAtDepth(4, kIgnoreRaycastLayer),  // 1
      BoxAtDepth(6, character),            // 2
      BoxAtDepth(8, character),            // 3: disabled below
      BoxAtDepth(10, 40),                  // 4: layer out of range, never selected
  };
  scene[3].enabled = false;
  const Ray ray({0, 0, 0}, {0, 0, 1});
  auto indices = [&](float maxDistance, LayerMask mask) {
    std::vector<int> out;
    for (const auto& h : RaycastAll(scene, ray, maxDistance, mask)) out.push_back(h.index);
    return out;
  };
  EXPECT_EQ(indices(kInfiniteDistance, kDefaultRaycastLayers), (std::vector<int>{0, 2}));
  EXPECT_EQ(indices(kInfiniteDistance, kEverythingMask), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(indices(kInfiniteDistance, Layers::GetMask({"Character"})), (std::vector<int>{2}));
  EXPECT_EQ(indices(kInfiniteDistance, kNothingMask), (std::vector<int>{}));
  EXPECT_EQ(indices(3.0f, kEverythingMask), (std::vector<int>{0, 1})) << "box 1 starts exactly at 3";
  EXPECT_EQ(indices(2.99f, kEverythingMask), (std::vector<int>{0}));

  // Entries 0 and 1 are nearer, but a collider outside the mask does not block the ray.
  const auto first = Raycast(scene, ray, kInfiniteDistance, LayerBit(character));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->index, 2);
  EXPECT_FALSE(Raycast(scene, Ray({0, 0, 0}, {0, 0, -1})));
}

TEST(Layers, NamesAndMasks) {
  Layers::Reset();
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("Character"), kCharacterLayer);
  EXPECT_EQ(Layers::NameToLayer("character"), -1) << "names are exact";
  EXPECT_EQ(Layers::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
  EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");
  // An unknown name adds no bit: layers 0 and 5 give 1 + 32 = 33.
  EXPECT_EQ(Layers::GetMask({"Default", "UI", "Nope"}), LayerMask(1u | 32u));
  EXPECT_FALSE(MaskHas(kDefaultRaycastLayers, kIgnoreRaycastLayer));
  EXPECT_TRUE(MaskHas(kDefaultRaycastLayers, kCharacterLayer));
  EXPECT_EQ(LayerBit(31), 0x80000000u);
  // C++ leaves a 32-bit shift by 32 undefined, so a layer out of range has to yield an empty mask
  // explicitly.
  EXPECT_EQ(LayerBit(32), 0u);

  Log::SetConsole(false);
  EXPECT_TRUE(Layers::SetName(12, "Props"));
  EXPECT_EQ(Layers::NameToLayer("Props"), 12);
  EXPECT_FALSE(Layers::SetName(0, "Renamed")) << "built-in";
  EXPECT_FALSE(Layers::SetName(32, "Beyond"));
  EXPECT_EQ(Layers::LayerToName(0), "Default");
  EXPECT_TRUE(Layers::SetName(kCharacterLayer, "Hero"));
  EXPECT_EQ(Layers::NameToLayer("Character"), -1);
  // Drops "Props" and brings "Character" back; without it the renamed layer would leak into later
  // tests in the same process.
  Layers::Reset();
  Log::SetConsole(true);
  EXPECT_EQ(Layers::NameToLayer("Character"), kCharacterLayer);
  EXPECT_EQ(Layers::NameToLayer("Props"), -1);
}

}  // namespace
}  // namespace fh
