#include "platform/core/prefs.h"

#include <climits>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/run_context.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using Value = std::variant<int, float, std::string>;

// A store file is held in memory whole; larger ones are treated as damaged, and a save that would
// write one is refused, since the next start could not read it.
std::size_t maxFileSize = Files::kMaxFileBytes;
// Decode accepts this number alone, so raising it makes every file saved before count as damaged
// unless Decode learns to read both.
constexpr int kFormat = 1;

struct Store {
  bool open = false;
  fs::path file;
  // The transparent comparator lets a string_view key be looked up without building a std::string.
  std::map<std::string, Value, std::less<>> values;
  // Set by changes, even by one that stores an equal value, and cleared by a successful save or a
  // load.
  bool dirty = false;
};

// The run's store (run_context.h); the Engine closes it, saving, before it goes.
Store& S() { return RunContext::Get<Store>(); }

// JSON has no literal for these values and the library would write them as null, which Decode
// rejects along with the whole file.
json EncodeFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return double(f);
}

std::optional<float> DecodeFloat(const json& j) {
  // A number beyond a float's range is damage, not infinity: the store writes those as text.
  if (j.is_number()) return JsonText::FiniteFloat(j);
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") return NAN;
    if (s == "inf") return INFINITY;
    if (s == "-inf") return -INFINITY;
  }
  return std::nullopt;
}

// Reads the store's values from the file text; on any fault returns the reason instead.
std::variant<std::map<std::string, Value, std::less<>>, std::string> Decode(const std::string& text) {
  // Measured on the raw text, before the parser sees it.
  if (JsonText::NestingDepth(text, false) > JsonText::kMaxDepth) return std::string("nested too deeply");
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return std::string("not valid JSON (damaged or cut short)");
  if (!doc.is_object()) return std::string("not a JSON object");
  const auto format = doc.find("prefs");
  // The number must be an integer: 1 passes, 1.0 and "1" do not.
  if (format == doc.end() || !format->is_number_integer() || format->get<std::int64_t>() != kFormat) {
    return std::string("missing or unknown \"prefs\" format number");
  }
  const auto values = doc.find("values");
  if (values == doc.end() || !values->is_object()) return std::string("missing \"values\" object");

  std::map<std::string, Value, std::less<>> out;
  for (const auto& [key, entry] : values->items()) {
    // One bad entry rejects the whole file, so no partly filled map gets out. {"int": 4, "float":
    // 1} fails here for having two tags.
    if (!entry.is_object() || entry.size() != 1) return "value of \"" + key + "\" is not one typed entry";
    const auto only = entry.begin();
    const std::string& type = only.key();
    const json& v = only.value();
    if (type == "int" && v.is_number_integer()) {
      // Parsed non-negative numbers are held unsigned and are compared as such:
      // 18446744073709551615 read as int64 would turn into -1 and pass the range test.
      const bool fits = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                            : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
      if (!fits) return "int \"" + key + "\" out of range";
      out.emplace(key, int(v.get<std::int64_t>()));
    } else if (type == "float" && DecodeFloat(v)) {
      out.emplace(key, *DecodeFloat(v));
    } else if (type == "string" && v.is_string()) {
      out.emplace(key, v.get<std::string>());
    } else {
      return "value of \"" + key + "\" has a bad type tag or value";
    }
  }
  return out;
}

// Moves a damaged file out of the way under the first free backup name.
std::optional<fs::path> KeepAside(const fs::path& file) {
  auto aside = Files::SetAside(file);
  if (!aside) return std::nullopt;
  return *aside;
}

void Load(const fs::path& file) {
  Store& s = S();
  s.open = true;
  s.file = file;
  s.values.clear();
  s.dirty = false;
  if (!Files::Exists(file)) return;

  auto text = Files::ReadText(file, maxFileSize);
  if (!text) {
    // Files has logged why (a damaged disk, or a pipe or folder in the file's place); keep it for
    // inspection and start empty, so that the next save can make the file anew.
    if (const auto backup = KeepAside(file)) {
      Log::Infof("Prefs: \"{}\" was kept aside as \"{}\"; starting with an empty store", Paths::ForLog(file),
                 Paths::ForLog(*backup));
    }
    return;
  }
  auto decoded = Decode(*text);
  if (auto* values = std::get_if<0>(&decoded)) {
    s.values = std::move(*values);
    return;
  }
  const std::string& reason = std::get<1>(decoded);
  const auto backup = KeepAside(file);
  Log::Errorf("Prefs: \"{}\" is damaged ({}); {}; starting with an empty store", Paths::ForLog(file), reason,
              backup ? "kept aside as \"" + Paths::ForLog(*backup) + "\""
                     : std::string("it could not be kept aside"));
}

Store& Opened() {
  Store& s = S();
  if (!s.open) Load(Paths::PersistentDataPath() / "prefs.json");
  return s;
}

// Null for a missing key and for a value of another type. The pointer leads into the map, so it
// holds only until that entry changes or the store is reloaded; the getters copy from it at once.
template <class T>
const T* Find(std::string_view key) {
  Store& s = Opened();
  auto it = s.values.find(key);
  return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Assigning the variant replaces the old value's type too, so an int key can become a string.
void Put(std::string_view key, Value v) {
  Store& s = Opened();
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    s.values.emplace(std::string(key), std::move(v));
  } else {
    it->second = std::move(v);
  }
  s.dirty = true;
}

}  // namespace

void Prefs::Open(const fs::path& file) {
  // Must come before Load, which clears the values and takes over the file path.
  if (S().open && S().dirty) Save();
  Load(file);
}

void Prefs::Close() {
  if (S().open && S().dirty) Save();
  S() = Store{};
}

fs::path Prefs::File() { return Opened().file; }

// Writes even when nothing is dirty, and opens the default store first if none is open.
bool Prefs::Save() {
  Store& s = Opened();
  json values = json::object();
  for (const auto& [key, v] : s.values) {
    if (const int* i = std::get_if<int>(&v)) {
      // The doubled braces build an object with one member, {"int": 4}, which is the shape Decode
      // demands.
      values[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&v)) {
      values[key] = {{"float", EncodeFloat(*f)}};
    } else {
      values[key] = {{"string", std::get<std::string>(v)}};
    }
  }
  const json doc = {{"prefs", kFormat}, {"values", std::move(values)}};
  // Compact, so that whatever fits in memory under the cap fits on the disk too. Replace bad UTF-8
  // rather than throw: a stray byte must not cost the whole save.
  const std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > maxFileSize) {
    Log::Errorf(
        "Prefs: not saved to \"{}\": the store would be {} bytes, over the limit of {}; the last saved file "
        "is kept",
        s.file.string(), text.size(), maxFileSize);
    return false;
  }
  if (!Files::WriteAtomic(s.file, text)) return false;
  // Reached only after a successful write; a failed one leaves the mark, so a later Open or Close
  // tries again.
  s.dirty = false;
  return true;
}

// True for a value of any type, so a key can exist while GetInt still returns its default.
bool Prefs::HasKey(std::string_view key) {
  const Store& s = Opened();
  return s.values.find(key) != s.values.end();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Prefs::DeleteKey(std::string_view key) {
  Store& s = Opened();
  auto it = s.values.find(key);
  // A missing key leaves the store unmarked, so no save follows from it.
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

void Prefs::SetSizeLimit(std::size_t bytes) { maxFileSize = bytes != 0 ? bytes : Files::kMaxFileBytes; }

void Prefs::DeleteAll() {
  Store& s = Opened();
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

}  // namespace fh
