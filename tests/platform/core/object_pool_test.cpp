/*
 * Checks where component memory comes from, by comparing raw addresses and the slot counts that
 * PoolStatsFor reports for a size. The tests build a Harness, add components through GameObject,
 * then look at neighbouring slots, reuse after a destroy, or alignment. Counts are compared with a
 * reading taken earlier in the same test, not with zero, so slots already in use do not matter.
 */
#include "platform/core/object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

// A size no other class of the tests has, so that its pool holds only these.
class Ballast : public Component {
  FH_COMPONENT(Ballast, Component)
 public:
  char payload[824] = {};
};
FH_DEFINE_TYPE(Ballast)
void Ballast::Reflect(TypeBuilder<Ballast>&) {}

class alignas(64) Aligned : public Component {
  FH_COMPONENT(Aligned, Component)
 public:
  float lanes[16] = {};
};
FH_DEFINE_TYPE(Aligned)
void Aligned::Reflect(TypeBuilder<Aligned>&) {}

class Big : public Component {
  FH_COMPONENT(Big, Component)
 public:
  char payload[4000] = {};
};
FH_DEFINE_TYPE(Big)
void Big::Reflect(TypeBuilder<Big>&) {}

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class ObjectPool : public ::testing::Test {
 protected:
  // A slotSize of 0 means no pool serves that size. Skipping in SetUp keeps the test body from
  // running at all.
  void SetUp() override {
    if (PoolStatsFor(sizeof(Ballast)).slotSize == 0)
      GTEST_SKIP() << "objects come from the general heap in this build (address sanitizer)";
  }
};

TEST_F(ObjectPool, ComponentsOfAKindMadeInTurnLieSideBySideInThatOrder) {
  Harness h;
  const size_t slot = PoolStatsFor(sizeof(Ballast)).slotSize;
  const size_t before = PoolStatsFor(sizeof(Ballast)).inUse;
  std::vector<Ballast*> made;
  for (int i = 0; i < 300; ++i) {
    // Objects and other components are made in between, as a scene does.
    GameObject* go = GameObject::Create("Crate " + std::to_string(i));
    made.push_back(go->AddComponent<Ballast>());
  }
  EXPECT_EQ(PoolStatsFor(sizeof(Ballast)).inUse, before + 300);
  // Each one a slot after the last, but where a new slab begins.
  int adjacent = 0;
  // Addresses are unsigned, so a slab lying lower in memory wraps to a huge difference and adds 0.
  // Of the 299 pairs, at most nine may break this way.
  for (size_t i = 1; i < made.size(); ++i) adjacent += Address(made[i]) - Address(made[i - 1]) == slot;
  EXPECT_GE(adjacent, 290) << "of 299 pairs; slot " << slot;
}

TEST_F(ObjectPool, AFreedSlotIsTheNextOneGivenAndTheEngineGivesBackEverything) {
  // Read before the Harness exists, so the last check sees what its destructor gave back.
  const size_t before = PoolStatsFor(sizeof(Ballast)).inUse;
  {
    Harness h;
    GameObject* go = GameObject::Create("Crate");
    Ballast* first = go->AddComponent<Ballast>();
    // This one stays alive: with the component made after the destroy it accounts for the two
    // slots counted below.
    go->AddComponent<Ballast>();
    const uintptr_t at = Address(first);
    DestroyImmediate(first);
    h.Step();  // the memory goes at the end of the frame
    EXPECT_EQ(Address(go->AddComponent<Ballast>()), at);
    EXPECT_EQ(PoolStatsFor(sizeof(Ballast)).inUse, before + 2);
  }
  EXPECT_EQ(PoolStatsFor(sizeof(Ballast)).inUse, before);
}

TEST_F(ObjectPool, OverAlignedAndLargeComponentsKeepTheirAlignmentAndFields) {
  Harness h;
  GameObject* go = GameObject::Create("Odd");
  for (int i = 0; i < 20; ++i) {
    Aligned* a = go->AddComponent<Aligned>();
    EXPECT_EQ(Address(a) % 64, 0u);
    a->lanes[15] = float(i);
    Big* b = go->AddComponent<Big>();
    EXPECT_EQ(Address(b) % alignof(std::max_align_t), 0u);
    b->payload[3999] = char(i);
  }
  EXPECT_EQ(go->GetComponents<Aligned>().back()->lanes[15], 19.0f);
  EXPECT_EQ(go->GetComponents<Big>().back()->payload[3999], char(19));
  // Big holds over 4000 bytes and gets no pool, so its alignment above comes from elsewhere.
  EXPECT_EQ(PoolStatsFor(sizeof(Big)).slotSize, 0u);
}

}  // namespace
}  // namespace fh::test
