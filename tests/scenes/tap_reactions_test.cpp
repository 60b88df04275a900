/*
 * Builds a small playroom from JSON text and checks how its objects answer scripted touches,
 * direct calls and the passing of time. Each test starts from a freshly loaded scene, acts through
 * a script or a component, steps the harness and then reads animator states, renderers and active
 * flags. Waits are checked from both sides, with one look shortly before the expected moment and
 * one shortly after it.
 */
#include <gtest/gtest.h>

#include "character/character.h"
#include "platform/anim/animator_component.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/render_component.h"
#include "scenes/character_animation_holder.h"
#include "scenes/hide_and_respawn.h"
#include "scenes/random_render_enabler.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

// The objects stand apart so that a touch aimed at one position meets one collider. The tests find
// them by name and the components refer to each other by name or path, so a rename here has to be
// made in both places. The idle cooldown of 1000 is far longer than any test runs.
constexpr const char* kPlayroom = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Hero", "position": [0, -4, 0], "components": [
    {"type": "Animator", "runtimeAnimatorController": "Animations/TestCharacter"},
    {"type": "Character", "DefaultAnimation": {"Layer": 0, "Animation": "Idle"}, "IdleAnimationCooldownTime": 1000}]},
  {"name": "Flower", "position": [-3, 2, 0], "components": [{"type": "BoxCollider"},
    {"type": "Animator", "runtimeAnimatorController": "Animations/Toy"},
    {"type": "OnClickCharacterAnimation", "SelfAnimation": {"Layer": 0, "Animation": "Wiggle"},
     "CharacterAnimation": {"Layer": 0, "Animation": "Laugh"}, "IsCharacterAnimation": true}]},
  {"name": "Holder", "position": [-3, -1, 0], "components": [{"type": "BoxCollider"},
    {"type": "OnClickCharacterAnimationHolder", "_object": "Flower"}]},
  {"name": "Mushroom", "position": [0, 2, 0], "components": [{"type": "BoxCollider"}, {"type": "SpriteRenderer"},
    {"type": "HideOnClick", "objectsToHide": ["Mushroom/Cap"]}], "children": [{"name": "Cap"}]},
  {"name": "Window", "position": [3, 2, 0], "components": [{"type": "BoxCollider"},
    {"type": "SpriteRenderer", "enabled": false},
    {"type": "ShowOnTouchDown", "objectsToShow": ["Room/Light"], "objectsToHide": ["Room/Dark"]}]},
  {"name": "Room", "children": [{"name": "Light", "active": false}, {"name": "Dark"}]},
  {"name": "Bell", "position": [3, -1, 0], "components": [{"type": "BoxCollider"},
    {"type": "Animator", "runtimeAnimatorController": "Animations/Toy"},
    {"type": "RandomAnimationRunner", "CharacterAnimations": [{"Layer": 0, "Animation": "Wiggle"},
                                                             {"Layer": 0, "Animation": "Spin"}]}]},
  {"name": "Bunny", "position": [0, -1, 0], "components": [{"type": "HideAndRespawn"}]},
  {"name": "Stove", "components": [{"type": "SpriteRenderer"},
    {"type": "RandomRenderEnabler", "_targets": ["PotA", "PotB", "PotC"], "Iron": "Stove"}]},
  {"name": "PotA", "components": [{"type": "SpriteRenderer", "enabled": false}]},
  {"name": "PotB", "components": [{"type": "SpriteRenderer", "enabled": false}]},
  {"name": "PotC", "components": [{"type": "SpriteRenderer", "enabled": false}]}
]})";

class TapReactions : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LoadSceneText(kPlayroom);
    // One frame runs before the tests begin, so they meet a scene that has already been stepped.
    h.Step();
    hero = Character::Instance();
  }
  // Plays a script through to its end, so the checks that follow see the state after the last
  // touch. A test that needs to look during a touch calls Play itself and steps by hand.
  void Run(const std::string& script) {
    Play(script);
    FinishScript();
  }
  static bool In(GameObject* o, const char* state) {
    return o->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  static bool Shown(GameObject* o) { return o->GetComponent<RenderComponent>()->enabled(); }
  Character* hero = nullptr;
};

TEST_F(TapReactions, ATapPlaysTheObjectsAnimationAndTheCharactersUnlessItSpeaks) {
  GameObject* flower = Find("Flower");
  Run("frame 0 tap " + at("Flower"));
  EXPECT_TRUE(In(flower, "Wiggle"));
  EXPECT_TRUE(hero->AnimationIsCurrent({0, "Laugh"}));

  hero->ResetAnimation();
  // Back to "Rest", so that a "Wiggle" seen later can only come from the next tap and not from the
  // first one.
  flower->GetComponent<AnimatorComponent>()->Play("Rest");
  hero->Speaking = true;
  Run("frame 0 tap " + at("Flower"));
  EXPECT_TRUE(In(flower, "Rest"));  // a character reaction waits for speaking: nothing at all
  auto* holder = flower->GetComponent<OnClickCharacterAnimation>();
  // With the flag off the flower no longer waits for the speaking hero: it wiggles, while the hero
  // stays in "Idle".
  holder->IsCharacterAnimation = false;
  Run("frame 0 tap " + at("Flower"));
  EXPECT_TRUE(In(flower, "Wiggle"));  // its own animation still plays
  EXPECT_TRUE(hero->AnimationIsCurrent({0, "Idle"}));
}

TEST_F(TapReactions, AHolderActivatesItsObjectOnATapButNotOnADrag) {
  // The drag starts on the holder and ends two units to the right, at x = -1, so its touch down
  // alone must not count as a tap.
  Run("frame 0 drag 0 " + at("Holder") + " " + at(Vec3{-1, -1, 0}) + " 10");
  EXPECT_TRUE(hero->AnimationIsCurrent({0, "Idle"}));
  Run("frame 0 tap " + at("Holder"));
  EXPECT_TRUE(hero->AnimationIsCurrent({0, "Laugh"}));
}

TEST_F(TapReactions, HideOnClickHidesAfterItsWaitAndComesBackEarlyAfterAnotherTouchUp) {
  GameObject* mushroom = Find("Mushroom");
  GameObject* cap = Find("Mushroom/Cap");
  auto* collider = mushroom->GetComponent<BoxCollider>();
  // A drag that starts on it does not hide it.
  Run("frame 0 drag 0 " + at("Mushroom") + " " + at(Vec3{0, 0, 0}) + " 10");
  // Longer than the wait of about one second that a tap needs, so a drag that had started the
  // hiding would show by now.
  h.StepSeconds(1.5);
  EXPECT_TRUE(Shown(mushroom));

  Run("frame 0 tap " + at("Mushroom"));
  // The hiding falls between this look at 0.9 s and the next at 1.2 s after the tap.
  h.StepSeconds(0.9);
  EXPECT_TRUE(Shown(mushroom));
  h.StepSeconds(0.3);
  EXPECT_FALSE(Shown(mushroom));
  EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(cap->activeSelf());
  // Now 3.2 s after the tap, past the 3 s return that applies when no other touch comes between.
  h.StepSeconds(2);
  EXPECT_TRUE(Shown(mushroom));
  EXPECT_TRUE(cap->activeSelf());

  // A touch up elsewhere 1.5 s after the tap: back 2 s after that touch up, not 3 s after the tap.
  Run("frame 0 tap " + at("Mushroom"));
  h.StepSeconds(1.4);
  Run("frame 0 tap " + at(Vec3{-5, -3, 0}));
  // About 3.1 s after the first tap and 1.7 s after the second. Still being hidden shows that the
  // return now counts from the later touch up; 0.4 s more makes 2.1 s and brings it back.
  h.StepSeconds(1.7);
  EXPECT_FALSE(Shown(mushroom));
  h.StepSeconds(0.4);
  EXPECT_TRUE(Shown(mushroom));
}

TEST_F(TapReactions, ShowOnTouchDownShowsWhileTheFingerIsOnIt) {
  GameObject* window = Find("Window");
  // Light starts inactive, so the two parts are reached through the transform of their parent,
  // Room.
  GameObject* light = &Find("Room")->transform().Find("Light")->gameObject();
  GameObject* dark = &Find("Room")->transform().Find("Dark")->gameObject();
  Play("frame 0 down 0 " + at("Window") + "\nframe 20 up 0");
  // Frame 5 of a touch that lasts until frame 20, so the finger is still on the window for these
  // checks.
  h.Step(5);
  EXPECT_TRUE(Shown(window));
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FALSE(dark->activeSelf());
  FinishScript();
  EXPECT_FALSE(Shown(window));
  EXPECT_FALSE(light->activeSelf());
  EXPECT_TRUE(dark->activeSelf());
}

TEST_F(TapReactions, RandomAnimationRunnerPlaysEntriesOfItsList) {
  GameObject* bell = Find("Bell");
  bool wiggled = false, spun = false;
  // Twelve taps make a miss unlikely: if both entries are equally likely, one of them stays unseen
  // in 2 of 4096 runs.
  for (int i = 0; i < 12; ++i) {
    // Every round starts from "Rest", so a state left by the round before cannot pass for an
    // answer to this tap.
    bell->GetComponent<AnimatorComponent>()->Play("Rest");
    Run("frame 0 tap " + at("Bell"));
    wiggled |= In(bell, "Wiggle");
    spun |= In(bell, "Spin");
    EXPECT_FALSE(In(bell, "Rest"));
  }
  EXPECT_TRUE(wiggled && spun);
}

TEST_F(TapReactions, RandomRenderEnablerShowsTheNextVariantAndTurnsBackTenSecondsAfterTheLast) {
  auto* stove = Find("Stove")->GetComponent<RandomRenderEnabler>();
  GameObject* pots[] = {Find("PotA"), Find("PotB"), Find("PotC")};
  stove->RandomEnable();
  // The first call shows the second entry of _targets, PotB, and hides the stove's own picture.
  EXPECT_TRUE(Shown(pots[1]));
  EXPECT_FALSE(Shown(Find("Stove")));
  h.StepSeconds(6);
  stove->RandomEnable();
  // Together with the first call this makes three calls for three pots, so every pot has had its
  // turn.
  stove->RandomEnable();
  EXPECT_TRUE(Shown(pots[0]) && Shown(pots[1]) && Shown(pots[2]));  // stay on together
  h.StepSeconds(6);
  EXPECT_TRUE(Shown(pots[1]));  // 12 s after the first call, 6 s after the last
  // 6 + 4.2 = 10.2 s after the last call, just past the ten seconds. Each call restarts the wait,
  // or PotB would have gone at the look before.
  h.StepSeconds(4.2);
  EXPECT_FALSE(Shown(pots[0]) || Shown(pots[1]) || Shown(pots[2]));
  EXPECT_TRUE(Shown(Find("Stove")));

  stove->_turnBackAfterTime = false;  // without the flag only one variant shows
  stove->RandomEnable();
  stove->RandomEnable();
  // Each bool counts as 0 or 1, so the sum is the number of pots showing, whichever one it is.
  EXPECT_EQ(int(Shown(pots[0])) + int(Shown(pots[1])) + int(Shown(pots[2])), 1);
}

TEST_F(TapReactions, HideAndRespawnComesBackAtItsPlaceWithTheEffectUnlessCancelled) {
  GameObject* bunny = Find("Bunny");
  auto* respawn = bunny->GetComponent<HideAndRespawn>();
  // Moved away from its place in the scene, so that coming back to (0, -1, 0) proves the position
  // was restored.
  bunny->transform().setPosition({2, 1, 0});
  respawn->DoHideAndRespawn();
  EXPECT_FALSE(bunny->activeSelf());
  // The effect comes shortly before the object: absent at 2.7 s, there at 2.9 s, and the bunny
  // itself is back at 3.1 s.
  h.StepSeconds(2.7);
  EXPECT_FALSE(GameObject::Find("Sparkles"));
  h.StepSeconds(0.2);
  GameObject* effect = GameObject::Find("Sparkles");
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(glm::distance(effect->transform().position(), Vec3(0, -1, 0)), 0, 1e-5);  // where it comes back
  h.StepSeconds(0.2);
  EXPECT_TRUE(bunny->activeSelf());
  EXPECT_EQ(bunny->transform().localPosition(), Vec3(0, -1, 0));
  h.StepSeconds(2);
  EXPECT_FALSE(GameObject::Find("Sparkles"));

  bunny->SetActive(false);
  respawn->ShowAfterTimeWithEffect(1);
  // Cancelling drops the effect but not the return: the bunny is active again after its 1 s,
  // without sparkles.
  respawn->CancelEffect();
  h.StepSeconds(1.1);
  EXPECT_TRUE(bunny->activeSelf());
  EXPECT_FALSE(GameObject::Find("Sparkles"));
  EXPECT_TRUE(h.LogContains("CANCEL"));
}

}  // namespace
}  // namespace fh::test
