/*
 * Plays scripted taps on two webs in a small scene and checks when the character reacts. The
 * fixture looks up the character and the sound object once, and each call of Taps then runs a
 * fresh script from frame 0. The tap count is a static of WebController, so it carries over from
 * one Taps call to the next and the steps of the test depend on their order.
 */
#include "character/web_controller.h"

#include <gtest/gtest.h>

#include "character/character.h"
#include "platform/anim/animator_component.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

// Both webs name the same character animation, so taps on either can lead to the laugh. Web2 has
// no Animator, animation of its own or sound, which exercises the controller without them.
constexpr const char* kWebs = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Hero", "position": [0, -3, 0], "components": [
    {"type": "Animator", "runtimeAnimatorController": "Animations/TestCharacter"},
    {"type": "Character", "DefaultAnimation": {"Layer": 0, "Animation": "Idle"}, "IdleAnimationCooldownTime": 1000}]},
  {"name": "Buzz"},
  {"name": "Web1", "position": [-3, 2, 0], "components": [{"type": "BoxCollider"},
    {"type": "Animator", "runtimeAnimatorController": "Animations/Toy"},
    {"type": "WebController", "Animation": {"Layer": 0, "Animation": "Wiggle"},
     "CharacterAnimation": {"Layer": 0, "Animation": "Laugh"}, "Sound": "Buzz"}]},
  {"name": "Web2", "position": [3, 2, 0], "components": [{"type": "BoxCollider"},
    {"type": "WebController", "CharacterAnimation": {"Layer": 0, "Animation": "Laugh"}}]}
]})";

class WebControllerTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LoadSceneText(kWebs);
    h.Step();
    hero = Character::Instance();
    buzz = Find("Buzz");
  }
  /// Taps the objects in turn, `gap` frames apart, and plays the script out.
  void Taps(std::initializer_list<const char*> objects, int gap = 10) {
    std::string script;
    int frame = 0;
    for (const char* o : objects) {
      // With the default gap, {"Web1", "Web2"} gives taps on frames 0 and 10.
      script += "frame " + std::to_string(frame) + " tap " + at(o) + "\n";
      frame += gap;
    }
    Play(script);
    FinishScript();
  }
  bool Laughs() { return hero->AnimationIsCurrent({0, "Laugh"}); }
  Character* hero = nullptr;
  GameObject* buzz = nullptr;
};

TEST_F(WebControllerTest, TheThirdQuickTapOnAnyWebMakesTheCharacterReactOnce) {
  Taps({"Web1", "Web2"});
  EXPECT_FALSE(Laughs());
  EXPECT_FALSE(buzz->activeSelf());  // the sound is switched off on tap
  EXPECT_TRUE(
      Find("Web1")->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName("Wiggle"));
  Taps({"Web1"});
  EXPECT_TRUE(Laughs());
  EXPECT_EQ(WebController::_index, 3);

  // Clears the laugh of the third tap, which could otherwise still be current when the fourth is
  // checked.
  hero->ResetAnimation();
  Taps({"Web2"});  // the fourth quick tap does not react again
  EXPECT_FALSE(Laughs());

  h.StepSeconds(1.2);  // a pause of more than 1 s starts a new count
  Taps({"Web2", "Web2"});
  EXPECT_EQ(WebController::_index, 2);
  EXPECT_FALSE(Laughs());
  Taps({"Web1"});
  EXPECT_TRUE(Laughs());
}

}  // namespace
}  // namespace fh::test
