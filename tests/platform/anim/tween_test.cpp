/*
 * Drives tweens and sequences by hand: a test creates a manager, builds tweens whose lambdas read
 * and write local variables, steps Update with chosen seconds, and compares values, write counts
 * and callback logs. The returned handles pause, resume or kill a tween, while targets let the
 * manager find tweens by the object they move. Sequences take fresh tweens as children and place
 * them on one timeline, which then advances, loops and ends as a unit. Expected numbers follow
 * from linear easing, except where the default ease is under test.
 */
#include "platform/anim/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fh {
namespace {

// A value that tweens move, with a count of writes so that "never written" can be checked.
struct Box {
  float x = 0;
  Vec3 scale{1, 1, 1};
  // Counts setter calls, because a write that stores the value already there would not show in x.
  int writes = 0;
  // Read through SetAlive; setting it to false stands for the tweened object being destroyed.
  bool alive = true;
};

// Builds the standard tween of these tests: linear, so values can be worked out by hand, and
// targeted by the box's address, so it can be found through that box. The lambdas hold a reference
// to b, which must therefore outlive every update or kill that runs the tween.
Tween MoveX(TweenManager& m, Box& b, float to, float duration) {
  return m.To<float>([&b] { return b.x; }, [&b](float v) { b.x = v, ++b.writes; }, to, duration)
      .SetEase(Ease::Linear)
      .SetAlive([&b] { return b.alive; })
      .SetTarget(TweenTarget::Pointer(&b));
}

TEST(Tween, MovesFromTheCurrentValueAndCompletesOnceAfterTheFinalWrite) {
  TweenManager m;
  Box b;
  b.x = 2;
  std::vector<std::string> log;
  Tween t = MoveX(m, b, 6, 1.0f)
                .OnUpdate([&] { log.push_back("update " + std::to_string(int(b.x))); })
                .OnComplete([&] { log.push_back("done " + std::to_string(int(b.x))); });
  // A quarter of the way from 2 to 6 is 2 + 4 * 0.25 = 3.
  m.Update(0.25f);
  EXPECT_FLOAT_EQ(b.x, 3);
  m.Update(0.5f);
  EXPECT_FLOAT_EQ(b.x, 5);
  m.Update(10.0f);  // a long frame lands exactly on the end
  EXPECT_EQ(b.x, 6);
  EXPECT_FALSE(t.IsActive());
  // The tween has already ended, so this step must add nothing to the log.
  m.Update(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"update 3", "update 5", "update 6", "done 6"}));
  EXPECT_EQ(m.ActiveCount(), 0);
}

// A tween given no ease follows the default one; vectors and colours ease per channel.
TEST(Tween, NoEaseMeansTheDefaultAndVectorsAndColoursInterpolate) {
  TweenManager m;
  Vec3 v{0, 0, 0};
  Color c = Color::Black();
  m.To<Vec3>([&] { return v; }, [&](const Vec3& x) { v = x; }, Vec3(4, 8, -4), 1.0f);
  // FromTo takes no getter, so the black stored in c plays no part; after 0.5 s of 2 s each
  // channel is a quarter of the way from clear to white.
  m.FromTo<Color>([&](const Color& x) { c = x; }, Color::Clear(), Color::White(), 2.0f).SetEase(Ease::Linear);
  m.Update(0.5f);
  const float eased = Evaluate(kDefaultEase, 0.5f);
  EXPECT_NE(eased, 0.5f) << "the default is not linear, or this would not tell them apart";
  EXPECT_FLOAT_EQ(v.x, 4 * eased);
  EXPECT_FLOAT_EQ(v.y, 8 * eased);
  EXPECT_FLOAT_EQ(v.z, -4 * eased);
  EXPECT_FLOAT_EQ(c.a, 0.25f);
  EXPECT_FLOAT_EQ(c.r, 0.25f);
}

TEST(Tween, DelayWaitsAndTheStartIsReadWhenItEnds) {
  TweenManager m;
  Box b;
  MoveX(m, b, 10, 1.0f).SetDelay(0.5f);
  m.Update(0.25f);
  EXPECT_EQ(b.writes, 0);
  b.x = 6;         // moved by someone else while the tween waits
  // The start read now is 6, giving 6 + (10 - 6) * 0.25 = 7; a start read at creation would have
  // been 0 and given 2.5.
  m.Update(0.5f);  // 0.25 s of delay left, 0.25 s played
  EXPECT_FLOAT_EQ(b.x, 7);
}

struct LoopCase {
  const char* name;
  // -1 repeats without end.
  int loops;
  LoopType type;
  std::vector<float> expected;  // x after each 0.25 s step of a 0..4 tween lasting 1 s
  bool completes;
};

class TweenLoops : public ::testing::TestWithParam<LoopCase> {};

// The step count comes from the expected list, whose ninth or thirteenth entry in the finite cases
// lies one step past the end and shows that the value then holds. At a pass boundary Restart
// already shows the next pass's start: after 1 s x is 0, not 4, and only the last pass rests on 4.
// Yoyo reads 4 there from either side. Quarter steps are exact in binary, so the floats can be
// compared with ==.
TEST_P(TweenLoops, FollowTheirPasses) {
  const LoopCase& c = GetParam();
  TweenManager m;
  Box b;
  int completed = 0;
  Tween t = MoveX(m, b, 4, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
  std::vector<float> seen;
  for (size_t i = 0; i < c.expected.size(); ++i) {
    m.Update(0.25f);
    seen.push_back(b.x);
  }
  EXPECT_EQ(seen, c.expected);
  EXPECT_EQ(completed, c.completes ? 1 : 0);
  EXPECT_EQ(t.IsActive(), !c.completes);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    ::testing::Values(LoopCase{"RestartTwice", 2, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4, 4}, true},
                      LoopCase{"YoyoTwice", 2, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0}, true},
                      LoopCase{
                          "YoyoThrice", 3, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 4}, true},
                      LoopCase{"YoyoForever", -1, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// SetRelative adds the given value to the start, so -4 means 10 - 4 = 6. From swaps the roles: the
// given 2 becomes the start and the current 10 the end, so halfway is 6.
TEST(Tween, RelativeAndFromOptions) {
  TweenManager m;
  Box a, b;
  a.x = 10, b.x = 10;
  MoveX(m, a, -4, 1.0f).SetRelative();  // 10 -> 6
  MoveX(m, b, 2, 1.0f).From();          // 2 -> 10
  m.Update(0.5f);
  EXPECT_FLOAT_EQ(a.x, 8);
  EXPECT_FLOAT_EQ(b.x, 6);
  m.Update(0.5f);
  EXPECT_EQ(a.x, 6);
  EXPECT_EQ(b.x, 10);
}

TEST(Tween, AnglesTurnTheShortWayUnlessAskedNotTo) {
  TweenManager m;
  float shortWay = 350, literal = 0;
  m.ToAngle([&] { return shortWay; }, [&](float v) { shortWay = v; }, 10, 1.0f).SetEase(Ease::Linear);
  // The last argument turns off the short way. 720 is two full turns from 0, and the short way
  // would not move at all.
  m.ToAngle([&] { return literal; }, [&](float v) { literal = v; }, 720, 1.0f, false).SetEase(Ease::Linear);
  m.Update(0.5f);
  EXPECT_FLOAT_EQ(shortWay, 360);
  EXPECT_FLOAT_EQ(literal, 360);
  m.Update(0.5f);
  // The written angle is not wrapped back into 0..360, so code reading it must accept values
  // outside that range.
  EXPECT_FLOAT_EQ(shortWay, 370);  // 10 degrees, reached by going forward 20
  EXPECT_FLOAT_EQ(literal, 720);
}

TEST(Tween, QuaternionsSlerp) {
  TweenManager m;
  Quat q = EulerToQuat({0, 0, 0});
  m.To<Quat>([&] { return q; }, [&](const Quat& v) { q = v; }, EulerToQuat({0, 0, 90}), 1.0f)
      .SetEase(Ease::Linear);
  m.Update(0.5f);
  EXPECT_NEAR(QuatToEuler(q).z, 45, 1e-3f);
}

TEST(Tween, KillStopsWhereItIsOrCompletesToTheEnd) {
  TweenManager m;
  Box stopped, completed;
  int stoppedDone = 0, completedDone = 0;
  Tween a = MoveX(m, stopped, 4, 1.0f).OnComplete([&] { ++stoppedDone; });
  Tween b = MoveX(m, completed, 4, 1.0f).OnComplete([&] { ++completedDone; });
  m.Update(0.25f);
  // A plain kill writes nothing more and skips OnComplete; passing true writes the end value and
  // runs OnComplete first.
  a.Kill();
  b.Kill(true);
  EXPECT_FLOAT_EQ(stopped.x, 1);
  EXPECT_EQ(completed.x, 4);
  EXPECT_EQ(stoppedDone, 0);
  EXPECT_EQ(completedDone, 1);
  m.Update(0.25f);
  b.Kill(true);  // a second kill through a stale handle is a no-op
  EXPECT_FLOAT_EQ(stopped.x, 1);
  EXPECT_EQ(completedDone, 1);
}

TEST(Tween, KillByTargetCompletesItsTweensOnlyAndReportsTweening) {
  TweenManager m;
  Box mine, other;
  MoveX(m, mine, 4, 1.0f);
  MoveX(m, mine, 4, 1.0f).SetDelay(5);  // not yet started: completing it reads the start first
  MoveX(m, other, 4, 1.0f);
  m.Update(0.5f);
  EXPECT_TRUE(m.IsTweening(TweenTarget::Pointer(&mine)));
  // The return value counts the tweens ended, here the running one and the delayed one.
  EXPECT_EQ(m.Kill(TweenTarget::Pointer(&mine), true), 2);
  EXPECT_EQ(mine.x, 4);
  EXPECT_FALSE(m.IsTweening(TweenTarget::Pointer(&mine)));
  EXPECT_TRUE(m.IsTweening(TweenTarget::Pointer(&other)));
  EXPECT_FALSE(m.IsTweening(TweenTarget::Id(42)));
}

TEST(Tween, ADeadTargetIsNeverWrittenAndGetsNoCallbacks) {
  TweenManager m;
  Box b, c;
  int callbacks = 0;
  MoveX(m, b, 4, 1.0f).OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
  MoveX(m, c, 4, 1.0f).SetDelay(1).OnComplete([&] { ++callbacks; });
  m.Update(0.5f);
  const int writes = b.writes;
  b.alive = false;
  c.alive = false;  // dies before its delay ends: not even its start is read
  m.Update(0.25f);
  // A dead target cannot be completed either, so nothing is written and the count is 0.
  EXPECT_EQ(m.Kill(TweenTarget::Pointer(&c), true), 0);
  m.Update(5.0f);
  EXPECT_EQ(b.writes, writes);
  EXPECT_EQ(c.writes, 0);
  // The one callback is b's OnUpdate from the first step, while b was still alive.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST(Tween, ZeroTimeFreezesAndPauseHolds) {
  TweenManager m;
  Box b;
  Tween t = MoveX(m, b, 4, 1.0f);
  m.Update(0.25f);
  for (int i = 0; i < 10; ++i) m.Update(0);
  EXPECT_FLOAT_EQ(b.x, 1);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(m.IsTweening(TweenTarget::Pointer(&b)));
  // With true, only tweens that are playing count; a paused one still exists but is left out.
  EXPECT_FALSE(m.IsTweening(TweenTarget::Pointer(&b), true));
  m.Update(0.5f);
  EXPECT_FLOAT_EQ(b.x, 1);
  t.Play();
  // Play resumes from 0.25 s, so x reaches 4 * 0.75 = 3; the 0.5 s spent paused is not caught up.
  m.Update(0.5f);
  EXPECT_FLOAT_EQ(b.x, 3);
}

TEST(Tween, UpdatesRunInCreationOrderAndTweensMadeDuringAnUpdateStartNextUpdate) {
  TweenManager m;
  std::vector<int> order;
  Box chained;
  float a = 0, b = 0;
  m.To<float>([&] { return b; }, [&](float v) { b = v, order.push_back(1); }, 1, 1.0f);
  m.To<float>([&] { return a; }, [&](float v) { a = v, order.push_back(2); }, 1, 0.5f).OnComplete([&] {
    MoveX(m, chained, 4, 1.0f);
  });
  // The second tween lasts 0.5 s, so it completes and creates the chained one inside this update.
  m.Update(0.5f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(chained.writes, 0);  // made in a callback: first moves on the next update
  m.Update(0.25f);
  // 0.25 s gives 1, so no time from the creating update carried over.
  EXPECT_FLOAT_EQ(chained.x, 1);
}

TEST(Tween, CallbacksMayKillAndCreateFreely) {
  TweenManager m;
  Box b;
  std::vector<Tween> made;
  // Declared before it is assigned because the callback captures it by reference and needs the
  // handle when it runs.
  Tween self;
  self = MoveX(m, b, 4, 1.0f).OnUpdate([&] {
    // Fifty additions during the manager's own pass check that its storage may grow while a
    // callback is running.
    for (int i = 0; i < 50; ++i) made.push_back(MoveX(m, b, 1, 1.0f));
    self.Kill();  // a tween killing itself from its own callback
  });
  m.Update(0.25f);
  EXPECT_FALSE(self.IsActive());
  // The new tweens did not run in this update, or their writes would show that they had been
  // stepped too early; only the original is gone.
  EXPECT_EQ(m.ActiveCount(), 50);
  m.KillAll();
  EXPECT_EQ(m.ActiveCount(), 0);
}

// [Sequences]

TEST(Sequence, PlaysChildrenInOrderWithJoinInsertIntervalAndCallbacks) {
  TweenManager m;
  Box a, b, c;
  std::vector<std::string> log;
  Sequence s = m.NewSequence()
                   .Append(MoveX(m, a, 4, 1.0f))  // a: 0..1
                   .Join(MoveX(m, b, 2, 0.5f))    // b: 0..0.5
                   .AppendInterval(0.5f)          // nothing: 1..1.5
                   .AppendCallback([&] { log.push_back("at 1.5"); })
                   .Insert(1.5f, MoveX(m, c, 8, 1.0f))  // c: 1.5..2.5
                   .InsertCallback(0.25f, [&] { log.push_back("at 0.25"); })
                   .OnComplete([&] { log.push_back("done"); });
  // The length is the latest end on the timeline: the inserted child starts at 1.5 and lasts 1 s.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  m.Update(0.25f);
  EXPECT_FLOAT_EQ(a.x, 1);
  EXPECT_FLOAT_EQ(b.x, 1);
  EXPECT_EQ(c.writes, 0);
  // One long step must still leave each child it passes exactly on its end value.
  m.Update(1.0f);  // 1.25: b ended at 0.5, a ended at 1, c not reached
  EXPECT_EQ(a.x, 4);
  EXPECT_EQ(b.x, 2);
  EXPECT_EQ(c.writes, 0);
  m.Update(0.5f);  // 1.75
  EXPECT_FLOAT_EQ(c.x, 2);
  m.Update(5.0f);
  EXPECT_EQ(c.x, 8);
  // The callback at 0.25 was added last but logs first: order follows time on the timeline, not
  // the order of the calls.
  EXPECT_EQ(log, (std::vector<std::string>{"at 0.25", "at 1.5", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, ChildrenReadTheirStartWhenReached) {
  // A squash and back: the second step starts from where the first one ended.
  TweenManager m;
  Vec3 scale{1, 1, 1};
  auto to = [&](Vec3 end, float d) {
    return m.To<Vec3>([&] { return scale; }, [&](const Vec3& v) { scale = v; }, end, d).SetEase(Ease::Linear);
  };
  m.NewSequence().Append(to({0.9f, 0.9f, 1}, 0.3f)).Append(to({1, 1, 1}, 0.2f));
  // 0.1 s into the second step is half of it, so 0.9 + 0.1 * 0.5 = 0.95. Had that step read its
  // start when created, it would run from 1 to 1 and show no movement.
  m.Update(0.4f);
  EXPECT_NEAR(scale.x, 0.95f, 1e-5f);
  m.Update(0.1f);
  EXPECT_EQ(scale, Vec3(1, 1, 1));
}

TEST(Sequence, LoopsRestartOrYoyoAndCallbacksFireOncePerPass) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
    SCOPED_TRACE(type == LoopType::Restart ? "restart" : "yoyo");
    TweenManager m;
    Box a;
    int mid = 0, done = 0;
    m.NewSequence()
        .Append(MoveX(m, a, 4, 1.0f))
        .InsertCallback(0.5f, [&] { ++mid; })
        .SetLoops(3, type)
        .OnComplete([&] { ++done; });
    m.Update(0.25f);
    EXPECT_FLOAT_EQ(a.x, 1);
    m.Update(1.0f);  // 1.25: a quarter into the second pass
    // The second yoyo pass runs backwards, so a quarter into it x is 4 - 1 = 3.
    EXPECT_FLOAT_EQ(a.x, type == LoopType::Restart ? 1 : 3);
    EXPECT_EQ(mid, 1);
    // This step crosses the callback at 1.5 and again at 2.5. It sits in the middle of the pass,
    // so both loop types reach it at the same times.
    m.Update(1.5f);  // 2.75: through the second pass's callback and into the third
    EXPECT_FLOAT_EQ(a.x, 3);
    EXPECT_EQ(mid, 3);
    EXPECT_EQ(done, 0);
    m.Update(1.0f);
    // Three passes is an odd number, so yoyo also finishes at the far end.
    EXPECT_EQ(a.x, 4);
    EXPECT_EQ(mid, 3);
    EXPECT_EQ(done, 1);
  }
}

TEST(Sequence, KillWithCompletionRunsTheRestOfTheTimeline) {
  TweenManager m;
  Box a, b;
  int calls = 0, done = 0;
  Sequence s = m.NewSequence()
                   .Append(MoveX(m, a, 4, 1.0f))
                   .AppendCallback([&] { ++calls; })
                   .Append(MoveX(m, b, 4, 1.0f))
                   .SetTarget(TweenTarget::Id(7))
                   .OnComplete([&] { ++done; });
  m.Update(0.5f);
  // Completion plays what is left in order: a finishes, the callback runs, b goes from start to
  // end, then OnComplete fires.
  s.Kill(true);
  EXPECT_EQ(a.x, 4);
  EXPECT_EQ(b.x, 4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(done, 1);

  // Killed without completion, by a child's target: stays where it is.
  Box c;
  Sequence t = m.NewSequence().Append(MoveX(m, c, 4, 1.0f)).OnComplete([&] { ++done; });
  m.Update(0.25f);
  EXPECT_TRUE(m.IsTweening(TweenTarget::Pointer(&c)));
  // A child's target finds the whole sequence, which counts as one.
  EXPECT_EQ(m.Kill(TweenTarget::Pointer(&c)), 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(c.x, 1);
  EXPECT_EQ(done, 1);
}

TEST(Sequence, ADeadChildTargetStopsTheSequenceSilently) {
  TweenManager m;
  Box a, b;
  int done = 0, calls = 0;
  m.NewSequence()
      .Append(MoveX(m, a, 4, 1.0f))
      .AppendCallback([&] { ++calls; })
      .Append(MoveX(m, b, 4, 1.0f))
      .OnComplete([&] { ++done; });
  m.Update(0.5f);
  b.alive = false;
  m.Update(1.0f);  // reaches b: never written, and nothing after it runs
  m.Update(5.0f);
  EXPECT_EQ(a.x, 4);
  EXPECT_EQ(b.writes, 0);
  // The callback at 1 s lies before b and still runs; the sequence then ends without OnComplete.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST(Sequence, RejectsChangesOnceStartedAndChildrenThatAreNotFresh) {
  TweenManager m;
  Box a, b;
  Tween started = MoveX(m, a, 4, 1.0f);
  m.Update(0.25f);
  Sequence s = m.NewSequence().Append(started);  // already playing on its own: refused
  EXPECT_EQ(s.Duration(), 0);
  // The sequence is still empty and has not been updated, so it accepts b at time 0.
  s.Append(MoveX(m, b, 4, 1.0f));
  m.Update(0.25f);
  s.AppendInterval(3);  // started: refused
  EXPECT_EQ(s.Duration(), 1);
  // 0.5 s in total gives 4 * 0.5 = 2, so it advanced once per update.
  EXPECT_FLOAT_EQ(a.x, 2);  // the refused tween still plays on its own
  EXPECT_FLOAT_EQ(b.x, 1);
}

}  // namespace
}  // namespace fh
