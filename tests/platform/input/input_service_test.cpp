#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/input/gesture_subscriptions.h"
#include "platform/input/input.h"
#include "platform/physics/register_types.h"
#include "platform/render/camera.h"
#include "platform/render/register_types.h"
#include "tests/platform/input/gesture_recorder.h"
#include "tests/support/harness.h"

namespace fh {

// Counts the gestures on its own object, through the component-side helper.
class TapCounter : public Component {
  FH_COMPONENT(TapCounter, Component)
 public:
  int mine = 0;
  int all = 0;
  void Awake() override {
    touches_.OnMine(GestureEvent::SimpleTap, [this](const Gesture&) { ++mine; });
    touches_.On(GestureEvent::SimpleTap, [this](const Gesture&) { ++all; });
  }

 private:
  // Subscribed while enabled with no call of its own: the helper follows the component.
  GestureSubscriptions touches_{*this};
};

FH_DEFINE_TYPE(TapCounter)
void TapCounter::Reflect(TypeBuilder<TapCounter>&) {}

namespace {

using test::GestureRecorder;
using test::Harness;

// A main camera looking down +z from z = -10 at two overlapping boxes around world (2, 0): Near
// (z 0, layer Default) in front of Far (z 5, layer Character); Side stands alone at world (-3, 0).
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Far", "layer": "Character", "position": [2, 0, 5],
   "components": [{"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "TapCounter"}]},
  {"name": "Near", "position": [2, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "TapCounter"}]},
  {"name": "Side", "position": [-3, 0, 0], "components": [{"type": "BoxCollider"}]}
]})";

class InputService : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    TapCounter::StaticType();
    auto errors = h.LoadSceneText(kScene);
    ASSERT_TRUE(errors.empty()) << errors.front();
    camera = Camera::main();
    ASSERT_NE(camera, nullptr);
  }
  Vec2 ScreenOf(Vec3 world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  /// Plays script text from the next frame on.
  void Play(const std::string& text) {
    auto parsed = ParseInputScript(text);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    input().Play(parsed.script, Time::frameCount);
  }
  Input& input() { return Input::Current(); }
  GameObject* Find(const char* name) { return GameObject::Find(name); }

  Harness h;
  Camera* camera = nullptr;
  GestureRecorder rec{Input::Current().gestures()};
};

TEST_F(InputService, PicksTheNearestColliderOnThePickableLayersThroughTheTouchCameras) {
  const Vec2 overlap = ScreenOf({2, 0, 0});
  const Vec2 farOnly = ScreenOf({2.8f, 0, 0});  // inside Far's 2-unit box, beside Near's 1-unit one
  const LayerMask character = LayerBit(kCharacterLayer);
  struct Case {
    LayerMask mask;
    Vec2 at;
    const char* expected;  // nullptr: nothing
  } cases[] = {
      {kEverythingMask, overlap, "Near"},
      {kEverythingMask, farOnly, "Far"},
      {character, overlap, "Far"},
      {LayerBit(kDefaultLayer), farOnly, nullptr},
      {kEverythingMask, ScreenOf({0, 3, 0}), nullptr},
  };
  for (const Case& c : cases) {
    input().setPickableLayers(c.mask);
    Ref<GameObject> picked = input().PickAt(c.at);
    if (c.expected) {
      ASSERT_TRUE(picked) << c.expected;
      EXPECT_EQ(picked->name(), c.expected);
    } else {
      EXPECT_FALSE(picked) << "picked " << picked->name();
    }
  }

  // A second camera, moved so that the same screen point looks at Side, replaces the main one.
  GameObject* other = GameObject::Create("Other Camera");
  other->transform().setPosition({-5, 0, -10});
  input().setPickableLayers(kEverythingMask);
  input().AddTouchCamera(other->AddComponent<Camera>());
  EXPECT_EQ(input().PickAt(overlap)->name(), "Side");
  DestroyImmediate(other);
  EXPECT_FALSE(input().PickAt(overlap));  // a dead touch camera sees nothing
  input().ClearTouchCameras();
  EXPECT_EQ(input().PickAt(overlap)->name(), "Near");
}

TEST_F(InputService, ScriptedTapReachesTheTappedObjectAndProjectsThroughTheCamera) {
  const Vec2 at = ScreenOf({2, 0, 0});
  Play("frame 0 tap " + std::to_string(at.x) + " " + std::to_string(at.y));
  h.Step(3);
  EXPECT_EQ(rec.Take(), "touch start#0, touch down#0, touch up#0, simple tap#0");
  const Gesture& tap = rec.Last(GestureEvent::SimpleTap);
  EXPECT_EQ(tap.picked.gameObject(), Find("Near"));
  const Vec3 world = tap.WorldPoint(10);
  EXPECT_NEAR(world.x, 2, 1e-3);
  EXPECT_NEAR(world.y, 0, 1e-3);
  EXPECT_NEAR(world.z, 0, 1e-3);

  EXPECT_EQ(Find("Near")->GetComponent<TapCounter>()->mine, 1);
  EXPECT_EQ(Find("Far")->GetComponent<TapCounter>()->mine, 0);  // hidden behind Near
  EXPECT_EQ(Find("Far")->GetComponent<TapCounter>()->all, 1);

  // A destroyed pick reads as absent; a disabled listener hears nothing.
  DestroyImmediate(Find("Near"));
  EXPECT_EQ(tap.picked.gameObject(), nullptr);
  Find("Far")->GetComponent<TapCounter>()->setEnabled(false);
  Play("frame 0 tap " + std::to_string(at.x) + " " + std::to_string(at.y));
  h.Step(3);
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 2);
  EXPECT_EQ(Find("Far")->GetComponent<TapCounter>()->all, 1);
  // Enabled again, it hears again; an inactive object's listener does not.
  GameObject* far = Find("Far");
  TapCounter* listener = far->GetComponent<TapCounter>();
  listener->setEnabled(true);
  Play("frame 0 tap " + std::to_string(at.x) + " " + std::to_string(at.y));
  h.Step(3);
  EXPECT_EQ(listener->all, 2);
  far->SetActive(false);
  Play("frame 0 tap " + std::to_string(at.x) + " " + std::to_string(at.y));
  h.Step(3);
  EXPECT_EQ(listener->all, 2);
}

TEST_F(InputService, ScriptTouchesAimedAtObjectsFollowThemAndAMissingOneIsReported) {
  // Side is moved after the script was parsed: the press still lands on it.
  Find("Side")->transform().setPosition({-2, 3, 0});
  Play(
      "frame 0 press Side 2\n"
      "frame 5 drag 0 Side -> Near 4\n"
      "frame 12 tap Nowhere/At/All\n");
  h.Step(4);
  EXPECT_EQ(rec.Last(GestureEvent::TouchStart).picked.gameObject(), Find("Side"));
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 1);
  h.Step(7);
  const Vec2 near = ScreenOf({2, 0, 0});
  EXPECT_NEAR(rec.Last(GestureEvent::TouchUp).position.x, near.x, 0.5f);
  EXPECT_NEAR(rec.Last(GestureEvent::TouchUp).position.y, near.y, 0.5f);
  EXPECT_EQ(rec.Count(GestureEvent::DragStart), 1);
  h.Step(4);
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 1);  // the tap on nothing was dropped
  EXPECT_TRUE(h.LogContains("no object 'Nowhere/At/All'")) << h.LogText();

  auto bad = ParseInputScript("frame 1 drag 0 Side -> 3\nframe 2 press 1 2 3 4\n");
  EXPECT_EQ(bad.errors.size(), 2u);
}

TEST_F(InputService, ScriptedDragPassesTheThresholdAndEndsBeforeTouchUp) {
  // 15 px at 160 dpi is 9 px at the default 96 dpi: a 6 px move stays a tap, 40 px is a drag.
  Play(
      "frame 0 drag 0 500 300 506 300 2\n"
      "frame 10 drag 0 500 300 540 300 4\n");
  h.Step(5);
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 1);
  EXPECT_EQ(rec.Count(GestureEvent::DragStart), 0);
  rec.Take();
  h.Step(12);
  const std::string events = rec.Take();
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 1);
  EXPECT_EQ(rec.Count(GestureEvent::DragStart), 1);
  EXPECT_NE(events.find("drag end#0, touch up#0"), std::string::npos) << events;
  EXPECT_FALSE(input().playing());
}

TEST_F(InputService, SwitchedOffDeliversNothingAndTheBackKeyStillWorks) {
  input().setEnabled(false);
  Play("frame 0 tap 500 300\nframe 2 drag 0 500 300 600 300 3\nframe 8 key back\n");
  bool backSeen = false;
  int backFrames = 0;
  h.engine().AddSystem(Phase::Animate, [&] {
    backSeen |= Application::BackKeyDown();
    backFrames += Application::BackKey();
  });
  h.Step(12);
  EXPECT_TRUE(rec.all.empty());
  EXPECT_TRUE(backSeen);
  EXPECT_EQ(backFrames, 1);  // a scripted press lasts one frame

  input().setEnabled(true);
  Play("frame 0 tap 500 300");
  h.Step(3);
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 1);
}

// A layer that takes fingers going down in the left half of the screen.
struct LeftHalf : TouchLayer {
  std::vector<std::string> seen;
  bool FingerDown(int64_t id, Vec2 p) override {
    if (p.x >= 512) return false;
    seen.push_back("down" + std::to_string(id));
    return true;
  }
  void FingerMove(int64_t id, Vec2) override { seen.push_back("move" + std::to_string(id)); }
  void FingerUp(int64_t id, Vec2) override { seen.push_back("up" + std::to_string(id)); }
};

TEST_F(InputService, TouchLayersTakeWholeTouchesBeforeWorldGestures) {
  LeftHalf layer;
  input().AddTouchLayer(&layer);
  input().setMultiTouch(true);
  // Finger 0 starts on the layer and moves into the world half; finger 1 starts in the world.
  input().FeedTouch(PointerAction::Down, 0, {100, 100});
  input().FeedTouch(PointerAction::Down, 1, {800, 100});
  h.Step();
  input().FeedTouch(PointerAction::Move, 0, {900, 100});
  input().FeedTouch(PointerAction::Up, 1, {800, 100});
  h.Step();
  input().FeedTouch(PointerAction::Up, 0, {900, 100});
  h.Step();
  EXPECT_EQ(layer.seen, (std::vector<std::string>{"down0", "move0", "up0"}));
  for (const auto& r : rec.all) EXPECT_EQ(r.gesture.position, Vec2(800, 100)) << ToString(r.event);
  EXPECT_EQ(rec.Count(GestureEvent::SimpleTap), 1);
  input().RemoveTouchLayer(&layer);
}

}  // namespace
}  // namespace fh
