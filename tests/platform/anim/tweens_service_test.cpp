/*
 * Drives the tween service through a stepped harness and reads back what it wrote to transforms,
 * sprites and audio sources. Each test builds a harness with frames of 0.1 s, creates objects,
 * starts tweens through the static Tweens calls and advances time with Step, so progress can be
 * worked out from the number of steps. Single helpers come first, then killing, destroyed targets,
 * sequences and the time scale. The harness has to exist before the objects and tweens, and no
 * tween moves until it is stepped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/tweens.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

// A tenth has no exact binary form, so ten steps need not add up to exactly one second. Values
// read after stepping are compared within this margin.
constexpr float kEps = 1e-3f;

// Checks the axes one by one with EXPECT, so a wrong x does not hide a wrong y or z.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

// A harness whose frames are a tenth of a second, so that times are easy to read.
HarnessDef Tenths() { return {.dt = 0.1f}; }

TEST(TweensService, MovesAnObjectOverGameTimeAndCompletesOnce) {
  Harness h(Tenths());
  GameObject* go = GameObject::Create("Ball");
  int completed = 0;
  Tweens::Move(go->transform(), {4, 2, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_TRUE(Tweens::IsTweening(*go));
  // Five steps are 0.5 s of a 1 s linear move, which is half of the way from the origin to (4, 2,
  // 0).
  h.Step(5);
  ExpectNear(go->transform().position(), {2, 1, 0});
  h.Step(5);
  ExpectNear(go->transform().position(), {4, 2, 0});
  // Steps past the end, to show that the callback does not run a second time.
  h.Step(3);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tweens::IsTweening(go->transform()));
}

// The helpers leave the ease alone: a MoveX with none follows the default.
TEST(TweensService, HelpersKeepTheDefaultEase) {
  Harness h(Tenths());
  GameObject* go = GameObject::Create();
  // Going from 0 to 1 makes x equal to the eased fraction itself, so at 0.5 s it can be compared
  // directly with the curve.
  Tweens::MoveX(go->transform(), 1, 1.0f);
  h.Step(5);
  EXPECT_NEAR(go->transform().position().x, Evaluate(kDefaultEase, 0.5f), kEps);
}

// Each helper, at its midpoint (linear ease) and at its end.
TEST(TweensService, HelpersTweenWhatTheyName) {
  Harness h(Tenths());
  struct Case {
    const char* name;
    // Returns the tween it started, so that the loop below can set the ease for every case in one
    // place.
    std::function<Tween(GameObject&)> start;
    // Flattens the property into floats so that one loop can compare any kind. The loops run over
    // the length of this result, so half and end must hold at least as many values.
    std::function<std::vector<float>(GameObject&)> read;
    std::vector<float> half, end;
  } cases[] = {
      {"MoveX keeps y and z",
       [](GameObject& g) { return Tweens::MoveX(g.transform(), 3, 1); },
       [](GameObject& g) {
         // World position: the child starts at (2, 5, 7), so x passes 2.5 on its way to 3 while y
         // and z must hold.
         auto p = g.transform().position();
         return std::vector<float>{p.x, p.y, p.z};
       },
       {2.5f, 5, 7},
       {3, 5, 7}},
      {"LocalMove under a parent",
       [](GameObject& g) {
         return Tweens::LocalMove(g.transform(), {2, 0, 0}, 1);
       },
       [](GameObject& g) {
         // Local position runs from (1, 3, 4) to (2, 0, 0), with (1.5, 1.5, 2) halfway. The
         // parent's offset must not enter into it.
         auto p = g.transform().localPosition();
         return std::vector<float>{p.x, p.y, p.z};
       },
       {1.5f, 1.5f, 2},
       {2, 0, 0}},
      {"Scale",
       [](GameObject& g) { return Tweens::Scale(g.transform(), 3, 1); },
       [](GameObject& g) {
         auto s = g.transform().localScale();
         return std::vector<float>{s.x, s.y, s.z};
       },
       {2, 2, 2},
       {3, 3, 3}},
      {"Rotate the short way from 350 to 10 degrees",
       [](GameObject& g) {
         // The start angle has to be in place before the tween begins. From 350 to 10 the short
         // way is 20 degrees forward, so the midpoint is 360, that is 0; the long way would pass
         // 180.
         g.transform().setEulerAngles({0, 0, 350});
         return Tweens::Rotate(g.transform(), {0, 0, 10}, 1);
       },
       [](GameObject& g) {
         float z = g.transform().eulerAngles().z;
         // Near the wrap, rounding may give 359.9999 or 0.0001. Angles above 180 become negative,
         // so both read as close to 0.
         return std::vector<float>{z > 180 ? z - 360 : z};
       },
       {0},
       {10}},
      {"Rotate beyond 360 turns the literal angle",
       [](GameObject& g) {
         // The full 540 degrees are travelled: 270 at half time, and 540 - 360 = 180 at the end.
         return Tweens::Rotate(g.transform(), {0, 0, 540}, 1, RotateMode::Beyond360);
       },
       [](GameObject& g) { return std::vector<float>{g.transform().eulerAngles().z}; },
       {270},
       {180}},
      {"Sprite colour",
       [](GameObject& g) {
         return Tweens::Color(*g.AddComponent<SpriteRenderer>(), Color{0, 0, 1, 0}, 1);
       },
       [](GameObject& g) {
         auto c = g.GetComponent<SpriteRenderer>()->color;
         return std::vector<float>{c.r, c.b, c.a};
       },
       {0.5f, 1, 0.5f},
       {0, 1, 0}},
      {"Sprite fade leaves the colour",
       [](GameObject& g) {
         auto* r = g.AddComponent<SpriteRenderer>();
         // A colour other than white shows that fading changes alpha and leaves red at 1.
         r->color = Color{1, 0, 0, 1};
         return Tweens::Fade(*r, 0, 1);
       },
       [](GameObject& g) {
         auto c = g.GetComponent<SpriteRenderer>()->color;
         return std::vector<float>{c.r, c.a};
       },
       {1, 0.5f},
       {1, 0}},
      {"Sound volume",
       [](GameObject& g) { return Tweens::Volume(*g.AddComponent<AudioSourceComponent>(), 0, 1); },
       [](GameObject& g) { return std::vector<float>{g.GetComponent<AudioSourceComponent>()->Volume()}; },
       {0.5f},
       {0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a new parent and child, so nothing written by an earlier case carries over.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().setPosition({1, 2, 3});
    GameObject* g = GameObject::Create("Thing");
    g->transform().SetParent(&parent->transform(), false);
    g->transform().setLocalPosition({1, 3, 4});  // world (2, 5, 7)
    c.start(*g).SetEase(Ease::Linear);
    h.Step(5);
    auto half = c.read(*g);
    for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.half[i], kEps) << i;
    h.Step(5);
    auto end = c.read(*g);
    for (size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], c.end[i], kEps) << i;
  }
}

TEST(TweensService, KillWithCompletionPutsEveryTweenOfTheObjectAtItsEnd) {
  Harness h(Tenths());
  GameObject* go = GameObject::Create();
  auto* sprite = go->AddComponent<SpriteRenderer>();
  GameObject* other = GameObject::Create();
  std::vector<std::string> done;
  Tweens::Move(go->transform(), {5, 0, 0}, 1).OnComplete([&] { done.push_back("move"); });
  Tweens::Fade(*sprite, 0, 1).OnComplete([&] { done.push_back("fade"); });
  Tweens::Move(other->transform(), {5, 0, 0}, 1).OnComplete([&] { done.push_back("other"); });
  h.Step(2);
  // The move targets the transform and the fade targets the sprite, yet both count as tweens of
  // the one object, hence 2.
  EXPECT_EQ(Tweens::Kill(*go, /*complete=*/true), 2);
  // No step lies between Kill and this check, so the callbacks ran inside Kill, in the order the
  // tweens were started.
  EXPECT_EQ(done, (std::vector<std::string>{"move", "fade"}));
  ExpectNear(go->transform().position(), {5, 0, 0});
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  EXPECT_FALSE(Tweens::IsTweening(*go));
  EXPECT_TRUE(Tweens::IsTweening(*other));

  // Without completion: stays where it is, no callback.
  const float x = other->transform().position().x;
  // Kill without the flag also reports how many tweens it ended; x was read just before, two steps
  // into the move.
  EXPECT_EQ(Tweens::Kill(other->transform()), 1);
  h.Step(3);
  EXPECT_FLOAT_EQ(other->transform().position().x, x);
  EXPECT_EQ(done.size(), 2u);
}

TEST(TweensService, ATweenOnADestroyedObjectNeverWritesNorCompletes) {
  Harness h(Tenths());
  GameObject* go = GameObject::Create();
  auto* source = go->AddComponent<AudioSourceComponent>();
  int writes = 0, completed = 0;
  // The getter and setter touch nothing of the component. It is passed as the owner, and its
  // destruction is what must stop the writes.
  Tweens::To<float>(
      *source, [] { return 0.0f; }, [&](const float&) { ++writes; }, 1, 1)
      .OnComplete([&] { ++completed; });
  Tweens::Move(go->transform(), {1, 1, 1}, 1).OnComplete([&] { ++completed; });
  Tweens::Volume(*source, 0, 1).OnComplete([&] { ++completed; });
  h.Step(2);
  EXPECT_EQ(writes, 2);
  Destroy(go);
  h.Step();  // destroyed at the end of this frame; this frame's writes still happen
  const int before = writes;
  // Twenty steps are 2 s, longer than the 1 s tweens needed, so a tween still alive would have
  // written or completed by now.
  h.Step(20);
  EXPECT_EQ(writes, before);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::Get().manager().ActiveCount(), 0);
}

TEST(TweensService, SequenceOfMovesPlaysInOrderAndCompletesOnce) {
  Harness h(Tenths());
  GameObject* go = GameObject::Create();
  Transform& t = go->transform();
  int completed = 0;
  // Append puts a tween after what is there, and Join starts one together with the last appended.
  // The first move fills 0 to 0.5 s; the second move and the scale share 0.5 to 1 s.
  Tweens::NewSequence()
      .Append(Tweens::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::Move(t, {1, 2, 0}, 0.5f).SetEase(Ease::Linear))
      .Join(Tweens::Scale(t, 2, 0.5f).SetEase(Ease::Linear))
      .OnComplete([&] { ++completed; });
  EXPECT_TRUE(Tweens::IsTweening(*go));
  h.Step(5);
  ExpectNear(t.position(), {1, 0, 0});
  // The joined scale has not begun while the first move plays.
  ExpectNear(t.localScale(), {1, 1, 1});
  h.Step(3);  // 0.3 s into the second move and the joined scale
  // 0.3 s of 0.5 s is 0.6 of the way: y is 2 x 0.6 = 1.2, and the scale below is 1 + 0.6 = 1.6. x
  // stays at 1 because the second move starts where the first ended.
  ExpectNear(t.position(), {1, 1.2f, 0});
  ExpectNear(t.localScale(), {1.6f, 1.6f, 1.6f});
  h.Step(10);
  ExpectNear(t.position(), {1, 2, 0});
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tweens::IsTweening(*go));
}

TEST(TweensService, TimeScaleZeroFreezesTweens) {
  Harness h(Tenths());
  GameObject* go = GameObject::Create();
  Tweens::MoveX(go->transform(), 1, 1).SetEase(Ease::Linear);
  h.Step(3);
  Time::timeScale = 0;
  h.Step(20);
  EXPECT_NEAR(go->transform().position().x, 0.3f, kEps);
  Time::timeScale = 0.5f;
  // Two steps at half speed add 0.1 s of game time, taking x from 0.3 to 0.4.
  h.Step(2);
  EXPECT_NEAR(go->transform().position().x, 0.4f, kEps);
  // The scale is static, so it is put back here. EXPECT checks do not return early, so a failed
  // one still reaches this line.
  Time::timeScale = 1;
}

}  // namespace
}  // namespace fh::test
