// Routines: multi-frame behaviour written as C++20 coroutines.
//
//   fh::Routine Fade(float seconds) {
//     co_await fh::WaitForSeconds(seconds);   // game time: a time scale of 0 holds it
//     co_await fh::NextFrame();               // resumes in the next frame's routine phase
//     co_await fh::Until([&] { return done; });
//     co_await Other();                       // runs another routine and waits for its end
//   }
//   handle = StartRoutine(Fade(1.0f));        // on a Component: runs at once until the first wait
//
// A routine belongs to the component that started it: it stops (its frame is destroyed at the next
// safe point) when the component is destroyed or its object deactivated, or by StopRoutine. Waits
// resume at these points of the frame (see engine.h): NextFixedStep after each fixed step;
// NextFrame, WaitForSeconds, WaitForSecondsRealtime, Until, While and awaited routines after
// Update; EndOfFrame after drawing. An exception escaping a routine ends it with an exception line
// in the log; it never crosses the frame loop.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/ref.h"

namespace fh {

class Component;

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedStep, Condition, Routine };

/// The scheduler's record of one running routine.
struct RoutineState {
  std::coroutine_handle<> handle;
  Ref<Component> owner;
  bool hasOwner = false;
  std::string name;
  WaitKind wait = WaitKind::None;
  double until = 0;                       ///< Seconds/Realtime: resume once the clock reaches this
  long long frame = 0;                    ///< the frame (or fixed step) at which the wait began
  std::function<bool()> condition;        ///< Condition: resume once true
  std::shared_ptr<RoutineState> awaited;  ///< Routine: resume once it is done
  bool running = false;                   ///< inside resume()
  bool done = false;
  bool stopRequested = false;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  /// Awaiting a routine inside another starts it under the same owner and waits for its end.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<promise_type> awaiting);
  void await_resume() const noexcept {}

  /// Hands the coroutine to the scheduler (the Routine object is empty afterwards).
  std::coroutine_handle<promise_type> release() {
    auto h = h_;
    h_ = nullptr;
    return h;
  }
  bool valid() const { return bool(h_); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

/// A started routine; empty when the start was refused. Safe to keep after the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopRequested;
  }
  void Stop();
  std::shared_ptr<RoutineState> state() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
/// Records the wait on the awaiting routine's state; defined with the scheduler.
void BeginWait(RoutineState& s, WaitKind kind, double seconds, std::function<bool()> condition);
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    BeginWait(*h.promise().state, kind, seconds, std::move(condition));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (scaled; 0 or less still waits for the next frame).
inline detail::WaitAwaiter WaitForSeconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
/// Waits `seconds` of real time since start-up (unaffected by the time scale).
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {WaitKind::Realtime, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0, {}}; }
/// Resumes on the first routine phase at which `condition` is true (checked from the next frame).
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
  return {WaitKind::Condition, 0, std::move(condition)};
}
inline detail::WaitAwaiter While(std::function<bool()> condition) {
  return {WaitKind::Condition, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace fh
