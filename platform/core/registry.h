// The type registry: every component type and plain record the scene data can name.
//
// A type declares its name, its fields (with the exact names the scene data uses, `_zOffset`) and
// its bindable operations (no argument or one: `SetWatch`, `FeedByName(string)`), once, in a static
// `Reflect(TypeBuilder<T>&)` function (see reflect.h). Scene files, templates, bound event lists,
// delayed calls by name, routines started by name and animation events all resolve through here,
// so a misspelt name is an error with file, object path and field, never a silent no-op.
//
// A component class opts in with FH_COMPONENT(Type, Base) on its first line:
//
//   class Dragger : public fh::Component {
//     FH_COMPONENT(Dragger, fh::Component)
//    public:
//     float _zOffset = -10;
//     void SetWatch();
//   };
//
//   // dragger.cpp
//   #include "platform/core/reflect.h"
//   FH_DEFINE_TYPE(Dragger)
//   void Dragger::Reflect(fh::TypeBuilder<Dragger>& t) {
//     t.field("_zOffset", &Dragger::_zOffset);
//     t.op("SetWatch", &Dragger::SetWatch);
//   }
//
// Types are registered on first use (`T::StaticType()`, AddComponent<T>) and by each subsystem's
// registration function, which the app and the scene checker call so that names resolve.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>  // Required for: the field readers' argument type
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/ref.h"

namespace fh {

class Component;
class GameObject;
class Routine;
class FieldReader;
class CopyMap;
template <class T>
class TypeBuilder;

/// The argument of a bound call: none, or one value of these kinds.
using Arg =
    std::variant<std::monostate, int, int64_t, float, bool, std::string, Ref<GameObject>, Ref<Component>>;

enum class ArgKind { None, Int, Long, Float, Bool, String, Object, Component };
std::string_view ToString(ArgKind kind);
ArgKind KindOf(const Arg& a);

struct FieldInfo {
  std::string name;
  std::string typeName;  ///< for messages: "float", "List<Ref<GameObject>>", "DragType"
  /// Reads the value into the object (`obj` is a Component* for components, the record otherwise).
  std::function<void(void* obj, const nlohmann::json& value, FieldReader& reader)> read;
  /// Copies the value between two objects of the type, remapping references inside the copy.
  std::function<void(const void* from, void* to, CopyMap& map)> copy;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  /// For component arguments: the registered name of the expected type ("" for any component).
  std::string argType;
  std::function<void(Component&, const Arg&)> call;
  /// Set for operations that start a routine (multi-frame); `call` then starts it on the component.
  bool isRoutine = false;
};

/// The per-frame hooks of a component, as bits of TypeInfo::frameHooks.
enum FrameHook : uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kOnGuiHook = 8,
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  std::vector<FieldInfo> fields;  ///< including those of the base types
  std::vector<OpInfo> ops;        ///< including those of the base types
  /// Components: adds a new instance to an object. Records: unused.
  std::function<Component*(GameObject&)> add;
  /// Tests whether a component is of this type or derives from it.
  std::function<bool(const Component&)> isInstance;
  /// Components: the per-frame hooks (FrameHook bits) the class or a base below Component
  /// overrides; the engine calls only these. All of them when unknown.
  uint8_t frameHooks = 0xff;

  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  bool IsA(const TypeInfo& other) const;
};

class Registry {
 public:
  /// The type's info, registering it (running T::Reflect) on first use. Defined in reflect.h;
  /// elsewhere use `T::StaticType()`.
  template <class T>
  static const TypeInfo& Get();
  /// A registered type by name; nullptr if none.
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();

  /// Enumerations readable by name or value from data.
  static void AddEnum(std::string name, std::vector<std::pair<std::string, int>> values);
  static const std::vector<std::pair<std::string, int>>* FindEnum(std::string_view name);

 private:
  template <class T>
  friend class TypeBuilder;
  static TypeInfo* Lookup(std::type_index t);
  static TypeInfo& Insert(std::type_index t, std::string name);
};

// -- FH_COMPONENT ----------------------------------------------------------------------------------

#define FH_COMPONENT(Type, BaseType) FH_COMPONENT_NAMED(Type, BaseType, #Type)

/// The same with a registered name of its own, for two types whose class names clash
/// (FH_COMPONENT_NAMED(RateUs, AbstractView, "Vantor.RateUs")).
#define FH_COMPONENT_NAMED(Type, BaseType, Name)                              \
 public:                                                                      \
  using Super = BaseType;                                                     \
  static constexpr std::string_view kTypeName = Name;                         \
  static const ::fh::TypeInfo& StaticType();                                  \
  const ::fh::TypeInfo& GetTypeInfo() const override { return StaticType(); } \
  static void Reflect(::fh::TypeBuilder<Type>& t);                            \
                                                                              \
 private:

/// Records (plain structs in component fields): FH_RECORD(Type) in the struct, then
/// FH_DEFINE_TYPE(Type) and Reflect in a .cpp, as for components.
#define FH_RECORD(Type)                                \
  static constexpr std::string_view kTypeName = #Type; \
  static const ::fh::TypeInfo& StaticType();           \
  static void Reflect(::fh::TypeBuilder<Type>& t);

}  // namespace fh
