// Reading field values and bound calls from data, and checking them against the registry.
#include "platform/core/reflect.h"

#include "platform/core/log.h"

namespace fh {

// -- FieldReader ----------------------------------------------------------------------------------

std::string FieldReader::where() const {
  // Builds the prefix of an error from whichever parts are set, for example "a.json: object
  // 'Root/Door', Lamp.color". With no component the field follows a comma instead of a dot.
  std::string w = file.empty() ? std::string("<data>") : file;
  if (!objectPath.empty()) w += ": object '" + objectPath + "'";
  if (!component.empty()) w += ", " + component;
  if (!field.empty()) w += (component.empty() ? ", " : ".") + field;
  return w;
}

void FieldReader::Error(const std::string& message) { errors_.push_back(where() + ": " + message); }

void FieldReader::DeferObject(std::string path, std::function<void(GameObject*)> assign) {
  // The location text and the holder's path are taken now, since the reader will have moved on to
  // other fields by the time the path is resolved.
  pending_.push_back({std::move(path), where(), objectPath, std::move(assign)});
}

// Runs once the objects can be looked up. Each path is made absolute, resolved and handed to its
// callback; a path that finds nothing adds an error, skips the callback and leaves the field as it
// was.
void FieldReader::ResolveDeferred(const std::function<GameObject*(const std::string&)>& resolve) {
  // The list is moved out first, so a callback that defers another path adds to a fresh list
  // rather than the one being walked; that path waits for the next call.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    // "." and "./Child" are relative to the object holding the field (p.file keeps its path).
    std::string path = p.path;
    if (path == ".") {
      path = p.file;
    } else if (path.rfind("./", 0) == 0) {
      // With the holder at "Root/Door", "./Lamp" becomes "Root/Door/Lamp"; with an empty holder
      // path it is just "Lamp".
      path = p.file.empty() ? path.substr(2) : p.file + "/" + path.substr(2);
    }
    GameObject* go = resolve(path);
    if (!go) {
      errors_.push_back(p.where + ": no object at path '" + p.path + "'");
      continue;
    }
    p.assign(go);
  }
}

// -- Simple values ------------------------------------------------------------------------------------

void FieldTraits<bool>::read(const Json& j, bool& v, FieldReader& r) {
  // As in the other simple readers, a value of the wrong kind is reported and the field keeps what
  // it held.
  if (!j.is_boolean()) return r.Error("expected true or false, got " + j.dump());
  v = j.get<bool>();
}

void FieldTraits<std::string>::read(const Json& j, std::string& v, FieldReader& r) {
  // Null is accepted and means the empty string.
  if (j.is_null()) return void(v.clear());
  if (!j.is_string()) return r.Error("expected a string, got " + j.dump());
  v = j.get<std::string>();
}

// Reads N floats from a list of exactly N numbers or from an object with named members. The caller
// fills `out` with the current values first, so members left out of an object keep them. On false
// `out` may be partly overwritten, which is why callers store it only on true.
template <int N>
static bool ReadFloats(const Json& j, float (&out)[N], FieldReader& r, const char* const* keys) {
  if (j.is_array()) {
    if (j.size() != size_t(N)) {
      r.Error("expected " + std::to_string(N) + " numbers, got " + j.dump());
      return false;
    }
    for (int i = 0; i < N; ++i) {
      const std::optional<float> f = JsonText::FiniteFloat(j[size_t(i)]);
      if (!f) {
        r.Error("expected finite numbers, got " + j.dump());
        return false;
      }
      out[i] = *f;
    }
    return true;
  }
  if (j.is_object()) {
    // Names are checked before any number is read. Only the first N keys count, so "z" is an error
    // for a Vec2 although the shared key table has it.
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (int i = 0; i < N; ++i) known = known || it.key() == keys[i];
      if (!known) {
        r.Error("unknown key '" + it.key() + "' in " + j.dump());
        return false;
      }
    }
    for (int i = 0; i < N; ++i) {
      if (j.contains(keys[i])) {
        const std::optional<float> f = JsonText::FiniteFloat(j[keys[i]]);
        if (!f) {
          r.Error("expected finite numbers, got " + j.dump());
          return false;
        }
        out[i] = *f;
      }
    }
    return true;
  }
  r.Error("expected a list of numbers, got " + j.dump());
  return false;
}

static const char* const kXyzw[] = {"x", "y", "z", "w"};

void FieldTraits<Vec2>::read(const Json& j, Vec2& v, FieldReader& r) {
  // Starting from the current value makes {"y": 2} change y alone: (1, 5) becomes (1, 2).
  float f[2] = {v.x, v.y};
  if (ReadFloats<2>(j, f, r, kXyzw)) v = {f[0], f[1]};
}
void FieldTraits<Vec3>::read(const Json& j, Vec3& v, FieldReader& r) {
  float f[3] = {v.x, v.y, v.z};
  if (ReadFloats<3>(j, f, r, kXyzw)) v = {f[0], f[1], f[2]};
}
void FieldTraits<Vec4>::read(const Json& j, Vec4& v, FieldReader& r) {
  float f[4] = {v.x, v.y, v.z, v.w};
  if (ReadFloats<4>(j, f, r, kXyzw)) v = {f[0], f[1], f[2], f[3]};
}
void FieldTraits<Quat>::read(const Json& j, Quat& v, FieldReader& r) {
  // Euler degrees, as the editor shows rotations.
  Vec3 e = QuatToEuler(v);
  // The current rotation is turned into angles first, so {"y": 90} replaces one angle and keeps
  // the other two.
  float f[3] = {e.x, e.y, e.z};
  if (ReadFloats<3>(j, f, r, kXyzw)) v = EulerToQuat({f[0], f[1], f[2]});
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes "#RRGGBB", "#RRGGBBAA", a list of three or four numbers, or an object with r, g, b and a.
// Hex pairs are scaled to 0..1; plain numbers are stored without scaling or clamping.
void FieldTraits<Color>::read(const Json& j, Color& v, FieldReader& r) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {0, 0, 0, 1};
      // i steps over digit pairs, with the '#' shifting each by one: i = 0, 2, 4 fill c[0], c[1],
      // c[2], and i = 6 fills alpha when there are nine characters. "#FF8000" gives 1, 128/255, 0
      // and keeps the preset alpha of 1.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return r.Error("bad colour '" + s + "'");
        c[i / 2] = float(hi * 16 + lo) / 255.0f;
      }
      v = {c[0], c[1], c[2], c[3]};
      return;
    }
    return r.Error("bad colour '" + s + "' (expected #RRGGBB or #RRGGBBAA)");
  }
  // A three-number list sets alpha to 1, whereas an object without "a" keeps the alpha the field
  // had.
  if (j.is_array() && j.size() == 3) {
    float f[3];
    if (ReadFloats<3>(j, f, r, kXyzw)) v = {f[0], f[1], f[2], 1};
    return;
  }
  static const char* const kRgba[] = {"r", "g", "b", "a"};
  float f[4] = {v.r, v.g, v.b, v.a};
  if (ReadFloats<4>(j, f, r, kRgba)) v = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<Rect>::read(const Json& j, Rect& v, FieldReader& r) {
  static const char* const kRect[] = {"x", "y", "width", "height"};
  float f[4] = {v.x, v.y, v.width, v.height};
  if (ReadFloats<4>(j, f, r, kRect)) v = {f[0], f[1], f[2], f[3]};
}

namespace detail {
// Accepts a registered name or number and stores the number. A number that no entry carries is
// refused, so the field can't end up with a value outside the table.
void ReadEnum(const Json& j, int& v, std::string_view enumName,
              const std::vector<std::pair<std::string, int>>& values, FieldReader& r) {
  if (j.is_number_integer()) {
    const int n = j.get<int>();
    for (auto& [name, value] : values) {
      if (value == n) return void(v = n);
    }
    return r.Error("no value " + std::to_string(n) + " in " + std::string(enumName));
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (auto& [name, value] : values) {
      if (name == s) return void(v = value);
    }
    // Lists the valid names in the message, so a misspelt one can be corrected from the log alone.
    std::string choices;
    for (auto& [name, value] : values) choices += (choices.empty() ? "" : ", ") + name;
    return r.Error("unknown " + std::string(enumName) + " value '" + s + "' (one of: " + choices + ")");
  }
  r.Error("expected a " + std::string(enumName) + " name or number, got " + j.dump());
}

// Only the members present in the data are read; the record's other fields keep their values. An
// unknown member is reported and the rest are still read.
void ReadRecord(const TypeInfo& type, const Json& j, void* record, FieldReader& r) {
  if (!j.is_object()) return r.Error("expected a " + type.name + " record, got " + j.dump());
  const std::string outer = r.field;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = type.FindField(it.key());
    // Extends the field name for error texts, so member "speed" of field "motion" is reported as
    // "motion.speed". Nested records extend it further, and each level puts its own name back at
    // the end.
    r.field = outer + "." + it.key();
    if (!f) {
      r.Error("unknown field of " + type.name);
      continue;
    }
    f->read(record, it.value(), r);
  }
  r.field = outer;
}

// Each field copies itself, with the map passed along so that fields holding references can
// redirect them.
void CopyRecord(const TypeInfo& type, const void* from, void* to, CopyMap& m) {
  for (const FieldInfo& f : type.fields) f.copy(from, to, m);
}
}  // namespace detail

// -- References ---------------------------------------------------------------------------------------

void FieldTraits<Ref<GameObject>>::read(const Json& j, Ref<GameObject>& v, FieldReader& r) {
  if (j.is_null()) return void(v = nullptr);
  if (!j.is_string()) return r.Error("expected an object path or null, got " + j.dump());
  // The field is filled in later through this address, so the object holding it must not move or
  // die before ResolveDeferred runs. Null is stored at once and needs no lookup.
  Ref<GameObject>* target = &v;
  r.DeferObject(j.get<std::string>(), [target](GameObject* go) { *target = go; });
}

void FieldTraits<Ref<Transform>>::read(const Json& j, Ref<Transform>& v, FieldReader& r) {
  if (j.is_null()) return void(v = nullptr);
  if (!j.is_string()) return r.Error("expected an object path or null, got " + j.dump());
  Ref<Transform>* target = &v;
  // The path names an object, and the field receives that object's transform.
  r.DeferObject(j.get<std::string>(), [target](GameObject* go) { *target = &go->transform(); });
}

// -- Bound calls --------------------------------------------------------------------------------------

static void ReadCallArg(const Json& j, const OpInfo& op, EventCall& call, FieldReader& r) {
  // A missing "arg" reaches here as null, so both mean "not given" and yield the type's zero
  // value: 0, false or an empty string.
  const bool present = !j.is_null();
  switch (op.arg) {
    case ArgKind::None:
      if (present) r.Error("operation '" + op.name + "' takes no argument, got " + j.dump());
      return;
    case ArgKind::Int:
      if (present && !j.is_number_integer())
        return r.Error("'" + op.name + "' takes a whole number, got " + j.dump());
      call.arg = present ? j.get<int>() : 0;
      return;
    case ArgKind::Long:
      if (present && !j.is_number_integer())
        return r.Error("'" + op.name + "' takes a whole number, got " + j.dump());
      // The explicit int64_t keeps both branches in the 64-bit type, so the argument holds the
      // kind that the operation declares even when it is zero.
      call.arg = present ? j.get<int64_t>() : int64_t(0);
      return;
    case ArgKind::Float:
      if (present && !JsonText::FiniteFloat(j))
        return r.Error("'" + op.name + "' takes a finite number, got " + j.dump());
      call.arg = present ? *JsonText::FiniteFloat(j) : 0.0f;
      return;
    case ArgKind::Bool:
      if (present && !j.is_boolean())
        return r.Error("'" + op.name + "' takes true or false, got " + j.dump());
      call.arg = present ? j.get<bool>() : false;
      return;
    case ArgKind::String:
      if (present && !j.is_string()) return r.Error("'" + op.name + "' takes a string, got " + j.dump());
      call.arg = present ? j.get<std::string>() : std::string();
      return;
    case ArgKind::Object:
    case ArgKind::Component: {
      // An empty reference of the right kind is stored first, so the argument has its proper type
      // even if no path is given or the path is never resolved.
      call.arg = op.arg == ArgKind::Object ? Arg(Ref<GameObject>()) : Arg(Ref<Component>());
      if (!present) return;
      if (!j.is_string()) return r.Error("'" + op.name + "' takes an object path, got " + j.dump());
      // The call lives in a list that is not resized after reading; keep its address.
      EventCall* target = &call;
      // Copied into the callback, because the operation's description and the reader's position
      // belong to this moment and the callback runs later.
      const std::string argType = op.argType;
      const std::string where = r.where();
      // The reader is captured by reference to report errors, so it has to outlive the pending
      // callbacks.
      r.DeferObject(j.get<std::string>(), [target, argType, where, &r](GameObject* go) {
        // An object argument with no type name takes the object itself. With a type name, the
        // component of that type is looked up on the object, and a missing one is reported and
        // stored as an empty reference.
        if (argType.empty() && std::holds_alternative<Ref<GameObject>>(target->arg)) {
          target->arg = Ref<GameObject>(go);
          return;
        }
        const TypeInfo* t = Registry::Find(argType);
        Component* c = t ? go->GetComponent(*t) : nullptr;
        if (!c) r.Error(where + ": object '" + go->name() + "' has no " + argType);
        target->arg = Ref<Component>(c);
      });
      return;
    }
  }
}

void FieldTraits<EventList>::read(const Json& j, EventList& v, FieldReader& r) {
  // Null leaves the existing calls alone, while an empty list removes them.
  if (j.is_null()) return;
  if (!j.is_array()) return r.Error("expected a list of calls, got " + j.dump());
  auto& calls = v.calls();
  calls.clear();
  // Sized once up front, because the callbacks below keep addresses of single calls and a growing
  // vector would move them. A faulty entry keeps its slot as a call with no target, so the numbers
  // in error texts match the data.
  calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& cj = j[i];
    EventCall& call = calls[i];
    if (!cj.is_object()) {
      r.Error("call " + std::to_string(i) + ": expected an object, got " + cj.dump());
      continue;
    }
    // An unknown key is reported but doesn't stop the call from being read.
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      const std::string& k = it.key();
      if (k != "target" && k != "component" && k != "op" && k != "arg" && k != "dynamic") {
        r.Error("call " + std::to_string(i) + ": unknown key '" + k + "'");
      }
    }
    if (!cj.contains("target") || !cj["target"].is_string()) {
      r.Error("call " + std::to_string(i) + ": needs a \"target\" object path");
      continue;
    }
    if (!cj.contains("component") || !cj["component"].is_string() || !cj.contains("op") ||
        !cj["op"].is_string()) {
      r.Error("call " + std::to_string(i) + ": needs \"component\" and \"op\" names");
      continue;
    }
    call.component = cj["component"].get<std::string>();
    call.op = cj["op"].get<std::string>();
    call.dynamic = cj.value("dynamic", false);
    if (call.component == kGameObjectCalls) {
      // The object itself: {"component": "GameObject", "op": "SetActive", "arg": false}.
      if (call.op != "SetActive") {
        r.Error("call " + std::to_string(i) + ": GameObject has no operation '" + call.op +
                "' (only SetActive)");
        continue;
      }
      // A missing "arg" becomes null and so fails the test below: unlike a component's bool
      // operation, a fixed SetActive must spell out its value. A dynamic one skips the test and
      // stores no argument.
      const Json& a = cj.contains("arg") ? cj["arg"] : Json();
      if (!call.dynamic && !a.is_boolean()) {
        r.Error("call " + std::to_string(i) + ": 'SetActive' takes true or false");
        continue;
      }
      if (!call.dynamic) call.arg = a.get<bool>();
      EventCall* target = &call;
      r.DeferObject(cj["target"].get<std::string>(), [target](GameObject* go) { target->target = go; });
      continue;
    }
    // Type and operation names are checked now, since the registry is enough for that; whether the
    // target object has the component is left to the callback, which has the object.
    const TypeInfo* type = Registry::Find(call.component);
    if (!type || !type->isComponent) {
      r.Error("call " + std::to_string(i) + ": unknown component type '" + call.component + "'");
      continue;
    }
    const OpInfo* op = type->FindOp(call.op);
    if (!op) {
      r.Error("call " + std::to_string(i) + ": " + call.component + " has no operation '" + call.op + "'");
      continue;
    }
    if (call.dynamic && cj.contains("arg"))
      r.Error("call " + std::to_string(i) + ": a dynamic call takes no \"arg\"");
    // The argument may defer a path of its own, which is queued ahead of the call's target.
    ReadCallArg(cj.contains("arg") ? cj["arg"] : Json(), *op, call, r);
    EventCall* target = &call;
    const std::string where = r.where() + ", call " + std::to_string(i);
    r.DeferObject(cj["target"].get<std::string>(), [target, type, where, &r](GameObject* go) {
      if (!go->GetComponent(*type)) r.Error(where + ": object '" + go->name() + "' has no " + type->name);
      // Set even when the component is missing; the error above is what records the mismatch.
      target->target = go;
    });
  }
}

void FieldTraits<EventList>::copy(const EventList& a, EventList& b, CopyMap& m) {
  auto& out = b.calls();
  // Copies the whole list first, then redirects its references through the map: the target of each
  // call, and an argument that is itself an object or component. Other arguments make get_if
  // return null and stay as copied.
  out = a.calls();
  for (auto& c : out) {
    c.target = m.map(c.target.get());
    if (auto* o = std::get_if<Ref<GameObject>>(&c.arg)) *o = m.map(o->get());
    if (auto* o = std::get_if<Ref<Component>>(&c.arg)) *o = m.map(o->get());
  }
}

}  // namespace fh
