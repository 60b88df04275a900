/*
 * Pins down the order in which the engine calls component hooks. Probe components write a line to
 * a shared journal from their hooks; a test builds objects from scene text or code, steps the
 * harness's engine and compares the journal with the expected lines. Because the journal keeps
 * growing, tests clear it just before the part they want to judge. Destruction, fixed steps, a
 * throwing operation and the per-frame hook lists are covered as well.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "tests/platform/core/probe.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  // The scene texts refer to Probe by its name alone, so its type is touched before any of them is
  // loaded. Clearing drops lines that an earlier test left.
  void SetUp() override {
    Probe::StaticType();
    Journal().clear();
  }
  Harness h;
};

// Each component gets Awake and OnEnable together before the next one wakes, and OnSceneLoaded
// waits until the whole scene is awake. The object "Off" is inactive and stays silent. C's
// component is disabled: it wakes, but gets no other hook.
TEST_F(Lifecycle, SceneObjectsWakeInFileOrderParentsFirstAndStartBeforeFirstUpdate) {
  auto errors = h.LoadSceneText(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "1"}, {"type": "Probe", "label": "2"}],
     "children": [{"name": "B", "components": [{"type": "Probe"}]},
                  {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]},
    {"name": "C", "components": [{"type": "Probe", "enabled": false}]}
  ]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(Journal(),
            (Lines{"A.1 Awake", "A.1 OnEnable", "A.2 Awake", "A.2 OnEnable", "B.p Awake", "B.p OnEnable",
                   "C.p Awake", "A.1 OnSceneLoaded", "A.2 OnSceneLoaded", "B.p OnSceneLoaded"}));
  Journal().clear();
  // One step both starts and updates the three enabled probes, so Start does not cost them a
  // frame.
  h.Step();
  EXPECT_EQ(JournalOf("Start"), (Lines{"A.1 Start", "A.2 Start", "B.p Start"}));
  EXPECT_EQ(JournalOf("Update"), (Lines{"A.1 Update", "A.2 Update", "B.p Update"}));
  // Order within the frame: Start, Update, LateUpdate.
  EXPECT_EQ(Journal().front(), "A.1 Start");
  EXPECT_EQ(Journal().back(), "B.p LateUpdate");
}

TEST_F(Lifecycle, ActivityAndEnabledChangesCallEnableAndDisableOnce) {
  h.LoadSceneText(R"({"objects": [{"name": "A", "active": false, "components": [{"type": "Probe"}],
                                    "children": [{"name": "B", "components": [{"type": "Probe"}]}]}]})");
  EXPECT_TRUE(Journal().empty());  // never active: not even Awake
  GameObject* a = h.engine().Roots(h.engine().scenes().activeHandle()).front();
  // The rows run in order on the same two objects, and each starts from the state the last one
  // left. Row four shows B alone because A's probe was already disabled in row three. The last row
  // enables both with no Awake, which comes once in a component's life.
  struct Case {
    std::function<void()> act;
    Lines expected;
  } cases[] = {
      {[&] { a->SetActive(true); }, {"A.p Awake", "A.p OnEnable", "B.p Awake", "B.p OnEnable"}},
      {[&] { a->SetActive(true); }, {}},
      {[&] { a->GetComponent<Probe>()->setEnabled(false); }, {"A.p OnDisable"}},
      {[&] { a->SetActive(false); }, {"B.p OnDisable"}},
      {[&] { a->GetComponent<Probe>()->setEnabled(true); }, {}},  // object inactive: no hook yet
      {[&] { a->SetActive(true); }, {"A.p OnEnable", "B.p OnEnable"}},
  };
  for (auto& c : cases) {
    Journal().clear();
    c.act();
    EXPECT_EQ(Journal(), c.expected);
  }
}

// The first probe switches its own object off from within OnEnable. Its OnDisable follows at once,
// and the second probe and the child, whose turn had not come, are not even woken.
TEST_F(Lifecycle, DeactivatingInsideOnEnableStopsTheActivationAtOnce) {
  h.LoadSceneText(R"({"objects": [{"name": "A", "components": [
      {"type": "Probe", "label": "1", "deactivateOnEnable": true}, {"type": "Probe", "label": "2"}],
      "children": [{"name": "B", "components": [{"type": "Probe"}]}]}]})");
  EXPECT_EQ(Journal(), (Lines{"A.1 Awake", "A.1 OnEnable", "A.1 OnDisable"}));
  Journal().clear();
  h.Step();
  EXPECT_TRUE(JournalOf("Update").empty());
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  h.LoadSceneText(
      R"({"objects": [{"name": "A", "components": [{"type": "Probe", "addProbeOnUpdate": true}]}]})");
  // During this frame the probe adds another one, which is woken straight away but must not join
  // the updates already under way. The second step is the one judged.
  h.Step();
  Journal().clear();
  h.Step();
  // It was woken with its default label, then renamed by the adding code.
  EXPECT_EQ(JournalOf("Start"), (Lines{"A.added Start"}));
  EXPECT_EQ(JournalOf("Update"), (Lines{"A.p Update", "A.added Update"}));
}

TEST_F(Lifecycle, AddedDuringFrameWaitsAndDestroyedAtEndOfFrame) {
  GameObject* go = GameObject::Create("X");
  // Outside a frame too, the component is awake and enabled by the time AddComponent returns;
  // Start waits for the next step.
  Probe* p = go->AddComponent<Probe>();
  EXPECT_EQ(Journal(), (Lines{"X.p Awake", "X.p OnEnable"}));
  // A Ref turns false once its object is gone. The plain pointers give no such sign and must not
  // be used after the second step.
  Ref<Probe> ref = p;
  Ref<GameObject> goRef = go;
  h.Step();
  Journal().clear();
  // Only marks the object: the next step still updates it once, then disables and destroys it at
  // the end.
  Destroy(go);
  EXPECT_TRUE(goRef);  // still there until the end of the frame
  h.Step();
  EXPECT_EQ(JournalOf("Update").size(), 1u);  // it goes at the end of the frame, after its update
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(ref);
  EXPECT_EQ(JournalOf("OnDisable"), (Lines{"X.p OnDisable"}));
  EXPECT_EQ(JournalOf("OnDestroy"), (Lines{"X.p OnDestroy"}));
}

// The whole tree is gone when the call returns. OnDisable runs through parent and child before the
// first OnDestroy, so no probe is destroyed while another in the tree is still enabled.
TEST_F(Lifecycle, DestroyImmediateOfParentTakesChildrenAndSkipsTheirHooksFromThen) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  b->transform().SetParent(&a->transform());
  a->AddComponent<Probe>();
  b->AddComponent<Probe>();
  Ref<GameObject> child = b;
  Journal().clear();
  DestroyImmediate(a);
  EXPECT_FALSE(child);
  EXPECT_EQ(Journal(), (Lines{"A.p OnDisable", "B.p OnDisable", "A.p OnDestroy", "B.p OnDestroy"}));
  Journal().clear();
  h.Step();
  EXPECT_TRUE(Journal().empty());
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
  GameObject::Create("F")->AddComponent<Probe>();
  // One engine runs through all rows, so time left over passes from row to row: 0.01 s gives no
  // step by itself, and a second 0.01 s completes one. The last row also leaves the static
  // timeScale at 1 for later tests.
  struct Case {
    float scale;
    float dt;
    size_t steps;
  } cases[] = {{1, 0.05f, 2}, {1, 0.05f, 3}, {0, 0.05f, 0}, {1, 0.01f, 0}, {1, 0.01f, 1}};
  // 0.05 + 0.05 = 0.1 s: two steps, then three (0.04 carried); scale 0 freezes; 0.01 carries.
  for (auto& c : cases) {
    Journal().clear();
    Time::timeScale = c.scale;
    h.engine().Step(c.dt);
    EXPECT_EQ(JournalOf("FixedUpdate").size(), c.steps) << "dt " << c.dt << " scale " << c.scale;
  }
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  h.LoadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  auto* p = GameObject::Find("A")->GetComponent<Probe>();
  // The call still counts as made although the operation throws: the exception is caught and
  // logged, and does not reach the caller.
  EXPECT_TRUE(CallOperation(*p, "Fail"));
  EXPECT_EQ(h.Count(LogKind::Exception), 1);
  EXPECT_TRUE(h.LogContains("boom"));
}

// Components for the per-frame hook lists: one with no hooks, one with LateUpdate alone, one that
// inherits it, one whose override is private.
class Quiet : public Component {
  FH_COMPONENT(Quiet, Component)
};
class LateOnly : public Component {
  FH_COMPONENT(LateOnly, Component)
 public:
  void LateUpdate() override { Journal().push_back(gameObject().name() + " LateUpdate"); }
};
// Has no override of its own, so its flag must come from the inherited one.
class LateHeir : public LateOnly {
  FH_COMPONENT(LateHeir, LateOnly)
};
class Hidden : public Component {
  FH_COMPONENT(Hidden, Component)
  void Update() override { Journal().push_back(gameObject().name() + " Update"); }
};

}  // namespace

// The classes were declared in the unnamed namespace above. C++ lets their members be defined here
// because this namespace encloses that one.
FH_DEFINE_TYPE(Quiet)
void Quiet::Reflect(TypeBuilder<Quiet>&) {}
FH_DEFINE_TYPE(LateOnly)
void LateOnly::Reflect(TypeBuilder<LateOnly>&) {}
FH_DEFINE_TYPE(LateHeir)
void LateHeir::Reflect(TypeBuilder<LateHeir>&) {}
FH_DEFINE_TYPE(Hidden)
void Hidden::Reflect(TypeBuilder<Hidden>&) {}

namespace {

// The engine calls a per-frame hook only on components whose class overrides it; those it calls
// keep the order they were enabled in, also across a disable and re-enable.
TEST_F(Lifecycle, PerFrameHooksReachOnlyTheClassesThatOverrideThemInEnableOrder) {
  // frameHooks is a set of bits, one for each per-frame hook, and 0 means the class is in none of
  // the lists.
  EXPECT_EQ(Quiet::StaticType().frameHooks, 0);
  EXPECT_EQ(LateOnly::StaticType().frameHooks, kLateUpdateHook);
  EXPECT_EQ(LateHeir::StaticType().frameHooks, kLateUpdateHook);
  EXPECT_EQ(Hidden::StaticType().frameHooks, kUpdateHook) << "a private override counts";
  EXPECT_EQ(Probe::StaticType().frameHooks, kFixedUpdateHook | kUpdateHook | kLateUpdateHook);

  GameObject* a = GameObject::Create("A");
  a->AddComponent<LateOnly>();
  GameObject* q = GameObject::Create("Q");
  q->AddComponent<Quiet>();
  GameObject* b = GameObject::Create("B");
  auto* heir = b->AddComponent<LateHeir>();
  GameObject* c = GameObject::Create("C");
  // C carries two components, one for each hook. Its Update comes first although A and B were
  // enabled earlier, since the frame finishes the Update list before it begins LateUpdate.
  c->AddComponent<Hidden>();
  c->AddComponent<LateOnly>();
  h.Step();
  EXPECT_EQ(Journal(), (Lines{"C Update", "A LateUpdate", "B LateUpdate", "C LateUpdate"}));
  heir->setEnabled(false);
  Journal().clear();
  h.Step();
  EXPECT_EQ(Journal(), (Lines{"C Update", "A LateUpdate", "C LateUpdate"}));
  // Enabling puts the component at the end of the list, not back in its old place, so B now comes
  // after C.
  heir->setEnabled(true);
  Journal().clear();
  h.Step();
  EXPECT_EQ(Journal(), (Lines{"C Update", "A LateUpdate", "C LateUpdate", "B LateUpdate"}));
  // A leaves at the end of the next step, so the frame after it is the one compared. Taking A out
  // must not disturb the order of the rest.
  Destroy(a);
  h.Step();
  Journal().clear();
  h.Step();
  EXPECT_EQ(Journal(), (Lines{"C Update", "C LateUpdate", "B LateUpdate"}));
}

}  // namespace
}  // namespace fh::test
