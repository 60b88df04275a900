/*
 * Keeps delayed calls in an unsorted list and, on each pass, picks the due ones, orders them and
 * runs them. Cancelling only marks an entry, and RunDue erases entries before and after its loop,
 * so a running call can cancel or schedule others without upsetting the pass.
 */
#include "platform/core/detail/delayed_calls.h"

#include <algorithm>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace fh::detail {

void DelayedCalls::add(Call call, float delay) {
  // A negative delay counts as zero; even then the call waits for a RunDue pass.
  call.due = Time::time + std::max(0.0f, delay);
  call.seq = nextSeq_++;
  calls_.push_back(std::move(call));
}

void DelayedCalls::Schedule(Component& c, std::string op, float delay, float repeat) {
  add({.owner = &c, .hasOwner = true, .op = std::move(op), .repeat = repeat}, delay);
}

void DelayedCalls::Later(std::function<void()> fn, float delay, Component* owner) {
  add({.owner = owner, .hasOwner = owner != nullptr, .fn = std::move(fn)}, delay);
}

bool DelayedCalls::mine(const Call& call, const Component& owner, std::string_view op) const {
  return call.hasOwner && call.owner.get() == &owner && (op.empty() || call.op == op);
}

void DelayedCalls::Cancel(const Component& owner, std::string_view op) {
  for (Call& call : calls_) {
    if (mine(call, owner, op)) call.cancelled = true;
  }
}

bool DelayedCalls::Has(const Component& owner, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& call) { return !call.cancelled && mine(call, owner, op); });
}

void DelayedCalls::run(const Call& call) {
  if (call.fn) {
    Engine::Guard("delayed call", call.fn);
    return;
  }
  Component* c = call.owner.get();
  if (!c) return;
  const OpInfo* op = c->GetTypeInfo().FindOp(call.op);
  if (!op || op->arg != ArgKind::None) {
    Log::Errorf("Trying to Invoke method: {}.{} couldn't be called.", c->GetTypeInfo().name, call.op);
    return;
  }
  Engine::Guard("Invoke", [&] { op->call(*c, Arg{}); });
}

void DelayedCalls::RunDue() {
  // A null owner alone does not make a call dead, because code may be scheduled without one;
  // hasOwner tells that apart from an owner that has been destroyed.
  const auto dead = [](const Call& call) { return call.cancelled || (call.hasOwner && !call.owner); };
  std::erase_if(calls_, dead);
  if (calls_.empty()) return;
  std::vector<std::pair<double, long long>> due;
  for (const Call& call : calls_) {
    // The small tolerance keeps rounding in the summed times from putting a call off to the next
    // pass.
    if (call.due <= Time::time + 1e-9) due.emplace_back(call.due, call.seq);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, seq] : due) {
    // Look the call up again: an earlier call of this pass may have cancelled it or added calls.
    auto it = std::find_if(calls_.begin(), calls_.end(), [seq](const Call& call) { return call.seq == seq; });
    if (it == calls_.end() || dead(*it)) continue;
    // Running the call may grow the list and invalidate the iterator, so a copy is run. The entry
    // is rescheduled or marked first, which lets a repeating call cancel itself.
    const Call call = *it;
    if (it->repeat > 0) {
      it->due += it->repeat;
      // Missed repeats are skipped, not caught up: due at 1.0 with a repeat of 0.5 and run at 3.0,
      // the next is 3.5, not 1.5.
      if (it->due <= Time::time) it->due = Time::time + it->repeat;
    } else {
      it->cancelled = true;
    }
    run(call);
  }
  std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

}  // namespace fh::detail
