#include <gtest/gtest.h>

#include "character/character.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/toolkit_sprite.h"
#include "scenes/auto_shadow.h"
#include "scenes/drag_object.h"
#include "scenes/dragged_object.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

// The photo frame: the camera looks at a frame box; the hero's touch area is its Body child.
constexpr const char* kFrame = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "farClipPlane": 20}]},
  {"name": "Hero", "position": [4, 3, 1], "rotation": [0, 0, 10], "components": [
    {"type": "Animator", "runtimeAnimatorController": "Animations/TriggerProbe"},
    {"type": "Character", "DefaultAnimation": {"Layer": 0, "Animation": "Idle"}, "TouchObject": "Hero/Body",
     "IdleAnimationCooldownTime": 1000, "IdleAnimations": [{"Trigger": "IdleA"}, {"Trigger": "IdleB"}]}],
   "children": [{"name": "Body", "layer": "Character", "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]}]},
  {"name": "Frame", "components": [{"type": "BoxCollider", "size": [6, 4, 10]},
    {"type": "DragObject", "BoxCollider": "Frame", "PhotoGameCamera": "Main Camera",
     "MaxSize": [2, 2, 2], "MinSize": [0.5, 0.5, 0.5]}]}
]})";

class FramePlacement : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LoadSceneText(kFrame);
    hero = &Find("Hero")->transform();
    h.Step();
  }
  Transform* hero = nullptr;
};

TEST_F(FramePlacement, OwnsTheCharactersTransformWhileEnabledAndGivesItBack) {
  EXPECT_NEAR(hero->localScale().x, 0.75f, 1e-5);  // (MaxSize + MinSize) * 0.3
  // Its touch area is centred in front of the camera (depth 0.6 x far clip).
  EXPECT_NEAR(glm::distance(Find("Hero/Body")->GetComponent<BoxCollider>()->bounds().center, Vec3(0, 0, 2)),
              0, 1e-4);
  Find("Frame")->GetComponent<DragObject>()->setEnabled(false);
  EXPECT_NEAR(glm::distance(hero->position(), Vec3(4, 3, 1)), 0, 1e-5);
  EXPECT_FLOAT_EQ(hero->localScale().x, 1);
  EXPECT_NEAR(hero->eulerAngles().z, 0, 1e-4);
}

TEST_F(FramePlacement, MovesWithOneFingerStaysTouchingTheFrameAndRefusesScalesOutOfBounds) {
  // Drag the hero far outside the frame: the clip step keeps its touch area on the frame's edge.
  Play("frame 0 drag 0 " + at(Vec3{0, 0, 0}) + " " + at(Vec3{9, 0, 0}) + " 20");
  FinishScript();
  const Bounds body = Find("Hero/Body")->GetComponent<BoxCollider>()->bounds();
  EXPECT_TRUE(body.Intersects(Find("Frame")->GetComponent<BoxCollider>()->bounds()));
  EXPECT_GT(hero->position().x, 2);

  // Pinching in by 50 px a frame: 0.75 -> 0.65 -> 0.55, then 0.45 would pass MinSize: refused.
  Play("frame 0 pinch " + at(Vec3{0, 0, 0}) + " 400 250 3");
  FinishScript();
  EXPECT_NEAR(hero->localScale().x, 0.55f, 1e-3);
}

TEST_F(FramePlacement, ATapOnTheCharacterLayerPlaysTheNextIdle) {
  Play("frame 0 tap " + at(Find("Hero/Body")->GetComponent<BoxCollider>()->bounds().center));
  FinishScript();
  EXPECT_EQ(Character::Instance()->idleAnimationIndex(), 1);
}

constexpr const char* kShadow = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Ball", "components": [{"type": "SpriteRenderer"}]},
  {"name": "Shadow", "position": [0, -1, 0.5], "components": [{"type": "BoxCollider", "size": [4, 0.2, 1]},
    {"type": "ToolkitSprite"}, {"type": "AutoShadow", "Targets": ["Ball"], "Move": true, "Scale": true}]}
]})";

TEST_F(PlayFixture, ShadowFollowsItsTargetInsideItsAreaAndFadesWithDistance) {
  LoadSceneText(kShadow);
  Transform& ball = Find("Ball")->transform();
  Transform& shadow = Find("Shadow")->transform();
  auto* sprite = Find("Shadow")->GetComponent<ToolkitSprite>();
  EXPECT_FALSE(Find("Shadow")->GetComponent<BoxCollider>()->enabled());
  struct Case {
    Vec3 ball;
    Vec3 shadow;
    float alpha;
  } cases[] = {
      {{0.5f, 0, 0}, {0.5f, -1, 0.5f}, 1},     // at rest height: follows, opaque
      {{1, 0.5f, 0}, {1, -0.9f, 0.5f}, 0.6f},  // lifted: kept in the area, fading
      {{-1, 3, 0}, {-1, -0.9f, 0.5f}, 0},      // far: clear
      {{5, 0, 0}, {2, -1, 0.5f}, 0},           // sideways beyond the area: clamped, 3 away in x
  };
  for (const Case& c : cases) {
    ball.setPosition(c.ball);
    h.Step();
    EXPECT_NEAR(glm::distance(shadow.position(), c.shadow), 0, 1e-4) << c.ball.x << "," << c.ball.y;
    EXPECT_NEAR(sprite->color.a, c.alpha, 1e-4);
    EXPECT_NEAR(sprite->scale.x, c.alpha, 1e-4);
  }
  // A hidden target: fully clear, and the shadow stays where it is.
  ball.setPosition({0, 0, 0});
  h.Step();
  Find("Ball")->GetComponent<SpriteRenderer>()->setEnabled(false);
  ball.setPosition({1.5f, 0, 0});
  h.Step();
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  EXPECT_NEAR(shadow.position().x, 0, 1e-5);
}

// A squirrel target fires the list of the object it received and sets that drop's flight time;
// the object's next drag start puts its own time back.
TEST_F(PlayFixture, SquirrelTargetFiresThePerObjectListAndItsFlightTime) {
  LoadSceneText(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Rec", "components": [{"type": "CallRecorder"}]},
    {"name": "Tree", "components": [{"type": "Dragger", "_objects": ["Nut"], "_actors": ["Squirrel"]}]},
    {"name": "Nut", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider"},
      {"type": "DraggedObject", "_correct": [{"target": "Rec", "component": "CallRecorder", "op": "Note", "arg": "nut._correct"}]}]},
    {"name": "Squirrel", "components": [{"type": "BoxCollider", "size": [2, 2, 1]},
      {"type": "SquirrelDS", "_correctObjects": ["Nut"], "PrepareTime": 0.5,
       "_correctDrop": [{"target": "Rec", "component": "CallRecorder", "op": "Note", "arg": "squirrel._correctDrop"}],
       "_correctDrops": [[{"target": "Rec", "component": "CallRecorder", "op": "Note", "arg": "squirrel.nut"}]]}]}
  ]})");
  h.Step();
  Play("frame 0 tap " + at("Nut"));
  h.Step(2);
  EXPECT_EQ(Drain(), std::vector<std::string>{"squirrel.nut"});
  auto* nut = Find("Nut")->GetComponent<DraggedObject>();
  EXPECT_FLOAT_EQ(nut->PrepareTime, 0.5f);
  h.StepSeconds(0.5);
  EXPECT_EQ(Drain(), std::vector<std::string>{"nut._correct"});  // a 0.5 s flight, not 1.2 s
  Play("frame 0 drag 0 " + at("Nut") + " " + at(Vec3{3, 3, 0}) + " 10");
  h.Step(4);
  EXPECT_FLOAT_EQ(nut->PrepareTime, 0);
}

}  // namespace
}  // namespace fh::test
