/*
 * Checks how scene and template JSON becomes live objects, and how bad data is reported. Each test
 * hands a scene text to the harness, which returns a list of error texts; an empty list means the
 * scene loaded, and objects are then found by path. Probe components receive the fields and bound
 * calls, and their journal shows which calls arrived and in what order. Templates are read from
 * files that WriteResource must put in place before the scene is loaded.
 */
#include "platform/core/scene_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "tests/platform/core/probe.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Lines = std::vector<std::string>;

class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::StaticType();
    // The journal is one static list, so lines of earlier tests would otherwise mix with this
    // test's.
    Journal().clear();
    // The folder WriteResource writes to; "Templates/Pair" in a scene is looked up below it as
    // Templates/Pair.template.json.
    Resources::AddRoot(h.dataDir() / "res");
  }
  void WriteResource(const std::string& path, const std::string& text) {
    auto f = h.dataDir() / "res" / path;
    std::filesystem::create_directories(f.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // scene asks for it.
    std::ofstream(f) << text;
  }
  Harness h;
};

TEST_F(SceneFiles, FieldsReferencesAndBoundCallsResolve) {
  // A refers to B/C, which comes later in the text, so references can be resolved only after the
  // objects have been created. "B/C" starts at the scene's root, "." is the object itself and
  // "./D" its child D.
  auto errors = h.LoadSceneText(R"({"objects": [
    // comments are allowed
    {"name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1],
     "components": [{"type": "Probe", "label": "a", "count": 4, "text": "hi",
                     "other": "B/C", "peer": "B/C", "list": ["B", ".", "./D"],
                     "onPing": [{"target": "B/C", "component": "Probe", "op": "Add", "arg": 5},
                                {"target": "B/C", "component": "Probe", "op": "Say", "arg": "yo"},
                                {"target": "A", "component": "Probe", "op": "Ping"}]}],
     "children": [{"name": "D"}]},
    {"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]}
  ]})");
  // The message is evaluated only on failure, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* a = GameObject::Find("A");
  ASSERT_TRUE(a);
  Probe* p = a->GetComponent<Probe>();
  EXPECT_EQ(p->count, 4);
  EXPECT_EQ(p->text, "hi");
  EXPECT_EQ(a->tag(), "Player");
  EXPECT_NEAR(a->transform().eulerAngles().z, 90, 1e-3);
  EXPECT_EQ(a->transform().localScale(), Vec3(2, 2, 1));
  GameObject* c = GameObject::Find("B/C");
  EXPECT_EQ(p->other.get(), c);
  // The same path gives the object for a GameObject reference and its Probe for a Probe reference.
  EXPECT_EQ(p->peer.get(), c->GetComponent<Probe>());
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].get(), GameObject::Find("B"));
  EXPECT_EQ(p->list[1].get(), a);
  EXPECT_EQ(p->list[2].get(), GameObject::Find("A/D"));
  Journal().clear();
  p->onPing.Invoke();
  EXPECT_EQ(Journal(), (Lines{"C.c Add 5", "C.c Say yo", "A.a Ping"}));
  // A call whose target died is skipped.
  DestroyImmediate(c);
  Journal().clear();
  p->onPing.Invoke();
  // Both calls to C are dropped, and the one after them still runs.
  EXPECT_EQ(Journal(), (Lines{"A.a Ping"}));
}

TEST_F(SceneFiles, BoundCallsSwitchObjectsAndComponentsOnAndOff) {
  // "GameObject" stands in the component place for operations of the object itself. Probe::Reflect
  // does not list set_enabled, so that operation comes from outside Probe's own list.
  auto errors = h.LoadSceneText(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "onPing": [
        {"target": "Panel", "component": "GameObject", "op": "SetActive", "arg": false},
        {"target": "B", "component": "Probe", "op": "set_enabled", "arg": false}]}]},
    {"name": "Panel"}, {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* panel = GameObject::Find("Panel");
  Probe* b = GameObject::Find("B")->GetComponent<Probe>();
  GameObject::Find("A")->GetComponent<Probe>()->onPing.Invoke();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(b->enabled());
  auto bad = h.LoadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [
        {"target": "A", "component": "GameObject", "op": "Destroy"}]}]}]})");
  // An unknown operation is reported while loading, before anything invokes the call.
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_NE(bad[0].find("GameObject has no operation 'Destroy'"), std::string::npos) << bad[0];
}

TEST_F(SceneFiles, DataErrorsNameTheFileObjectAndField) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "Test.scene.json: object 'A': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})",
       "Test.scene.json: object 'A', Probe.lable: unknown field of Probe"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "count": "x"}]}]}]})",
       "object 'A/B', Probe.count: expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "Missing/Path"}]}]})",
       "object 'A', Probe.other: no object at path 'Missing/Path'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [
          {"target": "A", "component": "Probe", "op": "Pong"}]}]}]})",
       "Probe.onPing: call 0: Probe has no operation 'Pong'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPing": [
          {"target": "A", "component": "Probe", "op": "Add", "arg": "five"}]}]}]})",
       "'Add' takes a whole number"},
      {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
       "object 'A', position: expected finite numbers"},
      {R"({"objects": [{"name": "A", "layer": "NoSuchLayer"}]})",
       "object 'A', layer: unknown layer 'NoSuchLayer'"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': unknown key 'colour'"},
      {R"({"objects": [{"name": "A", "template": "NotThere"}]})",
       "object 'A', template: no template resource 'NotThere'"},
      {R"({"objects": [ {"name": "A",, } ]})", "Test.scene.json: not valid JSON"},
      {R"({"objects": [{"name": 5, "x": 1}, {"name": "B"}]})", "object '?': \"name\" must be a string"},
  };
  for (auto& c : cases) {
    auto errors = h.LoadSceneText(c.json);
    ASSERT_FALSE(errors.empty()) << c.json;
    bool found = false;
    // One text can give several errors, so it is enough that one of them contains the wanted part.
    for (auto& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << "wanted: " << c.error << "\ngot: " << errors.front();
  }
}

// Objects nested `levels` deep, the innermost being `innermost`.
std::string Nested(int levels, const std::string& innermost) {
  std::string s;
  // Nested(2, "{}") gives {"name": "n", "children": [{"name": "n", "children": [{}]}]}.
  for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
  s += innermost;
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

TEST_F(SceneFiles, NestingTooDeepIsRefusedWithAnErrorNotACrash) {
  // 20,000 levels once overflowed the stack and took memory with the square of the depth.
  auto errors = h.LoadSceneText(R"({"objects": [)" + Nested(20000, "{}") + "]}");
  ASSERT_EQ(errors.size(), 1u);
  // Exact match: the text limit is reported alone, without an error for each level.
  EXPECT_EQ(errors[0], "Test.scene.json: nested deeper than 100 levels");

  // Depth through template instances counts too: 40 levels here and 40 inside the template.
  WriteResource("Templates/Deep.template.json", Nested(40, R"({"name": "leaf"})"));
  // A chain of 40 objects, then the template's 40 and its leaf, makes 81, above 64. The scene and
  // the template each stay under the 100 levels of the text limit, so only counting across both
  // can catch this.
  errors = h.LoadSceneText(R"({"objects": [)" + Nested(40, R"({"template": "Templates/Deep"})") + "]}");
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("objects nested deeper than 64 levels"), std::string::npos) << errors[0];

  // 20 + 41 = 61 objects deep, within 64.
  errors = h.LoadSceneText(R"({"objects": [)" + Nested(20, R"({"template": "Templates/Deep"})") + "]}");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneFiles, TemplatesInstantiateWithOverridesAndOwnReferences) {
  // References in a template start at its own root: "Kid" is the child and "" the root itself.
  WriteResource("Templates/Pair.template.json", R"({"name": "Pair", "position": [5, 0, 0],
      "components": [{"type": "Probe", "label": "root", "other": "Kid", "count": 1}],
      "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "kid", "other": ""}]}]})");
  // Overrides are keyed by the path inside the instance, then by component type, then by field; ""
  // addresses the root.
  auto errors = h.LoadSceneText(R"({"objects": [
      {"name": "Left", "template": "Templates/Pair", "position": [-1, 0, 0],
       "overrides": {"": {"Probe": {"count": 7}}, "Kid": {"Probe": {"text": "over", "peer": "Right"}}}},
      {"name": "Right", "template": "Templates/Pair", "components": [{"type": "Probe", "label": "extra"}]}
  ]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* left = GameObject::Find("Left");
  GameObject* right = GameObject::Find("Right");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->transform().position(), Vec3(-1, 0, 0));
  // Right gives no position, so the template's stays; Left's own position replaces it.
  EXPECT_EQ(right->transform().position(), Vec3(5, 0, 0));
  Probe* lp = left->GetComponent<Probe>();
  EXPECT_EQ(lp->count, 7);
  EXPECT_EQ(lp->other.get(), GameObject::Find("Left/Kid"));  // inside its own copy
  Probe* kid = GameObject::Find("Left/Kid")->GetComponent<Probe>();
  EXPECT_EQ(kid->text, "over");
  EXPECT_EQ(kid->other.get(), left);  // "" is the template root
  // Unlike a path in the template, a path in an override is looked up in the scene.
  EXPECT_EQ(kid->peer.get(), right->GetComponent<Probe>());
  EXPECT_EQ(GameObject::Find("Right")->GetComponents<Probe>().size(),
            1u);  // instance components are not merged
}

TEST_F(SceneFiles, InstantiateCopiesFieldsAndRemapsReferencesInsideTheCopy) {
  h.LoadSceneText(R"({"objects": [
      {"name": "Food", "components": [{"type": "Probe", "label": "f", "count": 3, "other": "Food/Shadow", "peer": "Folk",
        "onPing": [{"target": "Food/Shadow", "component": "Probe", "op": "Ping"}]}],
       "children": [{"name": "Shadow", "components": [{"type": "Probe", "label": "s"}]}]},
      {"name": "Folk", "components": [{"type": "Probe", "label": "folk"}]}]})");
  GameObject* food = GameObject::Find("Food");
  // Loading has already run hooks; without this their lines would mix with those of the copy.
  Journal().clear();
  GameObject* copy = Instantiate(*food, Vec3(4, 0, 0), Quat(1, 0, 0, 0));
  // Each object gets Awake and OnEnable before its child gets either, and the copy keeps the name
  // Food.
  EXPECT_EQ(Journal(), (Lines{"Food.f Awake", "Food.f OnEnable", "Shadow.s Awake", "Shadow.s OnEnable"}));
  Probe* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(copy->transform().position(), Vec3(4, 0, 0));
  // Reached through the copy, because both objects are named Food and a search by path cannot pick
  // the copy.
  GameObject* shadowCopy = &copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(p->other.get(), shadowCopy);
  EXPECT_EQ(p->peer.get(), GameObject::Find("Folk")->GetComponent<Probe>());  // outside: unchanged
  Journal().clear();
  p->onPing.Invoke();
  EXPECT_EQ(Journal(), (Lines{"Shadow.s Ping"}));
  EXPECT_NE(shadowCopy, GameObject::Find("Food/Shadow"));
}

}  // namespace
}  // namespace fh::test
