/*
 * Watches the parental gate from frame to frame and decides once per opening, on the first frame
 * it is seen, whether to answer it. Answers then follow one per reading pause until the gate is
 * gone. The completion handler reads the same answering_ flag to tell its own passes from those of
 * random taps.
 */
#include "app/monkey_gate.h"

#include "parents/math_unlocker.h"
#include "platform/core/log.h"

namespace fh::app {

namespace {
constexpr float kAnswerChance = 1.0f / 3.0f;
constexpr float kReadingSeconds = 0.8f;
}  // namespace

MonkeyGate::MonkeyGate(std::mt19937_64& random) : random_(random) {
  passHandler_ = Vantor::MathUnlocker::OnComplete().Add([this] {
    if (answering_) return;
    ++unaidedPasses_;
    Log::Errorf("Monkey: the parental gate passed on random taps");
  });
}

// The handler captures `this`, so it must not outlive the object.
MonkeyGate::~MonkeyGate() { Vantor::MathUnlocker::OnComplete().Remove(passHandler_); }

bool MonkeyGate::Feed(float dt) {
  using Vantor::MathUnlocker;
  const bool shown = MathUnlocker::IsShow();
  if (shown && !wasShown_) {
    answering_ = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < kAnswerChance;
    wait_ = kReadingSeconds;
  }
  wasShown_ = shown;
  if (!shown) answering_ = false;
  if (!answering_) return false;
  MathUnlocker* gate = MathUnlocker::Instance();
  // The reading pause stands still during a cooldown, while the monkey is still held off.
  if (!gate || MathUnlocker::CooldownLeft() > 0) return true;
  wait_ -= dt;
  if (wait_ > 0) return true;
  gate->Set(gate->_members[1]);
  gate->Ok();
  ++answers_;
  wait_ = kReadingSeconds;
  return true;
}

}  // namespace fh::app
