// Bound event lists: ordered calls set in scene data, plus listeners added by code.
//
// A call names a target object, a component type on it, a registered operation and an optional
// fixed argument: {"target": "Folk", "component": "FolkFeeder", "op": "FeedByName", "arg": "apple"}.
// Invoke runs the calls in order, then the code listeners in the order they were added. A call
// whose target object or component is gone is skipped. The typed variant EventList1<A> passes its
// invocation argument to calls marked "dynamic": true (others keep their fixed argument).
// Lists are created empty by code; raising an empty list does nothing. The pseudo-component
// "GameObject" reaches the target object itself: {"component": "GameObject", "op": "SetActive",
// "arg": false}. Every component type also has "set_enabled" (bool).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace fh {

/// The component name of calls on the target object itself.
inline constexpr std::string_view kGameObjectCalls = "GameObject";

struct EventCall {
  Ref<GameObject> target;
  std::string component;  ///< registered type name, matched against the target's components
  std::string op;
  Arg arg;
  bool dynamic = false;  ///< EventList1: pass the invocation argument instead of `arg`
};

class EventList {
 public:
  void Invoke() const { InvokeWith(Arg{}); }
  /// Runs every call; dynamic calls get `dynamicArg`.
  void InvokeWith(const Arg& dynamicArg) const;

  void AddCall(EventCall call) { calls_.push_back(std::move(call)); }
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  const std::vector<EventCall>& calls() const { return calls_; }
  std::vector<EventCall>& calls() { return calls_; }
  bool empty() const { return calls_.empty() && listeners_.empty(); }

 private:
  std::vector<EventCall> calls_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

namespace detail {

/// How a C++ parameter type travels in an Arg.
template <class P, class = void>
struct ArgTraits;

#define FH_ARG_TRAITS(Type, Kind, Alt)                                    \
  template <>                                                             \
  struct ArgTraits<Type> {                                                \
    static constexpr ArgKind kind = ArgKind::Kind;                        \
    static std::string typeName() { return ""; }                          \
    static std::optional<Type> from(const Arg& a, const std::string& op); \
  };
FH_ARG_TRAITS(int, Int, 0)
FH_ARG_TRAITS(int64_t, Long, 0)
FH_ARG_TRAITS(float, Float, 0)
FH_ARG_TRAITS(bool, Bool, 0)
FH_ARG_TRAITS(std::string, String, 0)
FH_ARG_TRAITS(Ref<GameObject>, Object, 0)
#undef FH_ARG_TRAITS

template <>
struct ArgTraits<std::string_view> : ArgTraits<std::string> {};
template <>
struct ArgTraits<GameObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static std::string typeName() { return ""; }
  static std::optional<GameObject*> from(const Arg& a, const std::string& op);
};

void ReportArgMismatch(const std::string& op, ArgKind expected, const Arg& got);

template <class C>
struct ArgTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr ArgKind kind = ArgKind::Component;
  static std::string typeName() { return std::string(C::kTypeName); }
  static std::optional<C*> from(const Arg& a, const std::string& op) {
    if (auto* r = std::get_if<Ref<Component>>(&a)) return dynamic_cast<C*>(r->get());
    ReportArgMismatch(op, kind, a);
    return std::nullopt;
  }
};

}  // namespace detail

/// A bound event list whose invocation passes one argument of type A.
template <class A>
class EventList1 {
 public:
  void Invoke(A value) const {
    if constexpr (std::is_base_of_v<Component, std::remove_pointer_t<A>>) {
      persistent_.InvokeWith(Arg(Ref<Component>(value)));
    } else {
      persistent_.InvokeWith(Arg(value));
    }
    for (const auto& [id, fn] : listeners_) fn(value);
  }
  int AddListener(std::function<void(A)> fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  EventList& persistent() { return persistent_; }
  const EventList& persistent() const { return persistent_; }

 private:
  EventList persistent_;
  std::vector<std::pair<int, std::function<void(A)>>> listeners_;
  int nextId_ = 1;
};

/// Calls a registered operation by name on a component; logs and returns false when it has none
/// or the argument does not fit.
bool CallOperation(Component& c, std::string_view op, const Arg& arg = {});

}  // namespace fh
