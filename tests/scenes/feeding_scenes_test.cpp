// The two shipped feeding scenes on the folk care: the wish in the bubble is what the child is
// asked for, feeding it is thanked, the bars fill and drain again over a day of wall-clock time,
// and the burrow's folk refuses the apple the meadow's folk eats.
#include <gtest/gtest.h>

#include <chrono>

#include "app/register_all_types.h"
#include "character/character.h"
#include "folks/folk_emotion_controller.h"
#include "folks/folk_feeder.h"
#include "folks/folks_life_support_system.h"
#include "photo/snapshot_script.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/clock.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

using namespace std::chrono_literals;

class FeedingScene : public PlayFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    RegisterAllTypes();
    Clock::SetSource(clock);
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
    LoadScene(std::string("Scenes/") + GetParam());
    h.StepSeconds(0.5);
  }
  void TearDown() override { Clock::SetSource(nullptr); }

  FolkEmotionController& emotions() { return *Find("Emotions")->GetComponent<FolkEmotionController>(); }
  Char& folk() {
    return *FolksLifeSupportSystem::Instance()->GetChar(Find("Folk")->GetComponent<FolkFeeder>()->FolkName);
  }
  std::string BubblePicture() {
    const SpritePtr& s =
        Find("Bubble")->transform().Find("Wish")->gameObject().GetComponent<SpriteRenderer>()->sprite;
    return s ? s->name : "none";
  }
  float Bar(const char* which) {
    return Find("Care")
        ->transform()
        .Find(std::string("Bars/") + which + "/Fill")
        ->gameObject()
        .GetComponent<Image>()
        ->fillAmount;
  }
  bool FolkIn(const char* state) {
    return Find("Folk")->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  void DragToMouth(const std::string& food) {
    Play("frame 0 drag 0 " + at(food.c_str()) + " " + at(Find("MouthTarget")->transform().position()) +
         " 30");
    FinishScript();
  }

  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 12, 24, 9));
};

TEST_P(FeedingScene, TheWishedFoodIsAskedForThankedAndTheBarsDrainAgainOverADay) {
  // A fresh visit: hungry and sad, both bars near empty, the bubble showing the wished food.
  EXPECT_NEAR(Bar("Health"), 0.025f, 0.01f);
  EXPECT_NEAR(Bar("Mood"), 0.025f, 0.01f);
  const Wish* wish = emotions().GetCurrentWish(FoodType::Health);
  ASSERT_TRUE(wish);
  const std::string wished = wish->Name;
  EXPECT_EQ(BubblePicture(), wish->WishSprite->name);

  DragToMouth(wished);
  ASSERT_TRUE(h.StepUntil([&] { return FolkIn("Eat"); }, 200));
  EXPECT_NEAR(folk().Health, 0.55f, 1e-4f);
  // The thanks (a wave) comes once the folk rests after eating.
  EXPECT_TRUE(h.StepUntil([&] { return FolkIn("Wave"); }, 400));
  h.StepSeconds(6);
  EXPECT_NEAR(Bar("Health"), 0.55f / 2, 0.02f);
  // A new wish is asked for at the next check: still hungry, so a health food again.
  ASSERT_TRUE(emotions().GetCurrentWish(FoodType::Health));

  // A day away: the bar drains back to the minimum.
  clock->Advance(24h);
  h.StepSeconds(8);
  EXPECT_NEAR(Bar("Health"), 0.025f, 0.01f);
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
}

TEST_P(FeedingScene, ThePhotoBoothHushesTheFolkWhileItIsOpen) {
  Vantor::SnapshotScript& booth = *Find("PhotoGame")->GetComponent<Vantor::SnapshotScript>();
  auto weight = [](const char* trigger) {
    for (const auto& row : Character::Instance()->IdleAnimations) {
      if (row.Trigger == trigger) return row.Chance;
    }
    return -1.0f;
  };
  ASSERT_GT(weight("ImHungry"), 0);
  booth.OnInit.Invoke();
  h.StepSeconds(1);
  EXPECT_EQ(weight("ImHungry"), 0);
  EXPECT_EQ(weight("ImSad"), 0);
  EXPECT_FALSE(Find("Bubble")->GetComponent<AnimatorComponent>()->GetBool("enabled"));
  emotions().Check();  // suspended while the booth is open
  EXPECT_EQ(weight("ImHungry"), 0);
  booth.OnExit.Invoke();
  h.StepSeconds(1);
  EXPECT_GT(weight("ImHungry"), 0);
  EXPECT_TRUE(Find("Bubble")->GetComponent<AnimatorComponent>()->GetBool("enabled"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, FeedingScene, ::testing::Values("Meadow", "Burrow"));

class Burrow : public FeedingScene {};

TEST_P(Burrow, TheBurrowFolkRefusesTheAppleAndTakesHoney) {
  const float health = folk().Health;
  DragToMouth("Apple");
  EXPECT_TRUE(FolkIn("Sad"));
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(folk().Health, health);
  DragToMouth("Honey");
  ASSERT_TRUE(h.StepUntil([&] { return FolkIn("Eat"); }, 200));
  EXPECT_NEAR(folk().Mood, 0.65f, 1e-4f);
  EXPECT_TRUE(Find("SfxSlurp")->GetComponent<AudioSourceComponent>()->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Scenes, Burrow, ::testing::Values("Burrow"));

}  // namespace
}  // namespace fh::test
