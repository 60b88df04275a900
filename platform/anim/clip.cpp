// [SECTION] Names
// [SECTION] Sampling
// [SECTION] Event walker
// [SECTION] Loading
// [SECTION] Player
#include "platform/anim/clip.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>  // Required for: std::fmod, std::floor
#include <nlohmann/json.hpp>

#include "platform/anim/detail/parse_file.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace fh {

// =============================================================================================
// [SECTION] Names
// =============================================================================================

namespace {
// Indexed by the numeric value of ClipProperty, so the order must follow the enum. These strings
// are also the spellings accepted in clip files, so renaming one changes the file format.
constexpr std::array<std::string_view, 14> kPropertyNames = {
    "localPosition.x", "localPosition.y", "localPosition.z", "localEulerAngles.z",
    "localScale.x",    "localScale.y",    "localScale.z",    "sprite",
    "color.r",         "color.g",         "color.b",         "color.a",
    "active",          "material",
};
// Catches a property added without a name, provided Material stays the last enumerator. It checks
// the count only: two swapped names would still compile.
static_assert(kPropertyNames.size() == size_t(ClipProperty::Material) + 1, "one name per property");

// The same scheme for ClipWrapMode: position equals enum value, in both directions of the
// conversion.
constexpr std::array<std::string_view, 4> kWrapNames = {"once", "loop", "pingPong", "clampForever"};
}  // namespace

std::string_view ToString(ClipProperty p) { return kPropertyNames[size_t(p)]; }

// Exact, case-sensitive match; the position found is cast straight back to the enum. An unknown
// name gives nullopt, which ParseCurve reports.
std::optional<ClipProperty> ParseClipProperty(std::string_view name) {
  for (size_t i = 0; i < kPropertyNames.size(); ++i)
    if (kPropertyNames[i] == name) return ClipProperty(i);
  return std::nullopt;
}

std::string_view ToString(ClipWrapMode mode) { return kWrapNames[size_t(mode)]; }

std::optional<ClipWrapMode> ParseWrapMode(std::string_view name) {
  for (size_t i = 0; i < kWrapNames.size(); ++i)
    if (kWrapNames[i] == name) return ClipWrapMode(i);
  return std::nullopt;
}

// =============================================================================================
// [SECTION] Sampling
// =============================================================================================

ClipValue Curve::Evaluate(float t) const {
  // The last key at or before t (the first key before them all).
  auto after =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  // Needs at least one key, sorted by time; ParseCurve refuses empty or unordered lists. Where
  // keys share a time the last one wins: with keys at 0, 1 and 1, t = 1 picks the third, which
  // allows an instant jump.
  const Keyframe& k = after == keys.begin() ? keys.front() : *(after - 1);
  // The view points into the key's own text, so it is valid only as long as this curve and its
  // keys are.
  if (key.property == ClipProperty::Sprite) return std::string_view(k.text);
  if (key.property == ClipProperty::Active) return k.value != 0;
  // Outside the key range the nearest end value is held. A constant key holds its value until the
  // next key's time is reached.
  if (after == keys.begin() || after == keys.end() || k.interpolation == KeyInterpolation::Constant)
    return k.value;
  const Keyframe& n = *after;
  const float span = n.time - k.time;
  // Linear blend between neighbours: with value 10 at time 0 and 20 at time 2, t = 0.5 gives 10 +
  // 10 * 0.25 = 12.5. The span test keeps the division from ever seeing zero.
  return span > 0 ? k.value + (n.value - k.value) * ((t - k.time) / span) : n.value;
}

// Maps unbounded play time to a position within 0..length. With length 2 and play time 3, once and
// clampForever give 2, loop gives 1, and pingPong gives 1 on its way back.
float Clip::LocalTime(double playTime, ClipWrapMode mode) const {
  // Also keeps a zero length away from fmod, which would yield NaN.
  if (length <= 0 || playTime <= 0) return 0;
  const double L = length;
  switch (mode) {
    case ClipWrapMode::Once:
    case ClipWrapMode::ClampForever:
      return float(std::min(playTime, L));
    case ClipWrapMode::Loop:
      // An exact multiple of the length wraps to the start: with length 2, play time 4 samples 0,
      // not the last frame.
      return float(std::fmod(playTime, L));
    case ClipWrapMode::PingPong: {
      // One full cycle is forward plus backward, hence 2 * L. With L = 2, play time 5 leaves m = 1
      // on the forward half, while 3 is past L and mirrors to 4 - 3 = 1.
      const double m = std::fmod(playTime, 2 * L);
      return float(m <= L ? m : 2 * L - m);
    }
  }
  return 0;
}

// Applies the curves in list order, handing the weight to the binding unchanged; no blending is
// done here.
void Clip::Sample(float t, ClipBinding& binding, float weight) const {
  for (const Curve& c : curves) binding.Apply(c.key, c.Evaluate(t), weight);
}

// =============================================================================================
// [SECTION] Event walker
// =============================================================================================

void Clip::CollectEvents(double from, double to, ClipWrapMode mode, bool includeStart,
                         std::vector<const ClipEvent*>& out) const {
  if (events.empty() || to < from) return;
  // The interval is open at `from` and closed at `to`. When one call's `to` is the next call's
  // `from`, an event on the boundary is reported once. includeStart closes the left end for the
  // first step, so that an event at time 0 is not lost.
  auto crossed = [&](double p) { return (from < p && p <= to) || (includeStart && p == from); };
  // A zero-length clip is treated as not repeating, which also keeps L out of the divisions below.
  const bool repeats = length > 0 && (mode == ClipWrapMode::Loop || mode == ClipWrapMode::PingPong);
  if (!repeats) {
    // Play time and clip time coincide here, so event times are compared directly without
    // wrapping.
    for (const ClipEvent& e : events)
      if (crossed(e.time)) out.push_back(&e);
    return;
  }
  const double L = length;
  // Starts one pass early because an event at the very end of a pass shares its instant with the
  // start of the next. With L = 2, from = 4 and includeStart, an event at 2 in pass 1 falls
  // exactly on 4. The max keeps pass numbers from going negative.
  const int64_t first = std::max<int64_t>(0, int64_t(std::floor(from / L)) - 1);
  const int64_t last = int64_t(std::floor(to / L));
  // Passes ascend and events are sorted within them, so the output is in playing order. A long
  // step over a short clip visits each pass in between, and one event can appear several times.
  for (int64_t k = first; k <= last; ++k) {
    const double base = double(k) * L;
    // `base` is the play time at which pass k begins. For L = 2 and an event at 0.5, loop meets it
    // at 0.5, 2.5 and 4.5; pingPong meets it at 0.5, then at 2 + (2 - 0.5) = 3.5 on the way back,
    // then at 4.5.
    if (mode == ClipWrapMode::Loop) {
      for (const ClipEvent& e : events)
        if (crossed(base + e.time)) out.push_back(&e);
    } else if (k % 2 == 0) {
      // Forward pass. An event at 0 was already met at the end of the backward pass before.
      for (const ClipEvent& e : events)
        if (!(k > 0 && e.time == 0) && crossed(base + e.time)) out.push_back(&e);
    } else {
      // Backward pass, latest event first. An event at the end was met as the forward pass ended.
      for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (double(it->time) < L && crossed(base + (L - it->time))) out.push_back(&*it);
    }
  }
}

// =============================================================================================
// [SECTION] Loading
// =============================================================================================

namespace {

using nlohmann::json;

// Holds a view and a reference, so it must not outlive the source text or the list it was built
// with. Add returns void, which lets parse functions report and leave in a single return
// statement.
struct Errors {
  std::string_view source;
  std::vector<std::string>& list;
  template <class... A>
  void Add(fmt::format_string<A...> f, A&&... a) {
    list.push_back(fmt::format("{}: {}", source, fmt::format(f, std::forward<A>(a)...)));
  }
};

// A number a float holds: 1e39 would become infinity.
bool IsNumber(const json& j) { return JsonText::FiniteFloat(j).has_value(); }

// Builds the label for error messages from raw JSON, before anything has been validated.
// contains() is false for non-objects, so a curve entry that is just a number still gets a label
// such as "curve 3 (?)".
std::string CurveName(size_t i, const json& c) {
  std::string path = c.contains("path") && c["path"].is_string() ? c["path"].get<std::string>() : "";
  std::string prop =
      c.contains("property") && c["property"].is_string() ? c["property"].get<std::string>() : "?";
  return fmt::format("curve {} ({}{}{})", i, path, path.empty() ? "" : " ", prop);
}

// Reports problems and carries on where it can, but stops when the property is unknown, since that
// decides what kind of value a key holds, or when there is no key list.
void ParseCurve(const json& jc, size_t index, Errors& err, Clip& clip) {
  const std::string where = CurveName(index, jc);
  if (!jc.is_object()) return err.Add("{}: must be an object", where);
  Curve c;
  if (jc.contains("path")) {
    if (!jc["path"].is_string())
      err.Add("{}: field 'path': must be a string", where);
    else
      c.key.path = jc["path"].get<std::string>();
  }
  const auto prop = jc.contains("property") && jc["property"].is_string()
                        ? ParseClipProperty(jc["property"].get<std::string>())
                        : std::nullopt;
  if (!prop) return err.Add("{}: field 'property': must be one of the property names", where);
  c.key.property = *prop;
  if (c.key.property == ClipProperty::Material) {
    if (!jc.contains("parameter") || !jc["parameter"].is_string() ||
        jc["parameter"].get<std::string>().empty())
      err.Add("{}: field 'parameter': a material curve needs the parameter name", where);
    else
      c.key.parameter = jc["parameter"].get<std::string>();
    if (jc.contains("component")) {
      // A non-string component becomes "?", which is not among x, y, z and w and so falls into the
      // same error as any other bad letter.
      const std::string comp = jc["component"].is_string() ? jc["component"].get<std::string>() : "?";
      if (comp.size() > 1 ||
          (comp.size() == 1 && std::string_view("xyzw").find(comp[0]) == std::string_view::npos))
        err.Add("{}: field 'component': must be \"x\", \"y\", \"z\", \"w\" or \"\"", where);
      else
        c.key.component = comp.empty() ? 0 : comp[0];
    }
  }
  if (!jc.contains("keys") || !jc["keys"].is_array() || jc["keys"].empty())
    return err.Add("{}: field 'keys': must be a list of at least one key", where);
  const json& keys = jc["keys"];
  for (size_t k = 0; k < keys.size(); ++k) {
    const json& jk = keys[k];
    Keyframe key;
    // A key without a usable time is dropped, since it cannot be placed in order. The kind is
    // tested before the number is read, because get<double>() throws on a non-number.
    if (!jk.is_object() || !jk.contains("time") || !IsNumber(jk["time"]) || jk["time"].get<double>() < 0) {
      err.Add("{}: field 'keys[{}].time': must be a number >= 0", where, k);
      continue;
    }
    key.time = jk["time"].get<float>();
    // Compares with the last accepted key. Equal times pass, so a step can be written as two keys
    // at one time. Evaluate's binary search depends on this order.
    if (!c.keys.empty() && key.time < c.keys.back().time)
      err.Add("{}: field 'keys[{}].time': keys must be in time order", where, k);
    const json* v = jk.contains("value") ? &jk["value"] : nullptr;
    if (c.key.property == ClipProperty::Sprite) {
      if (!v || !v->is_string())
        err.Add("{}: field 'keys[{}].value': must be a sprite name", where, k);
      else
        key.text = v->get<std::string>();
      // Names cannot be blended, so the mode is fixed, and an "interpolation" field on such a key
      // is not read.
      key.interpolation = KeyInterpolation::Constant;
    } else if (c.key.property == ClipProperty::Active) {
      if (!v || !v->is_boolean())
        err.Add("{}: field 'keys[{}].value': must be true or false", where, k);
      else
        key.value = v->get<bool>() ? 1.0f : 0.0f;
      // The flag is stored as 1 or 0 in the numeric value, and Evaluate turns it back with a test
      // against zero.
      key.interpolation = KeyInterpolation::Constant;
    } else {
      if (!v || !IsNumber(*v))
        err.Add("{}: field 'keys[{}].value': must be a number", where, k);
      else
        key.value = v->get<float>();
      if (jk.contains("interpolation")) {
        const json& ji = jk["interpolation"];
        // Comparing the json value itself with a string is false for other kinds, so a number here
        // reaches the error branch without a separate type check.
        if (ji == "linear")
          key.interpolation = KeyInterpolation::Linear;
        else if (ji == "constant")
          key.interpolation = KeyInterpolation::Constant;
        else
          err.Add("{}: field 'keys[{}].interpolation': must be \"linear\" or \"constant\"", where, k);
      }
    }
    c.keys.push_back(std::move(key));
  }
  // Runs before the push so that the curve is not compared with itself. A duplicate is still
  // added, but its error prevents the clip from being returned.
  for (const Curve& other : clip.curves)
    if (other.key == c.key) err.Add("{}: the same property is animated by an earlier curve", where);
  clip.curves.push_back(std::move(c));
}

void ParseEvent(const json& je, size_t index, Errors& err, Clip& clip) {
  const std::string where = fmt::format("event {}", index);
  if (!je.is_object()) return err.Add("{}: must be an object", where);
  ClipEvent e;
  // Depends on clip.length, so the length must be read before the events. Both ends are allowed:
  // in a clip of length 2, events at 0 and at 2 are valid.
  if (!je.contains("time") || !IsNumber(je["time"]) || je["time"].get<double>() < 0 ||
      je["time"].get<double>() > double(clip.length))
    err.Add("{}: field 'time': must be a number from 0 to the clip's length", where);
  else
    e.time = je["time"].get<float>();
  // Read before the argument fields because their error messages quote the function name.
  if (!je.contains("function") || !je["function"].is_string() || je["function"].get<std::string>().empty())
    err.Add("{}: field 'function': must name an operation", where);
  else
    e.function = je["function"].get<std::string>();
  // Counts fields that are present, even those of the wrong kind, so giving both "int" and "float"
  // is reported whether or not their values are valid. With no such field the argument keeps its
  // default.
  int arguments = 0;
  if (je.contains("string")) {
    ++arguments;
    if (!je["string"].is_string())
      err.Add("{} ({}): field 'string': must be a string", where, e.function);
    else
      e.argument = je["string"].get<std::string>();
  }
  if (je.contains("int")) {
    ++arguments;
    if (!je["int"].is_number_integer())
      err.Add("{} ({}): field 'int': must be an integer", where, e.function);
    else
      e.argument = je["int"].get<int>();
  }
  if (je.contains("float")) {
    ++arguments;
    if (!IsNumber(je["float"]))
      err.Add("{} ({}): field 'float': must be a number", where, e.function);
    else
      e.argument = je["float"].get<float>();
  }
  if (arguments > 1) err.Add("{} ({}): at most one of 'string', 'int', 'float'", where, e.function);
  clip.events.push_back(std::move(e));
}

}  // namespace

// Reads the length before the events, which are checked against it, and gathers errors from all
// sections before deciding whether to return a clip.
ClipLoadResult ParseClip(std::string_view text, std::string_view source) {
  ClipLoadResult result;
  Errors err{source, result.errors};
  json j;
  std::string error;
  if (auto parsed = JsonText::Parse(text, error))
    j = std::move(*parsed);
  else
    err.Add("{}", error);
  auto clip = std::make_shared<Clip>();
  // Tested only when parsing succeeded; after a syntax error `j` is null and would earn a second
  // message.
  if (result.errors.empty() && !j.is_object()) err.Add("must be a JSON object");
  if (result.errors.empty()) {
    if (j.contains("name")) {
      if (!j["name"].is_string())
        err.Add("field 'name': must be a string");
      else
        clip->name = j["name"].get<std::string>();
    } else {
      clip->name = std::filesystem::path(std::string(source)).stem().string();
      // "walk.clip.json" is the clip "walk".
      if (auto dot = clip->name.find('.'); dot != std::string::npos) clip->name.resize(dot);
    }
    if (!j.contains("length") || !IsNumber(j["length"]) || j["length"].get<double>() < 0)
      err.Add("field 'length': must be a number of seconds >= 0");
    else
      clip->length = j["length"].get<float>();
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean())
        err.Add("field 'loop': must be true or false");
      else
        clip->loop = j["loop"].get<bool>();
    }
    // The loop flag supplies only the default wrap mode. With "loop": true and "wrapMode":
    // "pingPong", wrap becomes PingPong while the loop flag stays true.
    clip->wrap = clip->loop ? ClipWrapMode::Loop : ClipWrapMode::Once;
    if (j.contains("wrapMode")) {
      const auto mode =
          j["wrapMode"].is_string() ? ParseWrapMode(j["wrapMode"].get<std::string>()) : std::nullopt;
      if (!mode)
        err.Add("field 'wrapMode': must be \"once\", \"loop\", \"pingPong\" or \"clampForever\"");
      else
        clip->wrap = *mode;
    }
    if (j.contains("curves")) {
      if (!j["curves"].is_array())
        err.Add("field 'curves': must be a list");
      else
        for (size_t i = 0; i < j["curves"].size(); ++i) ParseCurve(j["curves"][i], i, err, *clip);
    }
    if (j.contains("events")) {
      if (!j["events"].is_array())
        err.Add("field 'events': must be a list");
      else
        for (size_t i = 0; i < j["events"].size(); ++i) ParseEvent(j["events"][i], i, err, *clip);
    }
    // CollectEvents needs events in time order, though files may list them freely. The stable sort
    // keeps events with equal times in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  for (const std::string& e : result.errors) Log::Error(e);
  if (result.errors.empty()) result.clip = std::move(clip);
  return result;
}

ClipLoadResult LoadClip(const std::filesystem::path& file) {
  return detail::ParseFile<ClipLoadResult>(file, ParseClip);
}

// =============================================================================================
// [SECTION] Player
// =============================================================================================

void ClipPlayer::Play(std::shared_ptr<const Clip> clip, std::optional<ClipWrapMode> mode) {
  // A new serial tells an Update that is still delivering events that the playback it belongs to
  // is over.
  ++serial_;
  clip_ = std::move(clip);
  playing_ = clip_ != nullptr;
  // An explicit mode overrides the clip's own. Playing null is allowed: it leaves the player not
  // playing, and the clip is not touched.
  mode_ = clip_ ? mode.value_or(clip_->wrap) : ClipWrapMode::Once;
  time_ = 0;
  // Makes the next Update include its start point, so that events at time 0 fire.
  fresh_ = true;
}

// Keeps the clip and the time reached. The new serial also cuts short any events still waiting in
// a running Update.
void ClipPlayer::Stop() {
  ++serial_;
  playing_ = false;
}

void ClipPlayer::Update(float dt, ClipBinding& binding, const EventHandler& onEvent) {
  if (!playing_ || !clip_) return;
  const std::shared_ptr<const Clip> clip = clip_;  // kept alive while handlers run
  const double from = time_;
  // Negative steps count as zero, so time never runs backwards and `to >= from`, which
  // CollectEvents expects, holds.
  double to = from + double(std::max(0.0f, dt * speed_));
  // Only Once ends by itself; ClampForever goes on sampling the last position. With length 2,
  // moving from 1.9 by 0.2 is cut to exactly 2, so the final pose is applied and events at the end
  // still fire. A clip of zero length ends on its first update.
  const bool ends = mode_ == ClipWrapMode::Once && to >= clip->length;
  if (ends) to = clip->length;
  time_ = to;
  clip->Sample(clip->LocalTime(to, mode_), binding);
  crossed_.clear();
  clip->CollectEvents(from, to, mode_, fresh_, crossed_);
  // This flag and playing_ are settled before any handler runs. Done afterwards, these writes
  // would undo the state set by a handler that calls Play.
  fresh_ = false;
  if (ends) playing_ = false;
  const uint32_t serial = serial_;
  // Handlers may play or stop this player; the list is taken out so that doing so is safe.
  std::vector<const ClipEvent*> events;
  // After the swap the loop owns its list, so a nested Update can clear and refill crossed_
  // without disturbing it. The pointers refer to events inside the clip held by the local shared
  // pointer.
  events.swap(crossed_);
  for (const ClipEvent* e : events) {
    if (onEvent) onEvent(*e);
    // Once a handler has called Play or Stop, the remaining events belong to the old playback and
    // are dropped.
    if (serial_ != serial) break;
  }
  // Gives the buffer back so that its capacity is reused next time; Update clears the old entries
  // before collecting. If a nested Update has left entries in crossed_, that buffer is kept
  // instead.
  if (crossed_.empty()) crossed_.swap(events);
}

}  // namespace fh
