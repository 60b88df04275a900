// Feeding, wishes and the idle weights, the bubble, the health bar and the prize chest, in the
// small folks scene.
#include <gtest/gtest.h>

#include <fstream>

#include "character/character.h"
#include "folks/folk_dying_coeff_debug.h"
#include "folks/folk_health_bar.h"
#include "menu/menu_controller.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_component.h"
#include "platform/core/resources.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/folks/folks_fixture.h"

namespace fh::test {
namespace {

using Feeding = FolksFixture;

std::string WishName(FolkEmotionController& e, FoodType type) {
  const Wish* w = e.GetCurrentWish(type);
  return w ? w->Name : std::string("none");
}
std::string SpriteName(GameObject* go) {
  const SpritePtr& s = go->GetComponent<SpriteRenderer>()->sprite;
  return s ? s->name : std::string("none");
}

TEST_F(Feeding, AZeroedFolkAtStartIsHungryAndSadWithFiniteWeightsAndAWishInTheBubble) {
  LoadFolks();
  // The feeder zeroed Pip before its first drain; a zero counts as Min: 0.3 / 0.05 = 6 each,
  // beside the blink's 0.5, scaled to sum 1.
  EXPECT_NEAR(Weight("ImHungry"), 6 / 12.5f, 1e-5f);
  EXPECT_NEAR(Weight("ImSad"), 6 / 12.5f, 1e-5f);
  EXPECT_NEAR(Weight("Blink"), 0.5f / 12.5f, 1e-5f);
  const std::string food = WishName(emotions(), FoodType::Health);
  EXPECT_TRUE(food == "Apple" || food == "Berry") << food;
  EXPECT_EQ(WishName(emotions(), FoodType::Mood), "Flower");
  h.StepSeconds(1);
  EXPECT_TRUE(
      Find("Cloud")->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
  EXPECT_TRUE(Find("Wish")->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_EQ(SpriteName(Find("Wish")), food == "Apple" ? "apple" : "berry");  // health 0 <= mood 0
}

TEST_F(Feeding, TheBubbleAsksForWhatTheFolkNeedsMostAndLimitsSilenceTheEmotions) {
  struct Case {
    const char* what;
    bool moodFoods;
    float health, mood;
    const char* bubble;  // sprite, or "hidden"
    bool hungry, sad;
  } cases[] = {
      {"hungrier than sad: the food", true, 0.3f, 0.5f, "food", true, true},
      {"sadder than hungry: the flower", true, 0.5f, 0.3f, "flower", true, true},
      {"only sad", true, 1.5f, 0.3f, "flower", false, true},
      {"content", true, 1.5f, 0.8f, "hidden", false, false},
      {"no mood foods: never sad", false, 1.5f, 0.05f, "hidden", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadFolks({.moodFoods = c.moodFoods});
    SetValues(pip(), c.health, c.mood);
    emotions().HideBubble();
    emotions().Check();
    h.StepSeconds(1);
    EXPECT_EQ(Weight("ImHungry") > 0, c.hungry);
    EXPECT_EQ(Weight("ImSad") > 0, c.sad);
    const bool shown = Find("Wish")->GetComponent<SpriteRenderer>()->enabled();
    EXPECT_EQ(Find("Cloud")->GetComponent<AnimatorComponent>()->GetBool("enabled"), shown);
    if (std::string(c.bubble) == "hidden") {
      EXPECT_FALSE(shown);
    } else if (std::string(c.bubble) == "food") {
      EXPECT_TRUE(shown);
      EXPECT_EQ(SpriteName(Find("Wish")),
                WishName(emotions(), FoodType::Health) == "Apple" ? "apple" : "berry");
    } else {
      EXPECT_TRUE(shown);
      EXPECT_EQ(SpriteName(Find("Wish")), c.bubble);
    }
  }
}

TEST_F(Feeding, TheWishedFoodIsThankedOnceAndTheNextCheckAsksAgain) {
  LoadFolks();
  const std::string wished = WishName(emotions(), FoodType::Health);
  const std::string other = wished == "Apple" ? "Berry" : "Apple";
  Character& folk = *Character::Instance();

  feeder().FeedByName(other);  // not wished: only the value rises
  EXPECT_FALSE(folk.DeferredReaction);
  EXPECT_EQ(WishName(emotions(), FoodType::Health), wished);
  EXPECT_NEAR(pip().Health, 0.25f, 1e-5f);

  feeder().FeedByName(wished);
  ASSERT_TRUE(folk.DeferredReaction);
  EXPECT_EQ(folk.DeferredReaction->Animation, wished == "Apple" ? "Happy" : "Wave");
  EXPECT_EQ(WishName(emotions(), FoodType::Health), "none");
  folk.DeferredReaction.reset();
  feeder().FeedByName(wished);  // again: nothing more than the value
  EXPECT_FALSE(folk.DeferredReaction);
  EXPECT_NEAR(pip().Health, 0.65f, 1e-5f);

  // The next check asks for a food again, and the bubble shows that one (the folk is no longer sad).
  pip().Mood = 1.5f;
  emotions().Check();
  const std::string next = WishName(emotions(), FoodType::Health);
  ASSERT_NE(next, "none");
  h.Step();
  EXPECT_EQ(SpriteName(Find("Wish")), next == "Apple" ? "apple" : "berry");
  EXPECT_TRUE(h.LogText().find("BAD FOOD NAME") == std::string::npos);
  feeder().FeedByName("Pebble");
  EXPECT_TRUE(h.LogContains("BAD FOOD NAME"));
  EXPECT_NEAR(pip().Health, 0.65f, 1e-5f);
}

TEST_F(Feeding, AFullFolkGetsTheChestInsteadOfTheReactionAndThePrizeLeadsToTheWheel) {
  LoadFolks();
  Vantor::MenuController::AchievedItems() = {"Star"};  // won earlier in the run
  LoadFolks();
  EXPECT_EQ(chest().currentPrize()->PrizeName, "Crown");
  EXPECT_EQ(SpriteName(&Find("Pip")->transform().Find("Badge")->gameObject()), "prize_star");
  EXPECT_EQ(SpriteName(&Find("Chest")->transform().Find("Prize")->gameObject()), "flower");

  const std::string wished = WishName(emotions(), FoodType::Health);
  SetValues(pip(), 1.75f, 1);
  feeder().FeedByName(wished);  // 1.95 >= Max - 0.1
  EXPECT_FALSE(Character::Instance()->DeferredReaction);
  h.StepSeconds(1);
  AnimatorComponent& anim = *Find("Chest")->GetComponent<AnimatorComponent>();
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Shown"));

  Play("frame 0 tap " + at("Chest"));
  FinishScript();
  EXPECT_TRUE(chest()._opened);
  EXPECT_FALSE(GameObject::Find("Bar"));       // the progress bar is hidden
  Play("frame 0 tap " + at(Vec3{-4, -3, 0}));  // anywhere, once open: a flash
  FinishScript();
  EXPECT_TRUE(anim.runtime()->IsTriggerSet("flash"));

  h.StepSeconds(1.6);  // the opening animation hands the prize over
  EXPECT_EQ(Vantor::MenuController::AchievedItems(), (std::vector<std::string>{"Star", "Crown"}));
  EXPECT_EQ(SpriteName(&Find("Pip")->transform().Find("Crown")->gameObject()), "flower");
  EXPECT_TRUE(Character::Instance()->AnimationIsCurrent({0, "Wave"}));
  EXPECT_FALSE(GameObject::Find("Chest"));  // put away
  h.StepSeconds(4.3);
  EXPECT_FALSE(GameObject::Find("Wheel"));
  h.StepSeconds(0.3);
  EXPECT_TRUE(GameObject::Find("Wheel"));

  // Every prize won: the next chest picks among all of them.
  LoadFolks();
  ASSERT_TRUE(chest().currentPrize());
  EXPECT_TRUE(chest().UnachievedPrizes.empty());
}

TEST_F(Feeding, TheBarEasesTowardTheValueAndBadNamesAreLoggedOnce) {
  LoadFolks();
  Image& bar = *Find("Bar")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.025f);  // Min / Max
  folks().AddHealth(&pip(), 1);
  h.Step();
  EXPECT_GT(bar.fillAmount, 0.025f);
  EXPECT_LT(bar.fillAmount, 0.1f);
  h.StepSeconds(10);
  EXPECT_NEAR(bar.fillAmount, 1.05f / 2, 0.01f);
  EXPECT_NEAR(bar.color.g, 0.525f, 0.02f);  // red to green along the gradient
  EXPECT_NEAR(bar.color.r, 0.475f, 0.02f);

  h.ClearLog();
  const float before = pip().Health;  // the records live on into the next scene
  LoadFolks({.feederFolk = "Nobody", .barFolk = "Nobody"});
  feeder().FeedByName("Apple");
  feeder().FeedByName("Berry");
  emotions().Check();
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(Find("Bar")->GetComponent<Image>()->fillAmount, 0.025f);
  EXPECT_EQ(h.Count(LogKind::Error), 2) << h.LogText();  // the feeder once, the bar once
  EXPECT_TRUE(h.LogContains("no folk named 'Nobody'"));
  EXPECT_FLOAT_EQ(pip().Health, before);  // untouched
}

constexpr const char* kDrainPanel = R"({"objects": [{"name": "Panel", "components": [{"type": "Text"},
  {"type": "FolkDyingCoeffDebug", "Text": "Panel", "Name": "Pip"}]}]})";

TEST_F(Feeding, TheDrainPanelRemovesItselfOutsideDevelopmentBuilds) {
  LoadFolks();
  LoadSceneText(kDrainPanel);  // the shipped settings: not a development build
  h.Step(2);
  EXPECT_FALSE(GameObject::Find("Panel"));
}

TEST_F(Feeding, TheDrainPanelShowsAndRaisesTheRateInADevelopmentBuild) {
  // Settings that say it is one, searched before the shipped ones.
  std::ofstream(h.dataDir() / "UserConfig.json") << R"({"CurrentConfigIndex": 0, "DevelopmentBuild": true})";
  Resources::ClearRoots();
  for (const auto& root : {h.dataDir(), SourceResources(), BuildResources()}) Resources::AddRoot(root);
  LoadFolks();
  LoadSceneText(kDrainPanel);
  h.Step(2);
  ASSERT_TRUE(GameObject::Find("Panel"));
  Text& text = *Find("Panel")->GetComponent<Text>();
  EXPECT_EQ(text.text, "1");
  GameObject::Find("Panel")->GetComponent<FolkDyingCoeffDebug>()->Up(0.5f);
  h.Step();
  EXPECT_EQ(text.text, "1.5");
  EXPECT_FLOAT_EQ(pip().MoodDropCoefficient, 1.0f);
}

}  // namespace
}  // namespace fh::test
