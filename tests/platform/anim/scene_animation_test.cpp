// Animators and clip animations on scene objects, through scene files and the frame loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/animation_component.h"
#include "platform/anim/animator_component.h"
#include "platform/anim/register_types.h"
#include "platform/anim/tweens.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/harness.h"

namespace fh::test {

// Receives animation events and notes what LateUpdate sees.
class Listener : public Component {
  FH_COMPONENT(Listener, Component)
 public:
  // In order of arrival, with the argument in the text, so one comparison covers order, count and
  // argument.
  std::vector<std::string> calls;
  float lateX = 0;
  void Creak(std::string s) { calls.push_back("Creak " + s); }
  void Knock(int n) { calls.push_back("Knock " + std::to_string(n)); }
  void Tick() { calls.push_back("Tick"); }
  // Runs late in the frame, so the stored position shows whether the animator had already written
  // by then.
  void LateUpdate() override { lateX = transform().position().x; }
};

FH_DEFINE_TYPE(Listener)
void Listener::Reflect(TypeBuilder<Listener>& t) {
  // A clip event finds its receiver by these names. The three take a string, an int and nothing,
  // one for each kind of argument the clips below use.
  t.op("Creak", &Listener::Creak).op("Knock", &Listener::Knock).op("Tick", &Listener::Tick);
}

namespace {

// Frames of 0.1 s do not add up exactly in floats, so positions and colours are compared with some
// slack.
constexpr float kEps = 1e-3f;

// A door: closed until "Open" fires, then swings its leaf out and fades its red over one second,
// creaking half way and knocking at the end, and closes again by exit time. "Lit" leads from any
// state to a glow. An overlay layer at half weight widens the door.
constexpr const char* kDoor = R"({
  "parameters": [ { "name": "Open", "type": "trigger" }, { "name": "Lit", "type": "bool" } ],
  "layers": [
    { "name": "Base Layer", "defaultState": "Closed",
      "states": [ { "name": "Closed", "clip": "closed" }, { "name": "Opening", "clip": "opening" },
                  { "name": "Glow", "clip": "Anim/Shared/glow" } ],
      "transitions": [
        { "from": "Closed", "to": "Opening", "conditions": [ { "parameter": "Open" } ] },
        { "from": "Opening", "to": "Closed", "hasExitTime": true, "exitTime": 1 },
        { "from": "Any State", "to": "Glow", "conditions": [ { "parameter": "Lit" } ] } ] },
    { "name": "Wobble", "weight": 0.5, "defaultState": "Wide", "states": [ { "name": "Wide", "clip": "wide" } ] } ] })";

// Writes the leaf's position and the red, but not the leaf's active flag; the first test relies on
// that flag staying as the opening left it.
constexpr const char* kClosed = R"({ "length": 1, "loop": true, "curves": [
  { "path": "Leaf", "property": "localPosition.x", "keys": [ { "time": 0, "value": 0 } ] },
  { "property": "color.r", "keys": [ { "time": 0, "value": 1 } ] } ] })";

// Easy to read off at time t: leaf x is 2t and red is 1 - t.
constexpr const char* kOpening = R"({ "length": 1, "curves": [
  { "path": "Leaf", "property": "localPosition.x", "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 2 } ] },
  { "property": "color.r", "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] },
  { "path": "Leaf", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 0.8, "value": false } ] } ],
  "events": [ { "time": 0.5, "function": "Creak", "string": "half" }, { "time": 1, "function": "Knock", "int": 3 } ] })";

// One pass lasts as long as one harness frame, so longer frames must cross several passes.
constexpr const char* kGlow = R"({ "length": 0.1, "loop": true, "curves": [
  { "property": "color.g", "keys": [ { "time": 0, "value": 0.25 } ] } ],
  "events": [ { "time": 0.05, "function": "Tick" } ] })";

constexpr const char* kWide = R"({ "length": 1, "loop": true, "curves": [
  { "property": "localScale.x", "keys": [ { "time": 0, "value": 3 } ] } ] })";

constexpr const char* kScene = R"({"objects": [
  {"name": "Door", "components": [
     {"type": "SpriteRenderer"}, {"type": "Listener"},
     {"type": "Animator", "runtimeAnimatorController": "Anim/door"}],
   "children": [{"name": "Leaf"}]}]})";

class SceneAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene texts name components by type, so the types are set up before a test loads one.
    RegisterAnimTypes();
    SpriteRenderer::StaticType();
    Listener::StaticType();
    // Files go below this root. Scenes and controllers refer to them without the ending, and the
    // short clip names in the door controller resolve to files beside it.
    Resources::AddRoot(h.dataDir() / "res");
    Write("Anim/door.controller.json", kDoor);
    Write("Anim/closed.anim.json", kClosed);
    Write("Anim/opening.anim.json", kOpening);
    Write("Anim/wide.anim.json", kWide);
    Write("Anim/Shared/glow.anim.json", kGlow);
  }
  void Write(const std::string& path, const std::string& text) {
    const auto file = h.dataDir() / "res" / path;
    // A file stream does not create folders, so they are made first. The stream below is a
    // temporary and closes with its statement, which leaves the file complete for the next load.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void Load(const char* scene = kScene) {
    const auto errors = h.LoadSceneText(scene);
    // ASSERT_ leaves this function only; the calling test goes on.
    ASSERT_TRUE(errors.empty()) << errors.front();
    door = GameObject::Find("Door");
    ASSERT_NE(door, nullptr);
    animator = door->GetComponent<AnimatorComponent>();
    listener = door->GetComponent<Listener>();
    sprite = door->GetComponent<SpriteRenderer>();
    // A custom scene must also have a "Door" with a child "Leaf", since the result of Find is used
    // directly.
    leaf = &door->transform().Find("Leaf")->gameObject();
  }

  // Each Step is a frame of 0.1 s, so Step(5) is half a second.
  Harness h{{.dt = 0.1f}};
  GameObject* door = nullptr;
  GameObject* leaf = nullptr;
  AnimatorComponent* animator = nullptr;
  Listener* listener = nullptr;
  SpriteRenderer* sprite = nullptr;
};

TEST_F(SceneAnimation, TriggerPlaysTheOpeningOnTheChildAndTheSpriteThenExitTimeCloses) {
  Load();
  h.Step(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Closed"));
  animator->SetTrigger("Open");
  h.Step();  // the transition fires: Opening starts at 0
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opening"));
  // 0.5 s into the opening: leaf x is 2 * 0.5 = 1 and red is 1 - 0.5.
  h.Step(5);
  EXPECT_NEAR(leaf->transform().localPosition().x, 1.0f, kEps);
  EXPECT_NEAR(sprite->color.r, 0.5f, kEps);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, kEps);
  EXPECT_TRUE(leaf->activeSelf());
  // 1.1 s in all, one frame more than the clip needs, so rounding cannot leave it just short of
  // its exit time.
  h.Step(6);
  EXPECT_FALSE(leaf->activeSelf());  // switched off at 0.8; the closed pose leaves the flag alone  // past
                                     // the end: back to Closed, whose pose is written at once
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
  EXPECT_NEAR(leaf->transform().localPosition().x, 0.0f, kEps);
  EXPECT_NEAR(sprite->color.r, 1.0f, kEps);
  // Part of the message logged for an event nobody takes; its absence shows that Creak and Knock
  // found the Listener.
  EXPECT_FALSE(h.LogContains("no component"));
}

TEST_F(SceneAnimation, EventsCallOperationsOfTheObjectOncePerPassEvenAcrossLongFrames) {
  Load();
  h.Step();
  animator->SetTrigger("Open");
  h.Step();
  // A long frame (game time is capped at a third of a second) over the creak; then the knock at
  // the very end, once, as the exit time leaves the state.
  h.engine().Step(0.3f);
  // 0.3 s and a third of a second make about 0.63: past the creak at 0.5, short of the knock at 1.
  h.engine().Step(Time::maximumDeltaTime);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Creak half"}));
  h.Step(10);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Creak half", "Knock 3"}));
  // The glow loops every 0.1 s with an event in each pass: a 0.3 s frame crosses three.
  listener->calls.clear();
  animator->SetBool("Lit", true);
  h.Step();  // enters Glow
  // Drops what the entering frame may have reported, so the count below starts clean.
  listener->calls.clear();
  // From 0 to 0.3 s the event at 0.05 comes up at 0.05, 0.15 and 0.25.
  h.engine().Step(0.3f);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Tick", "Tick", "Tick"}));
  EXPECT_NEAR(sprite->color.g, 0.25f, kEps);
}

TEST_F(SceneAnimation, AnEventNoComponentTakesIsAnErrorNamingClipAndEvent) {
  Load(R"({"objects": [{"name": "Door", "components": [{"type": "SpriteRenderer"},
      {"type": "Animator", "runtimeAnimatorController": "Anim/door"}], "children": [{"name": "Leaf"}]}]})");
  animator->SetTrigger("Open");
  // Long enough for the creak at 0.5 s, too short for the knock at 1 s. This scene has no Listener
  // to take either.
  h.StepSeconds(0.7);
  EXPECT_TRUE(h.LogContains("clip 'opening', event 'Creak' at 0.5 s: no component has an operation 'Creak'"))
      << h.LogText();
}

TEST_F(SceneAnimation, OverlayLayerBlendsByItsWeightFromTheRestValue) {
  Load();
  // Ten frames tell apart two ways of blending. From the rest value, 1 + (3 - 1) * 0.5 gives 2
  // each time; from the current value the scale would creep through 2, 2.5 and 2.75 towards 3.
  h.Step(10);
  EXPECT_NEAR(door->transform().localScale().x, 2.0f, kEps);  // halfway from 1 to 3, held
  animator->SetLayerWeight(1, 1);
  h.Step();
  EXPECT_NEAR(door->transform().localScale().x, 3.0f, kEps);
  // The layer falls silent rather than blending back, so the scale keeps the 3 written last and
  // does not return to 1.
  animator->SetLayerWeight(1, 0);
  h.Step();
  EXPECT_NEAR(door->transform().localScale().x, 3.0f, kEps);  // a layer of weight 0 writes nothing
}

TEST_F(SceneAnimation, TimeScaleZeroFreezesAnimatorsAndTweens) {
  Load();
  animator->SetTrigger("Open");
  // Linear and one second long, so any time that leaks through the freeze would show as movement.
  Tweens::MoveX(door->transform(), 5, 1).SetEase(Ease::Linear);
  h.Step(3);
  const float leafX = leaf->transform().localPosition().x, doorX = door->transform().position().x;
  // A static setting that outlives the test, hence the reset to 1 below. The checks in between are
  // EXPECT_, which do not leave the test early.
  Time::timeScale = 0;
  h.Step(30);
  EXPECT_NEAR(leaf->transform().localPosition().x, leafX, kEps);
  EXPECT_NEAR(door->transform().position().x, doorX, kEps);
  EXPECT_TRUE(listener->calls.empty());
  Time::timeScale = 1;
  // Another 0.5 s takes the opening past its creak but not to the knock at 1 s.
  h.Step(5);
  EXPECT_GT(leaf->transform().localPosition().x, leafX);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"Creak half"}));
}

TEST_F(SceneAnimation, AnimatorsWriteAfterTweensAndBeforeLateUpdate) {
  // A clip that holds the door at x = 7 wins over a tween of the same property in the same frame,
  // and LateUpdate sees the result.
  Write("Anim/hold.controller.json",
        R"({"layers": [{"name": "Base Layer", "states": [{"name": "Hold", "clip": "hold"}]}]})");
  // One key is enough for a constant: the clip writes 7 every frame.
  Write("Anim/hold.anim.json",
        R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [{"time": 0, "value": 7}]}]})");
  Load(R"({"objects": [{"name": "Door", "components": [{"type": "Listener"},
      {"type": "Animator", "runtimeAnimatorController": "Anim/hold"}], "children": [{"name": "Leaf"}]}]})");
  // Heads for 1, so a tween writing last could not leave x at 7.
  Tweens::LocalMoveX(door->transform(), 1, 1);
  h.Step();
  EXPECT_FLOAT_EQ(door->transform().localPosition().x, 7);
  EXPECT_FLOAT_EQ(listener->lateX, 7);
}

TEST_F(SceneAnimation, DisablingStopsAndReEnablingRestartsFromTheDefaultState) {
  Load();
  animator->SetTrigger("Open");
  h.Step(3);
  // Disabling freezes the pose as it is: the leaf stays partly open instead of going back to 0.
  animator->setEnabled(false);
  const float x = leaf->transform().localPosition().x;
  h.Step(3);
  EXPECT_FLOAT_EQ(leaf->transform().localPosition().x, x);
  animator->setEnabled(true);
  // Checked without a Step in between: the default state is current as soon as the component is
  // enabled. The same holds for the new controller below.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
  // Swapping the controller at run time starts its default state too.
  Write("Anim/other.controller.json",
        R"({"layers": [{"name": "Base Layer", "states": [{"name": "Wide", "clip": "wide"}]}]})");
  animator->SetRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Anim/other"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wide"));
  h.Step();
  // Here "Wide" sits in the base layer, which has full weight, so the scale is 3 and not the
  // blended 2.
  EXPECT_NEAR(door->transform().localScale().x, 3.0f, kEps);
}

TEST_F(SceneAnimation, BoundOperationsDriveTheAnimatorFromEventLists) {
  Load();
  EventList list;
  // Object, component type, operation and argument are given as data and looked up by name, as an
  // event list in a scene would do.
  list.AddCall({door, "Animator", "SetTrigger", Arg(std::string("Open"))});
  list.Invoke();
  // The call merely sets the trigger; the transition itself waits for the next frame.
  h.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opening"));
  // Play needs no frame and asks for no conditions: Glow is entered although "Lit" is false.
  ASSERT_TRUE(CallOperation(*animator, "Play", Arg(std::string("Base Layer.Glow"))));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Glow"));
}

// -- The legacy clip player ------------------------------------------------------------------------

TEST_F(SceneAnimation, AnimationWrapModesAndRestartingPlay) {
  // x equals the local time of the clip, so each position below can be read as a time.
  Write("Anim/slide.anim.json", R"({"length": 1, "curves": [
      {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})");
  struct Case {
    const char* mode;
    float afterOneAndAHalf;  // x after 1.5 s
    // At 1.5 s Loop and PingPong both stand at 0.5; only this second sample tells them apart.
    float afterOneAndEight;  // x after 1.8 s: Loop going forth again, PingPong coming back
    bool playing;
  } cases[] = {
      {"Default", 1.0f, 1.0f, false}, {"Once", 1.0f, 1.0f, false},        {"Loop", 0.5f, 0.8f, true},
      {"PingPong", 0.5f, 0.2f, true}, {"ClampForever", 1.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A name for each mode, so Find cannot return the slider of the scene loaded before.
    const std::string name = std::string("Slider") + c.mode;
    const std::string scene = R"({"objects": [{"name": ")" + name + R"(", "components": [
        {"type": "Animation", "clip": "Anim/slide", "wrapMode": ")" +
                              c.mode + R"("}]}]})";
    ASSERT_TRUE(h.LoadSceneText(scene).empty());
    auto* anim = GameObject::Find(name)->GetComponent<Animation>();
    Transform& t = anim->transform();
    EXPECT_TRUE(anim->IsPlaying("slide"));  // played automatically
    // 1.5 s: Loop is at 1.5 - 1, PingPong at 2 - 1.5, and the other modes hold the end at 1.
    h.Step(15);
    EXPECT_NEAR(t.localPosition().x, c.afterOneAndAHalf, kEps);
    EXPECT_EQ(anim->isPlaying(), c.playing);
    h.Step(3);
    EXPECT_NEAR(t.localPosition().x, c.afterOneAndEight, kEps);
    // Play restarts from the start, playing or not.
    EXPECT_TRUE(anim->Play("slide"));
    // Two frames after the restart every mode is at 0.2, wherever it stood before.
    h.Step(2);
    EXPECT_NEAR(t.localPosition().x, 0.2f, kEps);
    // Stop leaves the object where it is; going back to the start would give 0.
    anim->Stop();
    h.Step(2);
    EXPECT_NEAR(t.localPosition().x, 0.2f, kEps);
  }
}

TEST_F(SceneAnimation, AnimationPlaysNamedClipsAndReportsUnknownOnes) {
  Write("Anim/UI/FadeOut.anim.json", R"({"length": 0.5, "curves": [
      {"property": "color.a", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}],
      "events": [{"time": 0.5, "function": "Tick"}]})");
  Write("Anim/UI/FadeIn.anim.json", R"({"length": 0.5, "curves": [
      {"property": "color.a", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}]})");
  ASSERT_TRUE(h.LoadSceneText(R"({"objects": [{"name": "Back", "components": [{"type": "SpriteRenderer"},
      {"type": "Listener"},
      {"type": "Animation", "playAutomatically": false, "clips": ["Anim/UI/FadeOut", "Anim/UI/FadeIn"]}]}]})")
                  .empty());
  GameObject* back = GameObject::Find("Back");
  auto* anim = back->GetComponent<Animation>();
  auto* r = back->GetComponent<SpriteRenderer>();
  h.Step(2);
  EXPECT_FALSE(anim->isPlaying());
  // Clips are listed by path but played by the last part of it, their own name.
  ASSERT_TRUE(CallOperation(*anim, "Play", Arg(std::string("FadeOut"))));
  // 1 s for a clip of 0.5 s: the alpha stays at its end value, and the event on the last instant
  // comes once.
  h.Step(10);
  EXPECT_FLOAT_EQ(r->color.a, 0);
  EXPECT_EQ(back->GetComponent<Listener>()->calls, (std::vector<std::string>{"Tick"}));
  // An unknown name is refused with a false result and a log line naming the object and the clip.
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_TRUE(h.LogContains("Animation on 'Back': no clip 'Nope'"));
  EXPECT_TRUE(anim->Play("FadeIn"));
  // 0.2 s of a 0.5 s fade from 0 to 1 gives an alpha of 0.4.
  h.Step(2);
  EXPECT_NEAR(r->color.a, 0.4f, kEps);
}

}  // namespace
}  // namespace fh::test
