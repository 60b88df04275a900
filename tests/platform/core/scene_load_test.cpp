/*
 * Writes small scene files, loads them through a running Harness and checks which objects live on
 * and in what order they hear about it. The SceneLoads fixture starts its tests inside First with
 * an empty journal; a test then asks for a load, steps frames and compares living objects, the
 * journal or the log. A load takes effect while stepping, so expectations before and after Step()
 * differ on purpose. The Transforms test needs no scene files and checks parenting arithmetic on
 * objects it creates itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "tests/platform/core/probe.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Lines = std::vector<std::string>;

class SceneLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene texts name the component by the string "Probe", so its type is touched before the
    // first load.
    Probe::StaticType();
    Resources::AddRoot(h.dataDir() / "res");
    Scene("First", R"({"objects": [{"name": "One", "components": [{"type": "Probe", "label": "1"}]}]})");
    Scene("Second", R"({"objects": [{"name": "Two", "components": [{"type": "Probe", "label": "2"}]}]})");
    // Not valid JSON, and left out of the build list below: a load by name still reaches the file
    // and fails on its text.
    Scene("Broken", R"({"objects": [ oops ]})");
    // The order gives the build indices: First is 0 and Second is 1, which LoadScene(1) and the
    // buildIndex check rely on.
    h.engine().scenes().SetBuildList({"First", "Second"});
    ASSERT_TRUE(h.LoadScene("First"));
    // Drops what loading First wrote, so journal comparisons see only what the test itself caused.
    Journal().clear();
  }
  void Scene(const std::string& name, const std::string& text) {
    auto f = h.dataDir() / "res" / "Scenes" / (name + ".scene.json");
    std::filesystem::create_directories(f.parent_path());
    std::ofstream(f) << text;
  }
  SceneSystem& scenes() { return h.engine().scenes(); }
  Harness h;
};

TEST_F(SceneLoads, PlainLoadSwitchesAtTheEndOfTheFrameKeepingSurvivors) {
  GameObject* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<Probe>()->label = "k";
  DontDestroyOnLoad(keeper);
  // A Ref can still be asked after its object is destroyed, which a plain pointer could not.
  Ref<GameObject> one = GameObject::Find("One");
  scenes().LoadScene("Second");
  EXPECT_TRUE(one);  // still this frame
  h.Step();
  EXPECT_FALSE(one);
  EXPECT_TRUE(GameObject::Find("Two"));
  EXPECT_TRUE(GameObject::Find("Keeper"));
  EXPECT_EQ(scenes().activeScene().name, "Second");
  EXPECT_EQ(scenes().activeScene().buildIndex, 1);
  // The survivor hears of the new scene too, and before the objects that came with it.
  EXPECT_EQ(JournalOf("OnSceneLoaded"), (Lines{"Keeper.k OnSceneLoaded", "Two.2 OnSceneLoaded"}));
  EXPECT_EQ(JournalOf("OnDestroy"), (Lines{"One.1 OnDestroy"}));
}

TEST_F(SceneLoads, OnlyRootsSurvive) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform().SetParent(&parent->transform());
  // The child sits under P, so the call is refused with a log line and the child goes away with
  // its scene.
  DontDestroyOnLoad(child);
  EXPECT_TRUE(h.LogContains("DontDestroyOnLoad only works for root GameObjects"));
  Ref<GameObject> c = child;
  scenes().LoadScene(1);
  h.Step();
  EXPECT_FALSE(c);
}

TEST_F(SceneLoads, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = scenes().LoadSceneAsync("Second");
  // Must be set before the first Step(); with activation allowed, that step would already switch
  // scenes.
  op->allowSceneActivation = false;
  EXPECT_EQ(op->progress, 0);
  h.Step();
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  h.Step(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(GameObject::Find("One"));
  op->allowSceneActivation = true;
  h.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
  EXPECT_TRUE(GameObject::Find("Two"));
}

TEST_F(SceneLoads, AsyncLoadWithActivationSwitchesAfterOneFrame) {
  auto op = scenes().LoadSceneAsync("Second");
  h.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(GameObject::Find("Two"));
}

TEST_F(SceneLoads, UnknownOrBrokenScenesLeaveTheCurrentOneInPlace) {
  for (const char* name : {"Nowhere", "Broken"}) {
    // Cleared in each round so that the count of one error belongs to this name alone.
    h.ClearLog();
    scenes().LoadScene(name);
    h.Step();
    EXPECT_TRUE(GameObject::Find("One")) << name;
    EXPECT_EQ(h.Count(LogKind::Error), 1) << h.LogText();
  }
  EXPECT_TRUE(h.LogContains("not valid JSON"));
  // No Step() here: an index outside the two-entry list is reported by the call itself.
  scenes().LoadScene(7);
  EXPECT_TRUE(h.LogContains("build index 7"));
}

TEST(Transforms, ParentingKeepsWorldOrLocalPoseAndPathsFindChildren) {
  Harness h;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->transform().setPosition({10, 0, 0});
  a->transform().setEulerAngles({0, 0, 90});
  a->transform().setLocalScale({2, 2, 2});
  b->transform().setPosition({10, 2, 0});
  // B lies (0, 2, 0) from A. Undoing A's turn of 90 degrees gives (2, 0, 0), and undoing its scale
  // of 2 gives the local (1, 0, 0).
  b->transform().SetParent(&a->transform(), true);
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(10, 2, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(b->transform().localPosition(), Vec3(1, 0, 0)), 0, 1e-5);  // rotated and halved
  EXPECT_NEAR(b->transform().localScale().x, 0.5f, 1e-5);
  b->transform().SetParent(nullptr, true);
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(10, 2, 0)), 0, 1e-5);
  // The local (10, 2, 0) doubles to (20, 4, 0), turns to (-4, 20, 0) and shifts by A's position to
  // (6, 20, 0).
  b->transform().SetParent(&a->transform(), false);
  // Local (10, 2, 0) kept: scaled by 2 and turned by 90 degrees about A at (10, 0, 0).
  EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(6, 20, 0)), 0, 1e-4);

  GameObject* left = GameObject::Create("Left");
  GameObject* border = GameObject::Create("Border");
  left->transform().SetParent(&border->transform());
  border->transform().SetParent(&a->transform());
  // This path starts below A, while the one given to GameObject::Find starts with the root's own
  // name.
  EXPECT_EQ(a->transform().Find("Border/Left"), &left->transform());
  EXPECT_EQ(GameObject::Find("A/Border/Left"), left);
  EXPECT_EQ(a->transform().Find("Border/Right"), nullptr);
  // A parent cannot go under its own child.
  a->transform().SetParent(&left->transform());
  EXPECT_TRUE(h.LogContains("cannot parent 'A'"));
  EXPECT_EQ(a->transform().parent(), nullptr);
  // Euler angles round trip in degrees.
  a->transform().setLocalEulerAngles({10, 20, 30});
  Vec3 e = a->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

}  // namespace
}  // namespace fh::test
