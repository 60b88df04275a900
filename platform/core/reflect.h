// Declaring a type's fields and operations (the .cpp side of the registry; see registry.h).
//
//   FH_DEFINE_TYPE(Dragger)
//   void Dragger::Reflect(fh::TypeBuilder<Dragger>& t) {
//     t.field("_zOffset", &Dragger::_zOffset)      // any type with FieldTraits (below)
//      .field("_actors", &Dragger::_actors)        // std::vector<Ref<DraggerActor>>
//      .op("SetWatch", &Dragger::SetWatch)         // void(), or one argument: int, int64_t,
//                                                  // float, bool, string, GameObject*, a component*
//      .routine("Work", &Dragger::Work);           // fh::Routine(): startable by name
//   }
//
// Field values in data: numbers, bools, strings; vectors as [x, y, z]; colours as [r, g, b, a] or
// "#RRGGBB[AA]"; rotations as Euler degrees [x, y, z]; enums by name or number; object references
// as a path from the scene root ("Canvas/Panel") or null; component references the same (the
// object's first component of the field's type); lists as arrays; records as objects; resources
// (templates, sprites, clips) by resource path; bound event lists as arrays of calls.
//
// Sections:
//   Reading context     FieldReader (where a value comes from, deferred references), CopyMap
//   Field traits        how each kind of field reads and copies: bool, numbers, strings, enums,
//                       object and component references, lists, records, shared values, events
//   Type builder        TypeBuilder<T>: field, op, routine
//   Registration        Registry::Get<T>, FH_DEFINE_TYPE, FH_ENUM_NAMES
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/core/json_text.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"

namespace fh {

using Json = nlohmann::json;

// -- Reading context ------------------------------------------------------------------------------

/// Where a value comes from, for messages, and the queue of references resolved after all objects
/// of a file exist.
class FieldReader {
 public:
  std::string file;
  std::string objectPath;
  std::string component;
  std::string field;

  /// Records a data error with its source: "<file>: object '<path>', <Component>.<field>: <message>".
  void Error(const std::string& message);
  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }

  /// Queues `assign` with the object at `path` (from the scene root, or from the template root in a
  /// template); an unresolved path is an error.
  void DeferObject(std::string path, std::function<void(GameObject*)> assign);

  /// Runs the queued assignments. `resolve` finds an object by path (nullptr if none).
  void ResolveDeferred(const std::function<GameObject*(const std::string&)>& resolve);

  std::string where() const;

 private:
  struct Pending {
    std::string path;
    std::string where;
    std::string file;
    std::function<void(GameObject*)> assign;
  };
  std::vector<Pending> pending_;
  std::vector<std::string> errors_;
};

/// Maps originals to copies while an object is copied, so that references inside the copied
/// hierarchy point inside the copy.
class CopyMap {
 public:
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* map(GameObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* map(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

// -- Field traits ---------------------------------------------------------------------------------

template <class T, class = void>
struct FieldTraits;  // read(json, T&, FieldReader&), copy(from, to, CopyMap&), name()

template <class E>
struct EnumNames;  // FH_ENUM_NAMES(E, {{"A", 0}, ...}) specializes it

template <class T>
concept Arithmetic = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::name;
};
template <class T>
concept Record = requires {
  T::StaticType();
}
&&!std::is_base_of_v<Component, T>;

template <>
struct FieldTraits<bool> {
  static std::string name() { return "bool"; }
  static void read(const Json& j, bool& v, FieldReader& r);
  static void copy(const bool& a, bool& b, CopyMap&) { b = a; }
};

template <Arithmetic T>
struct FieldTraits<T> {
  static std::string name() { return std::is_integral_v<T> ? "int" : "float"; }
  static void read(const Json& j, T& v, FieldReader& r) {
    if (!j.is_number()) return r.Error("expected a number, got " + j.dump());
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return r.Error("expected a whole number, got " + j.dump());
      v = j.get<T>();
    } else {
      std::optional<double> finite;
      if constexpr (sizeof(T) <= sizeof(float))
        finite = JsonText::FiniteFloat(j);
      else
        finite = JsonText::FiniteDouble(j);
      if (!finite) return r.Error("expected a finite number, got " + j.dump());
      v = static_cast<T>(*finite);
    }
  }
  static void copy(const T& a, T& b, CopyMap&) { b = a; }
};

template <>
struct FieldTraits<std::string> {
  static std::string name() { return "string"; }
  static void read(const Json& j, std::string& v, FieldReader& r);
  static void copy(const std::string& a, std::string& b, CopyMap&) { b = a; }
};

#define FH_SIMPLE_FIELD(Type, Name)                               \
  template <>                                                     \
  struct FieldTraits<Type> {                                      \
    static std::string name() { return Name; }                    \
    static void read(const Json& j, Type& v, FieldReader& r);     \
    static void copy(const Type& a, Type& b, CopyMap&) { b = a; } \
  };
FH_SIMPLE_FIELD(Vec2, "Vector2")
FH_SIMPLE_FIELD(Vec3, "Vector3")
FH_SIMPLE_FIELD(Vec4, "Vector4")
FH_SIMPLE_FIELD(Quat, "Rotation")
FH_SIMPLE_FIELD(Color, "Color")
FH_SIMPLE_FIELD(Rect, "Rect")
#undef FH_SIMPLE_FIELD

namespace detail {
/// Reads an enum value by name or number from a table; errors name the enum and the choices.
void ReadEnum(const Json& j, int& v, std::string_view enumName,
              const std::vector<std::pair<std::string, int>>& values, FieldReader& r);
}  // namespace detail

template <NamedEnum E>
struct FieldTraits<E> {
  static std::string name() { return std::string(EnumNames<E>::name); }
  static void read(const Json& j, E& v, FieldReader& r) {
    int i = int(v);
    detail::ReadEnum(j, i, EnumNames<E>::name, EnumNames<E>::values(), r);
    v = E(i);
  }
  static void copy(const E& a, E& b, CopyMap&) { b = a; }
};

template <>
struct FieldTraits<Ref<GameObject>> {
  static std::string name() { return "Ref<GameObject>"; }
  static void read(const Json& j, Ref<GameObject>& v, FieldReader& r);
  static void copy(const Ref<GameObject>& a, Ref<GameObject>& b, CopyMap& m) { b = m.map(a.get()); }
};

template <>
struct FieldTraits<Ref<Transform>> {
  static std::string name() { return "Ref<Transform>"; }
  static void read(const Json& j, Ref<Transform>& v, FieldReader& r);
  static void copy(const Ref<Transform>& a, Ref<Transform>& b, CopyMap& m) {
    GameObject* go = a ? m.map(&a->gameObject()) : nullptr;
    b = go ? &go->transform() : nullptr;
  }
};

template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
  static std::string name() { return "Ref<" + std::string(C::kTypeName) + ">"; }
  static void read(const Json& j, Ref<C>& v, FieldReader& r) {
    if (j.is_null()) return void(v = nullptr);
    if (!j.is_string()) return r.Error("expected an object path or null, got " + j.dump());
    Ref<C>* target = &v;
    const std::string where = r.where();
    r.DeferObject(j.get<std::string>(), [target, where, &r](GameObject* go) {
      C* c = go->GetComponent<C>();
      if (!c) r.Error(where + ": object '" + go->name() + "' has no " + std::string(C::kTypeName));
      *target = c;
    });
  }
  static void copy(const Ref<C>& a, Ref<C>& b, CopyMap& m) {
    b = a ? static_cast<C*>(m.map(static_cast<Component*>(a.get()))) : nullptr;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string name() { return "List<" + FieldTraits<T>::name() + ">"; }
  static void read(const Json& j, std::vector<T>& v, FieldReader& r) {
    if (!j.is_array()) return r.Error("expected a list, got " + j.dump());
    // Deferred references hold addresses into the vector: size it once, then fill.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::read(j[i], v[i], r);
  }
  static void copy(const std::vector<T>& a, std::vector<T>& b, CopyMap& m) {
    b.clear();
    b.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) FieldTraits<T>::copy(a[i], b[i], m);
  }
};

namespace detail {
void ReadRecord(const TypeInfo& type, const Json& j, void* record, FieldReader& r);
void CopyRecord(const TypeInfo& type, const void* from, void* to, CopyMap& m);
}  // namespace detail

template <Record T>
struct FieldTraits<T> {
  static std::string name() { return std::string(T::kTypeName); }
  static void read(const Json& j, T& v, FieldReader& r) { detail::ReadRecord(T::StaticType(), j, &v, r); }
  static void copy(const T& a, T& b, CopyMap& m) { detail::CopyRecord(T::StaticType(), &a, &b, m); }
};

/// Resources by path (templates, sprites, clips, text): shared, loaded once.
template <class T>
requires requires { ResourceLoader<T>::Load; }
struct FieldTraits<std::shared_ptr<T>> {
  static std::string name() { return "Resource<" + std::string(ResourceLoader<T>::kName) + ">"; }
  static void read(const Json& j, std::shared_ptr<T>& v, FieldReader& r) {
    if (j.is_null()) return void(v = nullptr);
    if (!j.is_string()) return r.Error("expected a resource path or null, got " + j.dump());
    // A broken file was named when it first failed to load; every further field naming it is
    // left empty quietly rather than said again.
    const bool saidBefore = Resources::HasFailed<T>(j.get<std::string>());
    v = Resources::Load<T>(j.get<std::string>());
    if (!v && !saidBefore)
      r.Error("no " + std::string(ResourceLoader<T>::kName) + " resource '" + j.get<std::string>() + "'");
  }
  static void copy(const std::shared_ptr<T>& a, std::shared_ptr<T>& b, CopyMap&) { b = a; }
};

template <>
struct FieldTraits<EventList> {
  static std::string name() { return "EventList"; }
  static void read(const Json& j, EventList& v, FieldReader& r);
  static void copy(const EventList& a, EventList& b, CopyMap& m);
};

template <class A>
struct FieldTraits<EventList1<A>> {
  static std::string name() { return "EventList<" + std::string(ToString(detail::ArgTraits<A>::kind)) + ">"; }
  static void read(const Json& j, EventList1<A>& v, FieldReader& r) {
    FieldTraits<EventList>::read(j, v.persistent(), r);
  }
  static void copy(const EventList1<A>& a, EventList1<A>& b, CopyMap& m) {
    FieldTraits<EventList>::copy(a.persistent(), b.persistent(), m);
  }
};

// -- Type builder -----------------------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Sets up the type's identity and inherits its base's fields and operations.
  // A hook counts as overridden unless `&T::Hook` names Component's own empty one. An override
  // the builder cannot see (private) counts as overridden too.
  static uint8_t OwnFrameHooks() {
    using Hook = void (Component::*)();
    uint8_t bits = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; })
      bits |= kFixedUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; }) bits |= kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; })
      bits |= kLateUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnGUI), Hook>; }) bits |= kOnGuiHook;
    return bits;
  }

  void begin() {
    info_.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
      info_.isComponent = true;
      using B = typename T::Super;
      if constexpr (!std::is_same_v<B, Component>) {
        const TypeInfo& base = B::StaticType();
        info_.base = &base;
        info_.fields = base.fields;
        info_.ops = base.ops;
      } else {
        // Every component can be switched on and off from data ("set_enabled", true).
        OpInfo o;
        o.name = "set_enabled";
        o.arg = ArgKind::Bool;
        o.call = [](Component& c, const Arg& a) {
          if (auto v = detail::ArgTraits<bool>::from(a, "set_enabled")) c.setEnabled(*v);
        };
        info_.ops.push_back(std::move(o));
      }
      info_.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
      info_.frameHooks = OwnFrameHooks();
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info_.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
      }
    }
  }

  template <class M, class C>
  TypeBuilder& field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<M>::name();
    f.read = [member](void* obj, const Json& j, FieldReader& r) {
      FieldTraits<M>::read(j, cast<C>(obj)->*member, r);
    };
    f.copy = [member](const void* from, void* to, CopyMap& m) {
      FieldTraits<M>::copy(cast<C>(const_cast<void*>(from))->*member, cast<C>(to)->*member, m);
    };
    replaceOrAdd(info_.fields, std::move(f));
    return *this;
  }

  template <class R, class C>
  TypeBuilder& op(std::string name, R (C::*fn)()) {
    OpInfo o;
    o.name = std::move(name);
    o.call = [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); };
    replaceOrAdd(info_.ops, std::move(o));
    return *this;
  }

  template <class R, class C, class A>
  TypeBuilder& op(std::string name, R (C::*fn)(A)) {
    using P = std::remove_cvref_t<A>;
    OpInfo o;
    o.name = std::move(name);
    o.arg = detail::ArgTraits<P>::kind;
    o.argType = detail::ArgTraits<P>::typeName();
    o.call = [fn, opName = o.name](Component& c, const Arg& a) {
      auto v = detail::ArgTraits<P>::from(a, opName);
      if (v) (static_cast<C&>(c).*fn)(std::move(*v));
    };
    replaceOrAdd(info_.ops, std::move(o));
    return *this;
  }

  /// A routine operation: calling it (by name, from an event list or a delayed call) starts it.
  template <class C>
  TypeBuilder& routine(std::string name, Routine (C::*fn)()) {
    OpInfo o;
    o.name = name;
    o.isRoutine = true;
    o.call = [fn, name](Component& c, const Arg&) { c.StartRoutine((static_cast<C&>(c).*fn)(), name); };
    replaceOrAdd(info_.ops, std::move(o));
    return *this;
  }

 private:
  template <class C>
  static C* cast(void* obj) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<C*>(static_cast<Component*>(obj));
    } else {
      return static_cast<C*>(obj);
    }
  }
  template <class V>
  static void replaceOrAdd(std::vector<V>& list, V v) {
    for (auto& e : list) {
      if (e.name == v.name) {
        e = std::move(v);
        return;
      }
    }
    list.push_back(std::move(v));
  }
  TypeInfo& info_;
};

// -- Registration -----------------------------------------------------------------------------------

template <class T>
const TypeInfo& Registry::Get() {
  static const TypeInfo* cached = nullptr;
  if (cached) return *cached;
  if (TypeInfo* found = Lookup(typeid(T))) return *(cached = found);
  TypeInfo& info = Insert(typeid(T), std::string(T::kTypeName));
  TypeBuilder<T> builder(info);
  builder.begin();
  T::Reflect(builder);
  return *(cached = &info);
}

}  // namespace fh

/// Defines `T::StaticType()`; put it in the type's .cpp, before Reflect.
#define FH_DEFINE_TYPE(T) \
  const ::fh::TypeInfo& T::StaticType() { return ::fh::Registry::Get<T>(); }

/// Names an enum's values for data files; at global scope, after the enum.
#define FH_ENUM_NAMES(E, ...)                                                \
  template <>                                                                \
  struct fh::EnumNames<E> {                                                  \
    static constexpr std::string_view name = #E;                             \
    static const std::vector<std::pair<std::string, int>>& values() {        \
      static const std::vector<std::pair<std::string, int>> v = __VA_ARGS__; \
      return v;                                                              \
    }                                                                        \
  };
