/*
 * Holds the process-wide tables that turn a C++ type or a name into a TypeInfo, and an enum name
 * into its values. Registry::Get calls Lookup, then Insert on a miss, and fills the new entry
 * through a TypeBuilder; Find and All can already see that entry while it is being filled.
 */
#include "platform/core/registry.h"

#include <map>

#include "platform/core/log.h"

namespace fh {

namespace {
struct RegistryState {
  // Owns the infos. Each sits in its own allocation, so the raw pointers in byName, TypeInfo::base
  // and Get's cache survive a rehash.
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::map<std::string, std::vector<std::pair<std::string, int>>, std::less<>> enums;
};
RegistryState& State() {
  static RegistryState s;
  return s;
}
}  // namespace

std::string_view ToString(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "none";
    case ArgKind::Int:
      return "int";
    case ArgKind::Long:
      return "long";
    case ArgKind::Float:
      return "float";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "object";
    case ArgKind::Component:
      return "component";
  }
  return "?";
}

ArgKind KindOf(const Arg& a) {
  // The case numbers follow the order of the alternatives in Arg, so a change there must be made
  // here too: a float is index 3.
  switch (a.index()) {
    case 0:
      return ArgKind::None;
    case 1:
      return ArgKind::Int;
    case 2:
      return ArgKind::Long;
    case 3:
      return ArgKind::Float;
    case 4:
      return ArgKind::Bool;
    case 5:
      return ArgKind::String;
    case 6:
      return ArgKind::Object;
    default:
      return ArgKind::Component;
  }
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (const auto& o : ops) {
    if (o.name == n) return &o;
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Compares addresses, which works because Get keeps one TypeInfo per C++ type. A type counts as
  // being itself.
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

TypeInfo* Registry::Lookup(std::type_index t) {
  auto& s = State();
  auto it = s.byType.find(t);
  return it == s.byType.end() ? nullptr : it->second.get();
}

TypeInfo& Registry::Insert(std::type_index t, std::string name) {
  auto& s = State();
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = t;
  TypeInfo& ref = *info;
  // Stored before Get runs Reflect, so a type that refers to itself there finds this entry instead
  // of registering again.
  s.byType.emplace(t, std::move(info));
  // Two classes under one name would make data ambiguous: the first keeps the name.
  if (!s.byName.emplace(name, &ref).second) {
    // The later type stays reachable through Lookup, but Find and All return only the first.
    Log::Errorf("type registry: two types are named '{}'; give one FH_COMPONENT_NAMED", name);
  }
  return ref;
}

const TypeInfo* Registry::Find(std::string_view name) {
  auto& s = State();
  auto it = s.byName.find(name);
  return it == s.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : State().byName) out.push_back(t);
  return out;
}

void Registry::AddEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
  // A second call with the same name replaces the earlier values.
  State().enums[std::move(name)] = std::move(values);
}

const std::vector<std::pair<std::string, int>>* Registry::FindEnum(std::string_view name) {
  auto& s = State();
  auto it = s.enums.find(name);
  return it == s.enums.end() ? nullptr : &it->second;
}

}  // namespace fh
