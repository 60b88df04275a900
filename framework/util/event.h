// Event<A...>: a multicast code event (OnMessage, OnAction, onEnable, ...).
//
// Handlers are called in the order they were added. Raising works on the set of handlers present
// when the raise starts: a handler added during a raise is called from the next raise on, and one
// removed during a raise is still called in that raise (owners that may die meanwhile guard their
// handler with a weak reference). An event with no handler does nothing when raised. An exception
// from a handler stops the raise and reaches the raiser. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Vantor {

template <class... A>
class Event {
 public:
  using Handler = std::function<void(A...)>;

  /// Adds a handler; returns an id for Remove (never 0).
  int Add(Handler handler) {
    handlers_.emplace_back(nextId_, std::make_shared<Handler>(std::move(handler)));
    return nextId_++;
  }
  /// Unknown or already removed ids are ignored.
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }

  void Raise(A... args) const {
    if (handlers_.empty()) return;
    const auto snapshot = handlers_;
    for (const auto& [id, h] : snapshot) (*h)(args...);
  }

 private:
  std::vector<std::pair<int, std::shared_ptr<Handler>>> handlers_;
  int nextId_ = 1;
};

}  // namespace Vantor
