/*
 * Checks when coroutines and delayed calls of a component run, and what ends them. Walker writes a
 * line at each stage, often with the frame number, while tests start its routines, advance the
 * engine by whole frames through Step and compare the lines. A frame lasts 0.1 s of game time, so
 * waits in seconds turn into frame counts. Routines end when their object is destroyed or
 * deactivated, but delayed calls go on while the object is inactive.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "tests/platform/core/probe.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

// A component whose routines write what they do, with the frame and game time.
class Walker : public Component {
  FH_COMPONENT(Walker, Component)
 public:
  std::vector<std::string> steps;
  bool flag = false;

  Routine Seconds() {
    steps.push_back("begin@" + std::to_string(Time::frameCount));
    co_await WaitForSeconds(0.5);
    steps.push_back("half@" + std::to_string(Time::frameCount));
    co_await NextFrame();
    steps.push_back("next@" + std::to_string(Time::frameCount));
    // The condition is tested again as frames pass, so a change to flag takes effect at the next
    // step.
    co_await Until([this] { return flag; });
    steps.push_back("flag@" + std::to_string(Time::frameCount));
  }
  Routine Inner() {
    steps.push_back("inner");
    co_await NextFrame();
    steps.push_back("inner done");
  }
  Routine Outer() {
    steps.push_back("outer");
    // Inner runs at once up to its own first wait, and the caller stays suspended until it has
    // finished.
    co_await Inner();
    steps.push_back("outer done@" + std::to_string(Time::frameCount));
  }
  Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine broke");
  }
  Routine Fixed() {
    co_await NextFixedStep();
    steps.push_back(Time::inFixedTimeStep ? "fixed" : "not fixed");
    co_await EndOfFrame();
    steps.push_back("end of frame");
  }
  void Tick() { steps.push_back("invoked@" + std::to_string(Time::frameCount)); }
};

FH_DEFINE_TYPE(Walker)
void Walker::Reflect(TypeBuilder<Walker>& t) {
  // Only names listed here can be used as text: Forever for StartRoutine, Tick for Invoke.
  t.routine("Forever", &Walker::Forever).op("Tick", &Walker::Tick);
}

using Lines = std::vector<std::string>;

class Routines : public ::testing::Test {
 protected:
  // Declared before w, so the harness exists before the object is created.
  Harness h{HarnessDef{.dt = 0.1f}};
  Walker* w = GameObject::Create("W")->AddComponent<Walker>();
};

TEST_F(Routines, WaitsResumeAtTheirPointsOfTheFrame) {
  w->StartRoutine(w->Seconds());
  EXPECT_EQ(w->steps, Lines{"begin@0"});  // runs at once up to its first wait
  h.Step(5);                              // 0.5 s of game time at frame 5
  EXPECT_EQ(w->steps, (Lines{"begin@0", "half@5"}));
  h.Step(1);
  EXPECT_EQ(w->steps.back(), "next@6");
  // Frames 7 to 9 pass with flag false, so no fourth line appears; set after frame 9, it is seen
  // in frame 10.
  h.Step(3);
  EXPECT_EQ(w->steps.size(), 3u);
  w->flag = true;
  h.Step(1);
  EXPECT_EQ(w->steps.back(), "flag@10");
}

TEST_F(Routines, TimeScaleZeroHoldsGameTimeWaits) {
  Time::timeScale = 0;
  w->StartRoutine(w->Seconds());
  // Twenty frames would be 2 s at normal speed, yet none of the 0.5 s wait is used up.
  h.Step(20);
  EXPECT_EQ(w->steps.size(), 1u);
  Time::timeScale = 1;
  h.Step(5);
  EXPECT_EQ(w->steps.size(), 2u);
}

TEST_F(Routines, AwaitedRoutineRunsInsideItsCaller) {
  w->StartRoutine(w->Outer());
  EXPECT_EQ(w->steps, (Lines{"outer", "inner"}));
  h.Step(2);
  EXPECT_EQ(w->steps, (Lines{"outer", "inner", "inner done", "outer done@2"}));
}

TEST_F(Routines, StopByHandleNameDeactivationAndDestruction) {
  struct Case {
    const char* what;
    std::function<void(Walker*, RoutineHandle&)> stop;
  } cases[] = {
      {"handle", [](Walker*, RoutineHandle& r) { r.Stop(); }},
      {"name", [](Walker* w, RoutineHandle&) { w->StopRoutine("Forever"); }},
      {"all", [](Walker* w, RoutineHandle&) { w->StopAllRoutines(); }},
      {"deactivate", [](Walker* w, RoutineHandle&) { w->gameObject().SetActive(false); }},
      {"destroy", [](Walker* w, RoutineHandle&) { DestroyImmediate(&w->gameObject()); }},
  };
  for (auto& c : cases) {
    Walker* x = GameObject::Create(c.what)->AddComponent<Walker>();
    // The name given here is what StopRoutine("Forever") looks for.
    RoutineHandle r = x->StartRoutine(x->Forever(), "Forever");
    h.Step(2);
    ASSERT_TRUE(r.running()) << c.what;
    // The destroy case leaves x dangling. The Ref then turns false, so x is read only while its
    // component lives.
    Ref<Walker> alive = x;
    c.stop(x, r);
    EXPECT_FALSE(r.running()) << c.what;
    const size_t ticks = alive ? x->steps.size() : 0;
    h.Step(3);
    if (alive) {
      EXPECT_EQ(x->steps.size(), ticks) << c.what;
    }
  }
}

TEST_F(Routines, StartedByNameAndRefusedOnInactiveObject) {
  // A string_view argument selects start by name instead of start by routine object.
  w->StartRoutine(std::string_view("Forever"));
  EXPECT_EQ(w->steps, Lines{"tick"});
  w->StartRoutine(std::string_view("Nope"));
  EXPECT_TRUE(h.LogContains("Coroutine 'Nope' couldn't be started"));
  w->gameObject().SetActive(false);
  EXPECT_FALSE(w->StartRoutine(w->Forever()).running());
  EXPECT_TRUE(h.LogContains("Coroutine couldn't be started because the game object 'W' is inactive!"));
}

TEST_F(Routines, ExceptionEndsTheRoutineWithALogLine) {
  RoutineHandle r = w->StartRoutine(w->Throws(), "Throws");
  h.Step(2);
  EXPECT_FALSE(r.running());
  EXPECT_TRUE(h.LogContains("routine broke"));
  EXPECT_EQ(h.Count(LogKind::Exception), 1);
}

TEST_F(Routines, FixedStepAndEndOfFrameWaits) {
  w->StartRoutine(w->Fixed());
  h.Step(1);
  EXPECT_EQ(w->steps, (Lines{"fixed", "end of frame"}));
}

TEST_F(Routines, DelayedCallsRunWhileInactiveRepeatAndEndWithTheComponent) {
  // With 0.1 s frames the delay has not passed at 0.2 s, so the call comes at 0.3 s, in frame 3.
  w->Invoke("Tick", 0.25f);
  EXPECT_TRUE(w->IsInvoking("Tick"));
  w->gameObject().SetActive(false);
  h.Step(3);
  EXPECT_EQ(w->steps, Lines{"invoked@3"});  // 0.3 s >= 0.25 s
  EXPECT_FALSE(w->IsInvoking("Tick"));

  w->steps.clear();
  w->InvokeRepeating("Tick", 0.1f, 0.2f);
  h.Step(5);
  // Counting from frame 3: first after 0.1 s in frame 4, then after 0.2 s more each time, in
  // frames 6 and 8.
  EXPECT_EQ(w->steps, (Lines{"invoked@4", "invoked@6", "invoked@8"}));
  w->CancelInvoke("Tick");
  h.Step(4);
  EXPECT_EQ(w->steps.size(), 3u);

  // Leaves a call pending when the component is destroyed, so the next steps show that it is
  // dropped.
  w->Invoke("Tick", 0.1f);
  DestroyImmediate(w);
  h.Step(3);  // nothing runs, nothing crashes
  w = nullptr;
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
}

TEST_F(Routines, DelayedCallOfAnUnknownOperationIsAnError) {
  w->Invoke("Missing", 0);
  h.Step(1);
  EXPECT_TRUE(h.LogContains("Trying to Invoke method: Walker.Missing couldn't be called."));
}

}  // namespace
}  // namespace fh::test
