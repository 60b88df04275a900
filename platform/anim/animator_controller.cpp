/*
 * Turns the JSON text of an animator controller into an AnimatorController or a list of errors.
 * Parsing runs top down: parameters first, then the layers in file order, and within a layer its
 * states before its transitions, because conditions and transitions store indices into lists that
 * must already be filled. The parse functions share one Checker that appends to the result's error
 * list, and they mostly carry on after a bad field so that one run reports many problems. A faulty
 * controller may therefore be half built along the way, but a single reported error is enough to
 * withhold it. Parameters and states are matched by AnimatorHash, layers by their text.
 */
#include "platform/anim/animator_controller.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/anim/detail/parse_file.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace fh {

// 32-bit FNV-1a: xor in a byte, then multiply, wrapping modulo 2^32. An empty name gives the start
// value, and "a" gives 0xE40C292C. Hashes computed elsewhere must use the same steps and
// constants, or lookups by hash will miss.
uint32_t AnimatorHash(std::string_view name) {
  uint32_t h = 2166136261u;
  // Reading the bytes as unsigned keeps those above 127 (UTF-8 text) from being sign-extended,
  // which would make the hash depend on the platform's char type.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Accepts the hash of either the short name or the full path, so "Idle" and "Base Layer.Idle" find
// the same state. The first match in file order wins; -1 means none.
int AnimatorLayer::FindState(uint32_t hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return int(i);
  return -1;
}

// Linear search by hash alone. The returned index is what conditions store, so the order of
// `parameters` must not change once transitions have been parsed.
int AnimatorController::FindParameter(uint32_t hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return int(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view layer) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layer) return int(i);
  return -1;
}

namespace {

using nlohmann::json;

// Collects problems for one source. It holds a view of the source name and a reference to the
// caller's error list, so both must outlive it.
class Checker {
 public:
  Checker(std::string_view source, std::vector<std::string>& errors) : source_(source), errors_(errors) {}

  template <class... A>
  void Error(std::string_view where, fmt::format_string<A...> f, A&&... a) {
    // Gives lines such as "menu.controller.json: layer 'Base', state 'Idle': field 'speed': must
    // be >= 0". An empty `where` drops its part together with the separator, for problems of the
    // file as a whole.
    errors_.push_back(fmt::format("{}: {}{}{}", source_, where, where.empty() ? "" : ": ",
                                  fmt::format(f, std::forward<A>(a)...)));
  }

  // Reads an optional field of the expected kind; reports it when present with the wrong kind.
  template <class T>
  bool Get(const json& obj, const char* field, T& out, std::string_view where, const char* expect) {
    // False means either absent or of the wrong kind, and in both cases `out` keeps its value.
    // That lets callers pass a member holding its default and range-check only when the result is
    // true. The presence test must come first, because operator[] on a const json object requires
    // the key to exist.
    if (!obj.contains(field)) return false;
    const json& v = obj[field];
    bool ok;
    if constexpr (std::is_same_v<T, bool>)
      ok = v.is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
      ok = v.is_string();
    else if constexpr (std::is_same_v<T, int>)
      ok = v.is_number_integer();
    else
      ok = JsonText::FiniteFloat(v).has_value();
    if (!ok) {
      Error(where, "field '{}': must be {}", field, expect);
      return false;
    }
    out = v.get<T>();
    return true;
  }

 private:
  std::string_view source_;
  std::vector<std::string>& errors_;
};

std::optional<AnimatorParameterType> ParseType(const std::string& s) {
  if (s == "trigger") return AnimatorParameterType::Trigger;
  if (s == "bool") return AnimatorParameterType::Bool;
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "int") return AnimatorParameterType::Int;
  return std::nullopt;
}

// Appends the parameters in file order. An entry without a usable name or type is skipped, while
// one with a bad default or a repeated name is still added, so that conditions naming it don't
// cause follow-up errors.
void ParseParameters(const json& list, AnimatorController& c, Checker& check) {
  for (size_t i = 0; i < list.size(); ++i) {
    const json& jp = list[i];
    AnimatorParameter p;
    // Messages use the index until the name is known, then the name.
    std::string where = fmt::format("parameter {}", i);
    if (!jp.is_object() || !check.Get(jp, "name", p.name, where, "a string") || p.name.empty()) {
      check.Error(where, "field 'name': must be a non-empty string");
      continue;
    }
    where = fmt::format("parameter '{}'", p.name);
    p.hash = AnimatorHash(p.name);
    std::string type;
    const auto t = check.Get(jp, "type", type, where, "a string") ? ParseType(type) : std::nullopt;
    if (!t) {
      check.Error(where, "field 'type': must be \"trigger\", \"bool\", \"float\" or \"int\"");
      continue;
    }
    p.type = *t;
    // The kind of default that is accepted follows from the type, so the type has to be settled
    // first.
    if (jp.contains("default")) {
      switch (p.type) {
        case AnimatorParameterType::Trigger:
          check.Error(where, "field 'default': a trigger has no default");
          break;
        case AnimatorParameterType::Bool:
          check.Get(jp, "default", p.defaultBool, where, "true or false");
          break;
        case AnimatorParameterType::Float:
          check.Get(jp, "default", p.defaultFloat, where, "a number");
          break;
        case AnimatorParameterType::Int:
          check.Get(jp, "default", p.defaultInt, where, "an integer");
          break;
      }
    }
    // Tested before the push, or the parameter would find itself. The comparison is by hash, so
    // two different names with equal hashes are reported too; lookups could not tell them apart.
    if (c.FindParameter(p.hash) >= 0) check.Error(where, "field 'name': another parameter has this name");
    c.parameters.push_back(std::move(p));
  }
}

// Resolves the parameter name to its index, then lets the parameter's type decide which modes and
// values are allowed. Returning early leaves the condition out of the transition, always after an
// error has been reported.
void ParseCondition(const json& jc, const std::string& where, size_t index, const AnimatorController& c,
                    AnimatorTransition& t, Checker& check) {
  const std::string field = fmt::format("conditions[{}]", index);
  std::string name;
  if (!jc.is_object() || !check.Get(jc, "parameter", name, where, "a string")) {
    check.Error(where, "field '{}.parameter': must name a parameter", field);
    return;
  }
  const int pi = c.FindParameter(AnimatorHash(name));
  if (pi < 0) {
    check.Error(where, "field '{}.parameter': there is no parameter '{}'", field, name);
    return;
  }
  const AnimatorParameter& p = c.parameters[size_t(pi)];
  AnimatorCondition cond;
  cond.parameter = pi;
  std::string mode;
  const bool hasMode = jc.contains("mode");
  if (hasMode && !check.Get(jc, "mode", mode, where, "a string")) return;
  // Returns void, as Error does, so the cases below can report and leave the function in one
  // return statement.
  auto badMode = [&](const char* allowed) {
    check.Error(where, "field '{}.mode': a {} parameter takes {}", field,
                p.type == AnimatorParameterType::Bool    ? "bool"
                : p.type == AnimatorParameterType::Float ? "float"
                                                         : "int",
                allowed);
  };
  const bool hasValue = jc.contains("value");
  switch (p.type) {
    case AnimatorParameterType::Trigger:
      if (hasMode && mode != "trigger") check.Error(where, "field '{}.mode': a trigger takes no mode", field);
      cond.mode = AnimatorConditionMode::Trigger;
      break;
    case AnimatorParameterType::Bool:
      // A bool condition may omit its mode, which then means "equals"; an omitted value leaves the
      // condition's default in place.
      if (!hasMode || mode == "equals")
        cond.mode = AnimatorConditionMode::Equals;
      else if (mode == "notEquals")
        cond.mode = AnimatorConditionMode::NotEquals;
      else
        return badMode("\"equals\" or \"notEquals\"");
      if (hasValue && !jc["value"].is_boolean())
        return check.Error(where, "field '{}.value': must be true or false", field);
      if (hasValue) cond.boolValue = jc["value"].get<bool>();
      break;
    case AnimatorParameterType::Float:
      // The mode is required here: when absent, `mode` is still empty and ends in badMode. Floats
      // offer no equality test.
      if (mode == "greater")
        cond.mode = AnimatorConditionMode::Greater;
      else if (mode == "less")
        cond.mode = AnimatorConditionMode::Less;
      else
        return badMode("\"greater\" or \"less\"");
      if (!hasValue || !JsonText::FiniteFloat(jc["value"]))
        return check.Error(where, "field '{}.value': must be a finite number", field);
      cond.floatValue = *JsonText::FiniteFloat(jc["value"]);
      break;
    case AnimatorParameterType::Int:
      if (mode == "equals")
        cond.mode = AnimatorConditionMode::Equals;
      else if (mode == "notEquals")
        cond.mode = AnimatorConditionMode::NotEquals;
      else if (mode == "greater")
        cond.mode = AnimatorConditionMode::Greater;
      else if (mode == "less")
        cond.mode = AnimatorConditionMode::Less;
      else
        return badMode("\"equals\", \"notEquals\", \"greater\" or \"less\"");
      // The JSON number must be written as an integer: 2 passes, 2.0 does not.
      if (!hasValue || !jc["value"].is_number_integer())
        return check.Error(where, "field '{}.value': must be an integer", field);
      cond.intValue = jc["value"].get<int>();
      break;
  }
  t.conditions.push_back(cond);
}

// One state of a layer; a state without a name is left out (logged).
void ParseState(const json& js, size_t i, const std::string& where, AnimatorLayer& layer, Checker& check) {
  // The layer's name must already be set, since it goes into the full path hash. A state with a
  // bad field is still appended, so transitions that name it resolve without a second error.
  AnimatorState s;
  std::string sw = fmt::format("{}, state {}", where, i);
  if (!js.is_object() || !check.Get(js, "name", s.name, sw, "a string") || s.name.empty()) {
    check.Error(sw, "field 'name': must be a non-empty string");
    return;
  }
  sw = fmt::format("{}, state '{}'", where, s.name);
  s.nameHash = AnimatorHash(s.name);
  s.fullPathHash = AnimatorHash(layer.name + "." + s.name);
  if (layer.FindState(s.nameHash) >= 0)
    check.Error(sw, "field 'name': another state of the layer has this name");
  check.Get(js, "clip", s.clip, sw, "a clip name");
  if (check.Get(js, "speed", s.speed, sw, "a number") && !(s.speed >= 0))
    check.Error(sw, "field 'speed': must be >= 0");
  // `loop` and `length` are read into locals that hold a value only if Get succeeds; otherwise the
  // state keeps what AnimatorState starts with.
  bool loop;
  if (check.Get(js, "loop", loop, sw, "true or false")) s.loop = loop;
  float length;
  if (check.Get(js, "length", length, sw, "a number of seconds")) {
    if (length > 0)
      s.length = length;
    else
      check.Error(sw, "field 'length': must be > 0");
  }
  layer.states.push_back(std::move(s));
}

// One transition of a layer, kept on its source state or on the layer's any-state list.
void ParseTransition(const json& jt, size_t i, const std::string& where, AnimatorLayer& layer,
                     AnimatorController& c, Checker& check) {
  const bool ok = jt.is_object() && jt.contains("from") && jt["from"].is_string() && jt.contains("to") &&
                  jt["to"].is_string();
  if (!ok) {
    check.Error(fmt::format("{}, transition {}", where, i), "fields 'from' and 'to': must name states");
    return;
  }
  const std::string from = jt["from"].get<std::string>();
  const std::string to = jt["to"].get<std::string>();
  const std::string tw = fmt::format("{}, state '{}', transition {} (to '{}')", where, from, i, to);
  AnimatorTransition t;
  // -1 stands for the any-state source, but FindState also returns -1 for an unknown name. The
  // checks below therefore compare the name `from` as well before they treat the transition as an
  // any-state one.
  t.from = from == kAnyStateName ? -1 : layer.FindState(AnimatorHash(from));
  t.to = layer.FindState(AnimatorHash(to));
  if (from != kAnyStateName && t.from < 0) check.Error(tw, "field 'from': there is no state '{}'", from);
  if (t.to < 0) check.Error(tw, "field 'to': there is no state '{}'", to);
  check.Get(jt, "hasExitTime", t.hasExitTime, tw, "true or false");
  // There is no upper bound, since exit time counts passes: 1.5 is half way through the second.
  // The offset below is a position within one pass, hence 0 to 1.
  if (check.Get(jt, "exitTime", t.exitTime, tw, "a number") && t.exitTime < 0)
    check.Error(tw, "field 'exitTime': must be >= 0");
  if (check.Get(jt, "duration", t.duration, tw, "a number of seconds") && t.duration < 0)
    check.Error(tw, "field 'duration': must be >= 0");
  if (check.Get(jt, "offset", t.offset, tw, "a number") && (t.offset < 0 || t.offset > 1))
    check.Error(tw, "field 'offset': must be from 0 to 1");
  check.Get(jt, "canTransitionToSelf", t.canTransitionToSelf, tw, "true or false");
  if (jt.contains("conditions")) {
    if (!jt["conditions"].is_array())
      check.Error(tw, "field 'conditions': must be a list");
    else
      for (size_t k = 0; k < jt["conditions"].size(); ++k)
        ParseCondition(jt["conditions"][k], tw, k, c, t, check);
  }
  // Without a condition or an exit time, nothing would hold the transition back. The last clause
  // looks at the raw list: if it had entries but all were rejected, as with one misspelled
  // parameter, that error is already reported and this one would only mislead.
  if (t.conditions.empty() && !t.hasExitTime &&
      !(jt.contains("conditions") && jt["conditions"].is_array() && !jt["conditions"].empty()))
    check.Error(tw, "field 'conditions': a transition without an exit time needs at least one condition");
  // Appending keeps file order within each list, which matters because the runtime fires the first
  // transition that qualifies.
  if (t.from < 0 && from == kAnyStateName)
    layer.anyState.push_back(std::move(t));
  else if (t.from >= 0 && t.to >= 0)
    layer.states[size_t(t.from)].transitions.push_back(std::move(t));
}

// Builds the layer locally and appends it at the end, so the duplicate-name check cannot match the
// layer itself. A layer without a name or a state list is dropped after its error.
void ParseLayer(const json& jl, size_t index, AnimatorController& c, Checker& check) {
  AnimatorLayer layer;
  std::string where = fmt::format("layer {}", index);
  if (!jl.is_object() || !check.Get(jl, "name", layer.name, where, "a string") || layer.name.empty()) {
    check.Error(where, "field 'name': must be a non-empty string");
    return;
  }
  where = fmt::format("layer '{}'", layer.name);
  if (c.FindLayer(layer.name) >= 0) check.Error(where, "field 'name': another layer has this name");
  if (check.Get(jl, "weight", layer.weight, where, "a number") && (layer.weight < 0 || layer.weight > 1))
    check.Error(where, "field 'weight': must be from 0 to 1");

  if (!jl.contains("states") || !jl["states"].is_array() || jl["states"].empty()) {
    check.Error(where, "field 'states': must be a list of at least one state");
    return;
  }
  const json& states = jl["states"];
  for (size_t i = 0; i < states.size(); ++i) ParseState(states[i], i, where, layer, check);
  std::string def;
  // Without the field, the first state in the file is the default. An unknown name is an error and
  // also falls back to 0, so the index is not left at -1.
  if (!jl.contains("defaultState")) {
    layer.defaultState = 0;
  } else if (check.Get(jl, "defaultState", def, where, "a state name")) {
    layer.defaultState = layer.FindState(AnimatorHash(def));
    if (layer.defaultState < 0) {
      check.Error(where, "field 'defaultState': there is no state '{}'", def);
      layer.defaultState = 0;
    }
  }

  if (jl.contains("transitions") && !jl["transitions"].is_array())
    check.Error(where, "field 'transitions': must be a list");
  // A missing or wrongly typed list becomes an empty array, so the loop needs no special case. It
  // runs after all states are in, which lets a transition lead to a state listed later.
  const json transitions =
      jl.contains("transitions") && jl["transitions"].is_array() ? jl["transitions"] : json::array();
  for (size_t i = 0; i < transitions.size(); ++i) ParseTransition(transitions[i], i, where, layer, c, check);
  c.layers.push_back(std::move(layer));
}

}  // namespace

AnimatorControllerLoadResult ParseAnimatorController(std::string_view text, std::string_view source) {
  AnimatorControllerLoadResult result;
  // The checker writes straight into result.errors, so an empty list is the sign of success in the
  // tests below.
  Checker check(source, result.errors);
  auto c = std::make_shared<AnimatorController>();
  json j;
  std::string error;
  // The parser's message is passed as an argument to "{}", so braces in it are not taken for
  // format fields. The error it adds also skips the next block.
  if (auto parsed = JsonText::Parse(text, error))
    j = std::move(*parsed);
  else
    check.Error("", "{}", error);
  if (result.errors.empty()) {
    if (!j.is_object()) {
      check.Error("", "must be a JSON object");
    } else {
      // The fallback name is the file name up to its first dot: "Menu/menu.controller.json" has
      // the stem "menu.controller", which is cut to "menu". A "name" field in the file replaces
      // it.
      c->name = std::filesystem::path(std::string(source)).stem().string();
      if (auto dot = c->name.find('.'); dot != std::string::npos) c->name.resize(dot);
      check.Get(j, "name", c->name, "", "a string");
      if (j.contains("parameters")) {
        if (!j["parameters"].is_array())
          check.Error("", "field 'parameters': must be a list");
        else
          ParseParameters(j["parameters"], *c, check);
      }
      if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        check.Error("", "field 'layers': must be a list of at least one layer");
      } else {
        for (size_t i = 0; i < j["layers"].size(); ++i) ParseLayer(j["layers"][i], i, *c, check);
      }
    }
  }
  // Problems are both logged and returned. The controller is handed over only when there are none,
  // so callers must check it before use.
  for (const std::string& e : result.errors) Log::Error(e);
  if (result.errors.empty()) result.controller = std::move(c);
  return result;
}

AnimatorControllerLoadResult LoadAnimatorController(const std::filesystem::path& file) {
  return detail::ParseFile<AnimatorControllerLoadResult>(file, ParseAnimatorController);
}

}  // namespace fh
