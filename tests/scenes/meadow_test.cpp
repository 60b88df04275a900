// The shipped meadow scene played with scripted touches, and the pupils that follow the watch target.
#include <gtest/gtest.h>

#include "app/register_all_types.h"
#include "character/character.h"
#include "folks/folk_emotion_controller.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "scenes/pupil_watcher.h"
#include "tests/scenes/play_fixture.h"

namespace fh::test {
namespace {

class Meadow : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    RegisterAllTypes();
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
    LoadScene("Scenes/Meadow");
    h.StepSeconds(0.5);  // the foods have popped up
  }

  // A part of the folk, inactive ones too ("Body/EyeR/PupilRest").
  static GameObject& Part(const char* path) {
    Transform* t = Find("Folk")->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  bool FolkIn(const char* state) {
    return Find("Folk")->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  bool Playing(const char* sound) { return Find(sound)->GetComponent<AudioSourceComponent>()->IsPlaying(); }
  Vec3 Mouth() { return Find("MouthTarget")->transform().position(); }
  void DragToMouth(const char* food) { Play("frame 0 drag 0 " + at(food) + " " + at(Mouth()) + " 30"); }
  // Steps until the folk is in `state`, at most `seconds`.
  bool UntilFolkIn(const char* state, double seconds = 3) {
    return h.StepUntil([&] { return FolkIn(state); }, int(seconds / h.dt()));
  }
  void ExpectQuiet() {
    EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
    EXPECT_EQ(h.Count(LogKind::Warning), 0) << h.LogText();
  }
};

TEST_F(Meadow, ALikedFoodIsEatenWhileTheEyesFollowItThenComesBackToItsPlace) {
  GameObject* apple = Find("Apple");
  const Vec3 home = apple->transform().position();
  const Vec3 pupilRest = Part("Body/EyeR/Pupil").transform().localPosition();
  DragToMouth("Apple");
  h.Step(20);  // mid-drag, the apple to the lower left of the eyes
  EXPECT_EQ(Character::Instance()->WatchTarget.get(), &apple->transform());
  const Transform& pupil = Part("Body/EyeR/Pupil").transform();
  EXPECT_TRUE(pupil.gameObject().GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(Part("Body/EyeR/PupilRest").activeSelf());
  EXPECT_LT(pupil.localPosition().x, pupilRest.x);

  FinishScript();
  EXPECT_TRUE(FolkIn("Ready"));
  ASSERT_TRUE(UntilFolkIn("Eat"));
  EXPECT_FALSE(apple->activeSelf());
  EXPECT_FALSE(Character::Instance()->WatchTarget);
  h.StepSeconds(0.3);
  EXPECT_TRUE(Playing("SfxMunch"));  // the chewing clip's event
  EXPECT_TRUE(UntilFolkIn("Happy"));

  h.StepUntil([&] { return apple->activeSelf(); }, int(5 / h.dt()));
  EXPECT_TRUE(apple->activeSelf());
  EXPECT_LT(glm::distance(apple->transform().position(), home), 1e-4f);
  EXPECT_TRUE(Part("Body/EyeR/PupilRest").activeSelf());
  ExpectQuiet();
}

TEST_F(Meadow, TheAcornIsRefusedAndFliesBackAsDoesAFoodDroppedOnTheGrass) {
  GameObject* acorn = Find("Acorn");
  const Vec3 home = acorn->transform().position();
  DragToMouth("Acorn");
  FinishScript();
  EXPECT_TRUE(FolkIn("Sad"));
  EXPECT_TRUE(Playing("SfxWrong"));
  h.StepSeconds(0.7);  // home again, and still sad after the flight back
  EXPECT_TRUE(acorn->activeSelf());
  EXPECT_LT(glm::distance(acorn->transform().position(), home), 1e-4f);
  EXPECT_TRUE(FolkIn("Sad"));
  EXPECT_TRUE(Part("Body/MouthSad").activeSelf());
  EXPECT_TRUE(UntilFolkIn("Rest"));

  GameObject* berry = Find("Berry");
  const Vec3 berryHome = berry->transform().position();
  Play("frame 0 drag 0 " + at("Berry") + " " + at(Vec3{3, 1.5f, 0}) + " 20");
  FinishScript();
  EXPECT_TRUE(Playing("SfxWhoosh"));
  h.StepSeconds(0.7);
  EXPECT_TRUE(berry->activeSelf());
  EXPECT_LT(glm::distance(berry->transform().position(), berryHome), 1e-4f);
  EXPECT_TRUE(FolkIn("Rest"));
  ExpectQuiet();
}

TEST_F(Meadow, TapsPlayTheToysAndTheFolksMoves) {
  struct Case {
    const char* toy;
    std::vector<const char*> states;
    const char* sound;
  } cases[] = {{"Bush", {"Rustle"}, "SfxTap"},
               {"Flower", {"Sway"}, "SfxSparkle"},
               {"Bird", {"Hop", "Turn"}, "SfxChime"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toy);
    Play("frame 0 tap " + at(Find(c.toy)->transform().position() + Vec3{0, 0.5f, 0}));
    FinishScript();
    AnimatorComponent& anim = *Find(c.toy)->GetComponent<AnimatorComponent>();
    bool moving = false;
    for (const char* s : c.states) moving = moving || anim.GetCurrentAnimatorStateInfo(0).IsName(s);
    EXPECT_TRUE(moving);
    EXPECT_TRUE(Playing(c.sound));
  }
  // Tapping the folk cycles its idle moves (the first tap plays the second row, the wave).
  Play("frame 0 tap " + at(Find("Folk")->transform().position() + Vec3{0.5f, 0.4f, 0}));
  FinishScript();
  EXPECT_TRUE(FolkIn("Wave"));
  ExpectQuiet();
}

// A food sets its bar sparkling for 3 s (the apple the health bar, the berry the mood bar), over
// the bar's place under the top-left corner; a touch on a bar's icon makes the folk wave and show
// its wish of that kind in the bubble.
TEST_F(Meadow, AFoodSetsItsBarSparklingAndABarsIconShowsTheWish) {
  auto emitting = [&](const char* bar) {
    auto* p = Find("BarSparkles")->transform().Find(bar)->gameObject().GetComponent<ParticleSystem>();
    return p->emissionEnabled && p->isPlaying();
  };
  EXPECT_FALSE(emitting("Health"));
  DragToMouth("Apple");
  ASSERT_TRUE(h.StepUntil([&] { return emitting("Health"); }, 240));
  EXPECT_FALSE(emitting("Mood"));
  // Over the health bar of the screen-space canvas.
  const Vec3 sparkle =
      Camera::main()->WorldToScreenPoint(Find("BarSparkles")->transform().Find("Health")->position());
  auto bar = PlaceOnScreen(*Find("Care/Bars/Health"));
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->Contains({sparkle.x, sparkle.y})) << sparkle.x << " " << sparkle.y;
  h.StepSeconds(3.1);
  EXPECT_FALSE(emitting("Health"));
  DragToMouth("Berry");
  ASSERT_TRUE(h.StepUntil([&] { return emitting("Mood"); }, 240));

  // The heart: the folk waves and the bubble shows the food it wishes for.
  auto& emotions = *Find("Emotions")->GetComponent<FolkEmotionController>();
  h.StepSeconds(3.5);
  const Wish* wish = emotions.GetCurrentWish(FoodType::Health);
  ASSERT_NE(wish, nullptr);
  auto icon = PlaceOnScreen(*Find("Care/Bars/Health/Icon"));
  ASSERT_TRUE(icon);
  const Vec2 c = (icon->Corners()[0] + icon->Corners()[2]) * 0.5f;
  Play(fmt::format("frame 0 tap {:.1f} {:.1f}", c.x, c.y));
  FinishScript();
  EXPECT_TRUE(UntilFolkIn("Wave", 1));
  EXPECT_EQ(Find("Bubble/Wish")->GetComponent<SpriteRenderer>()->sprite, wish->WishSprite);
  EXPECT_TRUE(Find("Bubble/Wish")->GetComponent<SpriteRenderer>()->enabled());
  ExpectQuiet();
}

TEST_F(Meadow, TheFolkIsDrawnStandingOnTheGrass) {
  h.Step();
  TexturePtr frame = Renderer::Current().backend()->ReadPixels();
  ASSERT_TRUE(frame);
  auto pixel = [&](Vec3 world) {
    const Vec3 s = Camera::main()->WorldToScreenPoint(world);
    const int x = int(s.x), y = frame->Height() - 1 - int(s.y);
    return frame->Pixels()[size_t(y * frame->Width() + x)];
  };
  const Vec3 feet = Find("Folk")->transform().position();
  // Fur beside the belly: warm brown; grass beside the folk: green.
  const Color32 fur = pixel(feet + Vec3{-0.75f, 1.0f, 0});
  EXPECT_GT(fur.r, 170);
  EXPECT_GT(fur.r, fur.g + 30);
  EXPECT_GT(fur.g, fur.b + 30);
  const Color32 grass = pixel(feet + Vec3{-1.9f, 0.2f, 0});
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  ExpectQuiet();
}

// A pupil in an eye that sits away from the world origin, scaled, with a character that watches.
class Watching : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    LoadSceneText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Hero", "components": [{"type": "Character"}]},
      {"name": "Target", "position": [0, 0, 0]},
      {"name": "Eye", "position": [10, 2, 0], "scale": [2, 2, 1], "children": [
        {"name": "Still", "active": false},
        {"name": "Pupil", "position": [0.5, 0.25, 0], "components": [
          {"type": "SpriteRenderer"},
          {"type": "watching", "MaxDistance": 0.2,
           "_enable": [{"target": "Eye/Still", "component": "GameObject", "op": "SetActive", "arg": false}],
           "_disable": [{"target": "Eye/Still", "component": "GameObject", "op": "SetActive", "arg": true}]}]}]}]})");
    h.Step();
  }
  Transform& pupil() { return Find("Pupil")->transform(); }
  GameObject& Still() { return Find("Eye")->transform().Find("Still")->gameObject(); }
  void WatchAt(Vec3 world) {
    Find("Target")->transform().setPosition(world);
    Character::Instance()->WatchTarget = &Find("Target")->transform();
  }
};

TEST_F(Watching, LeansTowardTheTargetInItsParentsSpaceAndNeverUpAtATargetBelow) {
  const Vec3 rest = pupil().localPosition();
  // Each frame eases toward rest and then toward the aim by k = 6 x dt, which settles at
  // aim-offset / (2 - k) from rest.
  const float settle = 1 / (2 - 6 * h.dt());
  struct Case {
    Vec3 target;  // world
    Vec3 lean;    // the aim's local offset from rest
  } cases[] = {
      {{30, 2.5f, 0}, {0.2f, 0, 0}},    // far right, level with the pupil
      {{-30, 2.5f, 0}, {-0.2f, 0, 0}},  // left in the world and in the eye
      {{9, 2.5f, 0}, {-0.2f, 0, 0}},    // right of the eye's local rest x, yet left of the pupil
      {{11, 40, 0}, {0, 0.1f, 0}},      // straight above: half the lean
      {{11, -40, 0}, {0, -0.1f, 0}},    // straight below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
    WatchAt(c.target);
    h.StepSeconds(3);
    EXPECT_NEAR(pupil().localPosition().x, rest.x + c.lean.x * settle, 1e-3f);
    EXPECT_NEAR(pupil().localPosition().y, rest.y + c.lean.y * settle, 1e-3f);
    EXPECT_TRUE(Find("Pupil")->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(Still().activeSelf());
  }
  // Below and to the side: the pupil leans sideways and down, never up.
  WatchAt({30, -0.5f, 0});
  for (int i = 0; i < 120; ++i) {
    h.Step();
    ASSERT_LE(pupil().localPosition().y, rest.y + 1e-5f);
  }
}

TEST_F(Watching, WithoutATargetItHidesAndDriftsBackToRestAndOnTheRestPointItStaysThere) {
  const Vec3 rest = pupil().localPosition();
  EXPECT_FALSE(Find("Pupil")->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(Still().activeSelf());

  WatchAt({30, 2.5f, 0});
  h.StepSeconds(2);
  Character::Instance()->WatchTarget = nullptr;
  h.Step();
  EXPECT_FALSE(Find("Pupil")->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(Still().activeSelf());
  h.StepSeconds(2);
  EXPECT_NEAR(glm::distance(pupil().localPosition(), rest), 0, 1e-3f);

  // The target exactly on the rest point (in the eye's space): no direction, no movement, no NaN.
  WatchAt(Find("Eye")->transform().TransformPoint(rest));
  h.StepSeconds(1);
  EXPECT_NEAR(glm::distance(pupil().localPosition(), rest), 0, 1e-5f);
}

}  // namespace
}  // namespace fh::test
