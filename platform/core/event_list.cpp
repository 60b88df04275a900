/*
 * Resolves and runs event calls stored as names, and converts their arguments. Raising a list
 * looks up each target, component and operation at the moment of the call, so a call whose target
 * is gone drops out without stopping the rest. The ArgTraits converters turn an Arg into the type
 * a parameter needs; an empty optional from them means the mismatch is already logged and the
 * value must not be used.
 */
#include "platform/core/event_list.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fh {

void EventList::InvokeWith(const Arg& dynamicArg) const {
  // Copy: a call may change this list (a listener removing itself, a scene object re-binding).
  const std::vector<EventCall> calls = calls_;
  for (const EventCall& call : calls) {
    GameObject* go = call.target.get();
    if (!go) continue;
    if (call.component == kGameObjectCalls) {
      const Arg& a = call.dynamic ? dynamicArg : call.arg;
      // SetActive is the one operation here, so call.op is not consulted. An unset Arg converts to
      // false and deactivates the target; an Arg of the wrong kind is logged and leaves it as it
      // was.
      if (auto v = detail::ArgTraits<bool>::from(a, "SetActive")) go->SetActive(*v);
      continue;
    }
    const TypeInfo* type = Registry::Find(call.component);
    Component* c = type ? go->GetComponent(*type) : nullptr;
    if (!c) continue;
    const OpInfo* op = c->GetTypeInfo().FindOp(call.op);
    if (!op) continue;
    const Arg& arg = call.dynamic ? dynamicArg : call.arg;
    Engine::Guard("event call", [&] { op->call(*c, arg); });
  }
  // Copied after the calls above have run, so a listener that one of them adds still runs in this
  // raise. One added by another listener waits for the next raise, and one removed by an earlier
  // listener still runs this time.
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners) Engine::Guard("event listener", fn);
}

// Ids count up and are not reused after a removal, so a stale id cannot remove a later listener.
int EventList::AddListener(std::function<void()> fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void EventList::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// A missing operation is logged here, whereas InvokeWith passes over it silently.
bool CallOperation(Component& c, std::string_view name, const Arg& arg) {
  const OpInfo* op = c.GetTypeInfo().FindOp(name);
  if (!op) {
    Log::Errorf("{} on '{}' has no operation '{}'", c.GetTypeInfo().name, c.name(), name);
    return false;
  }
  Engine::Guard("operation", [&] { op->call(c, arg); });
  return true;
}

namespace detail {

void ReportArgMismatch(const std::string& op, ArgKind expected, const Arg& got) {
  Log::Errorf("operation '{}' takes {} but was given {}", op, ToString(expected), ToString(KindOf(got)));
}

std::optional<int> ArgTraits<int>::from(const Arg& a, const std::string& op) {
  if (auto* v = std::get_if<int>(&a)) return *v;
  if (auto* v = std::get_if<int64_t>(&a)) return int(*v);
  // An unset Arg counts as zero, not as a mismatch.
  if (std::holds_alternative<std::monostate>(a)) return 0;
  ReportArgMismatch(op, kind, a);
  return std::nullopt;
}

std::optional<int64_t> ArgTraits<int64_t>::from(const Arg& a, const std::string& op) {
  if (auto* v = std::get_if<int64_t>(&a)) return *v;
  if (auto* v = std::get_if<int>(&a)) return int64_t(*v);
  if (std::holds_alternative<std::monostate>(a)) return int64_t(0);
  ReportArgMismatch(op, kind, a);
  return std::nullopt;
}

std::optional<float> ArgTraits<float>::from(const Arg& a, const std::string& op) {
  if (auto* v = std::get_if<float>(&a)) return *v;
  // Whole numbers beyond 2^24 may round: 16777217 becomes 16777216.
  if (auto* v = std::get_if<int>(&a)) return float(*v);
  if (auto* v = std::get_if<int64_t>(&a)) return float(*v);
  if (std::holds_alternative<std::monostate>(a)) return 0.0f;
  ReportArgMismatch(op, kind, a);
  return std::nullopt;
}

std::optional<bool> ArgTraits<bool>::from(const Arg& a, const std::string& op) {
  if (auto* v = std::get_if<bool>(&a)) return *v;
  // Animation events carry numbers, not flags: 0 is false, anything else true.
  if (auto* v = std::get_if<int>(&a)) return *v != 0;
  if (std::holds_alternative<std::monostate>(a)) return false;
  ReportArgMismatch(op, kind, a);
  return std::nullopt;
}

std::optional<std::string> ArgTraits<std::string>::from(const Arg& a, const std::string& op) {
  if (auto* v = std::get_if<std::string>(&a)) return *v;
  if (std::holds_alternative<std::monostate>(a)) return std::string();
  ReportArgMismatch(op, kind, a);
  return std::nullopt;
}

std::optional<Ref<GameObject>> ArgTraits<Ref<GameObject>>::from(const Arg& a, const std::string& op) {
  if (auto* v = std::get_if<Ref<GameObject>>(&a)) return *v;
  // A component stands for the object it sits on; an absent one gives an empty reference, not a
  // mismatch.
  if (auto* v = std::get_if<Ref<Component>>(&a)) return Ref<GameObject>(*v ? &(*v)->gameObject() : nullptr);
  if (std::holds_alternative<std::monostate>(a)) return Ref<GameObject>();
  ReportArgMismatch(op, kind, a);
  return std::nullopt;
}

std::optional<GameObject*> ArgTraits<GameObject*>::from(const Arg& a, const std::string& op) {
  auto r = ArgTraits<Ref<GameObject>>::from(a, op);
  if (!r) return std::nullopt;
  // A null pointer inside the optional means the object is absent, while nullopt means the Arg had
  // the wrong kind, so callers check both.
  return r->get();
}

}  // namespace detail
}  // namespace fh
