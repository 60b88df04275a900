/*
 * Tests the character's animation rules in small scenes built from JSON text. A test loads a
 * scene, calls the character or taps it, steps the frames and then looks at the animator state or
 * its triggers. The scene's events write "reset" and "idle" into a recorder, and Drain hands over
 * what has been noted and empties it, so a test drains before the part it wants to measure. The
 * last test does the same for the hair switcher, without a hero.
 */
#include "character/character.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "character/change_hair.h"
#include "platform/anim/animator_component.h"
#include "platform/core/random.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

using Lines = std::vector<std::string>;
using Vantor::AnimationReference;

const AnimationReference kLaugh{0, "Laugh"}, kJump{0, "Jump"}, kWave{0, "Wave"};

// The hero alone; `rows` is the idle table, `controller` its animator, `cooldown` the idle period.
std::string HeroScene(const std::string& rows, const std::string& controller = "TestCharacter",
                      float cooldown = 1000) {
  // Doubled braces are literal JSON braces for fmt. The three single pairs are filled in the order
  // controller, cooldown, rows, which is not the order of the parameters.
  return fmt::format(R"({{"objects": [
    {{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{{"type": "Camera"}}]}},
    {{"name": "Rec", "components": [{{"type": "CallRecorder"}}]}},
    {{"name": "Hero", "components": [{{"type": "BoxCollider"}},
      {{"type": "Animator", "runtimeAnimatorController": "Animations/{}"}},
      {{"type": "Character", "DefaultAnimation": {{"Layer": 0, "Animation": "Idle"}}, "TouchObject": "Hero",
        "IdleAnimationCooldownTime": {}, "IdleAnimations": [{}],
        "OnResetToDefaultAnimation": [{{"target": "Rec", "component": "CallRecorder", "op": "Note", "arg": "reset"}}],
        "OnDefaultAnimation": [{{"target": "Rec", "component": "CallRecorder", "op": "Note", "arg": "idle"}}]}}]}}
  ]}})",
                     controller, cooldown, rows);
}

class CharacterTest : public PlayFixture {
 protected:
  // Fetches the hero anew on each load, so a test that loads several scenes does not keep the
  // pointer from the one before.
  void Load(const std::string& json) {
    LoadSceneText(json);
    hero = Character::Instance();
    ASSERT_NE(hero, nullptr);
  }
  bool In(const char* state) { return hero->AnimationIsCurrent({0, state}); }
  float Time() { return hero->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime; }
  Character* hero = nullptr;
};

TEST_F(CharacterTest, PlayAnimationResetsThenRestartsAndIsDroppedWhileSpeakingOrAlreadyPlaying) {
  // The default cooldown of 1000 s keeps idle draws out of this test, although the row's chance is
  // 1.
  Load(HeroScene(R"({"Trigger": "IdleA", "Chance": 1})"));
  h.Step();
  hero->PlayAnimation(kLaugh);
  EXPECT_TRUE(In("Laugh"));
  EXPECT_EQ(Drain(), Lines{"reset"});
  // Moves Laugh on by ten frames, so that a restart would show as a changed time.
  h.Step(10);
  const float played = Time();
  hero->PlayAnimation(kLaugh);  // already playing: neither reset nor restarted
  EXPECT_TRUE(Drain().empty());
  EXPECT_FLOAT_EQ(Time(), played);
  h.StepSeconds(1.1);
  EXPECT_TRUE(In("Idle"));
  hero->Speaking = true;
  hero->PlayAnimation(kJump);  // dropped, not queued
  h.StepSeconds(1);
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(Drain().empty());
}

TEST_F(CharacterTest, DeferredSlotsWaitForTheRestStateAnimationSlotFirst) {
  Load(HeroScene(R"({"Trigger": "IdleA", "Chance": 1})"));
  h.Step();
  hero->PlayAnimation(kLaugh);
  hero->PlayDeferredReaction(kJump);
  hero->PlayDeferredAnimation(kWave);
  hero->PlayDeferredAnimation({0, "Laugh"});  // the state it is in: not stored
  EXPECT_EQ(hero->DeferredAnimation, kWave);
  // Throws away the "reset" noted for Laugh; the single one expected below then belongs to Wave.
  Drain();
  h.StepSeconds(0.9);
  EXPECT_TRUE(In("Laugh"));
  // Wave comes first although Jump was deferred before it: the animation slot goes ahead of the
  // reaction slot, whatever the order of the calls.
  ASSERT_TRUE(h.StepUntil([&] { return In("Wave"); }, 30));
  EXPECT_EQ(Drain(), Lines{"reset"});
  EXPECT_TRUE(hero->DeferredReaction.has_value());  // one slot per frame
  ASSERT_TRUE(h.StepUntil([&] { return In("Jump"); }, 60));
  EXPECT_FALSE(hero->DeferredReaction.has_value());
  EXPECT_FALSE(hero->DeferredAnimation.has_value());
}

TEST_F(CharacterTest, IdleDrawsWaitAFullPeriodAndABusyCharacterUsesItUp) {
  // With a period of 2 s the draws fall due at about 2 s and 4 s. The checks look at 2.1 s
  // (skipped), 3.6 s (nothing yet) and 4.1 s (drawn). The chance of 1 makes the row certain once a
  // draw takes place.
  Load(HeroScene(R"({"Trigger": "IdleA", "Chance": 1})", "TestCharacter", 2));
  hero->Speaking = true;
  h.StepSeconds(2.1);  // the draw due at 2 s is skipped: speaking
  EXPECT_TRUE(Drain().empty());
  hero->Speaking = false;
  h.StepSeconds(1.5);  // the period restarted at 2 s
  EXPECT_TRUE(Drain().empty());
  EXPECT_TRUE(In("Idle"));
  h.StepSeconds(0.5);
  EXPECT_EQ(Drain(), Lines{"idle"});
  EXPECT_TRUE(In("IdleA"));

  // Watching something blocks the draw too.
  h.StepSeconds(1);
  // Watching starts at about 5.1 s and is checked at 7.6 s, so the draw due near 6 s falls inside
  // it.
  hero->WatchOn(&Find("Main Camera")->transform(), nullptr);
  h.StepSeconds(2.5);
  EXPECT_TRUE(Drain().empty());
}

struct DrawCase {
  const char* name;
  const char* rows;
  // Needs three entries, 0 for a trigger without a row, because the test compares all three.
  std::vector<float> expected;  // share of frames that set IdleA, IdleB, IdleC
};

class IdleDraws : public CharacterTest, public ::testing::WithParamInterface<DrawCase> {};

// With a zero cooldown the resting character draws every frame; the probe controller keeps the
// triggers set, so each frame shows which row (if any) the draw picked.
TEST_P(IdleDraws, FollowTheWeightsInListOrder) {
  Load(HeroScene(GetParam().rows, "TriggerProbe", 0));
  // A fixed seed gives the same draws on each run, so the tolerance below cannot fail by chance
  // now and then.
  Random::InitState(20240611);
  const char* names[] = {"IdleA", "IdleB", "IdleC"};
  int counts[3] = {0, 0, 0};
  const int frames = 4000;
  Animator* a = hero->Animator()->runtime();
  for (int f = 0; f < frames; ++f) {
    h.Step();
    int set = 0;
    for (int i = 0; i < 3; ++i) {
      if (a->IsTriggerSet(names[i])) {
        ++counts[i];
        ++set;
        // Cleared by hand, or a trigger from an earlier frame would be counted again as a new
        // draw.
        a->ResetTrigger(names[i]);
      }
    }
    ASSERT_LE(set, 1);
  }
  // Over 4000 frames a tolerance of 0.03 is 120 draws: a weight of 0.2 expects 800 and passes
  // between about 680 and 920.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(counts[i] / float(frames), GetParam().expected[i], 0.03f) << names[i];
}

// Weights are used as they stand, not scaled to 1: in SumBelowOne they add up to 0.3, so about 70%
// of the frames pick no row. With all weights at zero no row is ever picked.
INSTANTIATE_TEST_SUITE_P(
    Weights, IdleDraws,
    ::testing::Values(DrawCase{"Normalised",
                               R"({"Trigger": "IdleA", "Chance": 0.2}, {"Trigger": "IdleB", "Chance": 0.3},
                                  {"Trigger": "IdleC", "Chance": 0.5})",
                               {0.2f, 0.3f, 0.5f}},
                      DrawCase{"SumBelowOne",
                               R"({"Trigger": "IdleA", "Chance": 0.1}, {"Trigger": "IdleB", "Chance": 0.2})",
                               {0.1f, 0.2f, 0}},
                      DrawCase{"AllZero",
                               R"({"Trigger": "IdleA", "Chance": 0}, {"Trigger": "IdleB", "Chance": 0})",
                               {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, WeightsAreSetByTriggerAndNormalisedKeepingProportions) {
  Load(HeroScene(R"({"Trigger": "IdleA", "Chance": 1}, {"Trigger": "IdleB", "Chance": 1},
                    {"Trigger": "IdleC", "Chance": 1})"));
  hero->SetTriggerChance("IdleC", 2);
  // The weights 1, 1 and 2 add up to 4 and become 0.25, 0.25 and 0.5.
  hero->RecalculateTriggersChance();
  EXPECT_FLOAT_EQ(hero->IdleAnimations[0].Chance, 0.25f);
  EXPECT_FLOAT_EQ(hero->IdleAnimations[2].Chance, 0.5f);
  for (const char* t : {"IdleA", "IdleB", "IdleC"}) hero->SetTriggerChance(t, 0);
  hero->RecalculateTriggersChance();  // no scale for a zero sum: the weights stay
  EXPECT_FLOAT_EQ(hero->IdleAnimations[1].Chance, 0);
  hero->SetTriggerChance("Hungry", 0.3f);
  EXPECT_TRUE(h.LogContains("has no idle animation with the trigger 'Hungry'"));
}

TEST_F(CharacterTest, TouchingTheTouchObjectCyclesTheIdleRowsStartingWithTheSecond) {
  // The chances are zero, so a fired trigger comes from the tap and not from a weighted draw. With
  // a single row the cycle comes back to that row each time.
  struct Case {
    const char* rows;
    Lines expected;
  } cases[] = {
      {R"({"Trigger": "IdleA", "Chance": 0}, {"Trigger": "IdleB", "Chance": 0}, {"Trigger": "IdleC", "Chance": 0})",
       {"IdleB", "IdleC", "IdleA", "IdleB"}},
      {R"({"Trigger": "IdleA", "Chance": 0})", {"IdleA", "IdleA", "IdleA"}},
  };
  for (const Case& c : cases) {
    Load(HeroScene(c.rows, "TriggerProbe"));
    h.Step();
    Animator* a = hero->Animator()->runtime();
    Lines fired;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      Play("frame 0 tap " + at("Hero"));
      FinishScript();
      for (const char* t : {"IdleA", "IdleB", "IdleC"}) {
        // The trigger is read only if the controller has a parameter of that name.
        if (a->HasParameter(t) && a->IsTriggerSet(t)) fired.push_back(t);
      }
    }
    EXPECT_EQ(fired, c.expected);
  }
}

TEST_F(CharacterTest, WatchingFollowsOnlyARealTargetAndStoppingRests) {
  Load(HeroScene(R"({"Trigger": "IdleA", "Chance": 1})"));
  h.Step();
  hero->WatchOn(nullptr, nullptr);
  EXPECT_FALSE(hero->WatchTarget);
  hero->WatchOn(&Find("Main Camera")->transform(), nullptr);
  // Put into Jump directly, so that finding Idle afterwards, without a frame in between, is the
  // work of StopWatching.
  hero->Animator()->Play("Jump");
  hero->StopWatching();
  EXPECT_FALSE(hero->WatchTarget);
  EXPECT_TRUE(In("Idle"));
}

TEST_F(CharacterTest, ChangeHairShowsOneHairAtATimeInArrayOrder) {
  LoadSceneText(R"({"objects": [
    {"name": "Head", "components": [{"type": "ChangeHair", "Hairs": ["Head/Curly", "Head/Straight", "Head/Bun"]}],
     "children": [{"name": "Curly"}, {"name": "Straight", "active": false}, {"name": "Bun", "active": false}]},
    {"name": "Bald", "components": [{"type": "ChangeHair"}]}]})");
  auto* hair = Find("Head")->GetComponent<ChangeHair>();
  Transform& head = Find("Head")->transform();
  // Joins the names of all active children, so two hairs shown at once would give a joined name
  // and fail the comparison.
  auto visible = [&] {
    std::string v;
    for (Transform* c : head.children()) v += c->gameObject().activeSelf() ? c->gameObject().name() : "";
    return v;
  };
  Lines seen;
  // Curly is visible at the start, so the first call shows Straight; the fourth call goes past the
  // wrap from Bun to Curly.
  for (int i = 0; i < 4; ++i) {
    hair->DoChangeHair();
    seen.push_back(visible());
  }
  EXPECT_EQ(seen, (Lines{"Straight", "Bun", "Curly", "Straight"}));
  // `lastCount` is 0 here while the visible hair, Straight, is entry 1, so it is not the index of
  // the hair on show.
  EXPECT_EQ(hair->lastCount, 0);
  Find("Bald")->GetComponent<ChangeHair>()->DoChangeHair();  // no hairs: nothing happens
}

}  // namespace
}  // namespace fh::test
