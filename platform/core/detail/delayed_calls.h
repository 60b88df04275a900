// The engine's queue of delayed calls: Component::Invoke and InvokeRepeating of registered
// operations by name, and Engine::InvokeLater of code. Times are game seconds (Time::time).
//
// Due calls run in order of due time, then of scheduling; a call scheduled while the queue runs
// waits for the next frame. A call whose owner was destroyed is dropped; a cancelled one never
// runs. An operation that is unknown or takes an argument logs "Trying to Invoke method: T.op
// couldn't be called." when it comes due.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace fh {
class Component;
}

namespace fh::detail {

class DelayedCalls {
 public:
  /// Calls the no-argument operation `op` of `c` after `delay` s, then every `repeat` s if positive.
  void Schedule(Component& c, std::string op, float delay, float repeat);
  /// Calls `fn` after `delay` s; with an owner, only while the owner lives.
  void Later(std::function<void()> fn, float delay, Component* owner);
  /// Cancels the owner's calls of `op` (all of its calls when `op` is empty).
  void Cancel(const Component& owner, std::string_view op);
  bool Has(const Component& owner, std::string_view op) const;
  /// Runs the calls that are due now (the engine's delayed-call phase).
  void RunDue();

 private:
  struct Call {
    Ref<Component> owner;
    bool hasOwner = false;
    std::string op;
    std::function<void()> fn;
    double due = 0;
    float repeat = -1;
    long long seq = 0;
    bool cancelled = false;
  };
  void add(Call call, float delay);
  bool mine(const Call& call, const Component& owner, std::string_view op) const;
  void run(const Call& call);

  std::vector<Call> calls_;
  long long nextSeq_ = 0;
};

}  // namespace fh::detail
