// The preference store file: the input is written as the store's file and opened. A file the
// store refuses must be kept aside as "<file>.corrupt"; a file it takes must come back unchanged
// through a save and a fresh open, together with values set after opening it.
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/prefs.h"

namespace {

struct Entry {
  std::string key;
  bool has;
  int i;
  float f;
  std::string s;
};

Entry Read(const std::string& key) {
  return {key, fh::Prefs::HasKey(key), fh::Prefs::GetInt(key, -7), fh::Prefs::GetFloat(key, -7.5f),
          fh::Prefs::GetString(key, "default")};
}

bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  const auto& dir = fh::fuzz::FreshScratch();
  const auto file = dir / "prefs.json";
  fh::fuzz::WriteFile(file, std::span<const uint8_t>(data, size));

  fh::Prefs::Open(file);
  FH_FUZZ_CHECK(std::filesystem::exists(file) || std::filesystem::exists(dir / "prefs.json.corrupt"));

  // The keys the file names, when it is JSON of the store's shape (the store decides the rest).
  std::vector<std::string> keys = {"RateUs", "first_start", ""};
  const auto json = nlohmann::json::parse(fh::fuzz::AsText(data, size), nullptr, false);
  if (json.is_object() && json.contains("values") && json["values"].is_object()) {
    for (const auto& [key, value] : json["values"].items()) {
      if (keys.size() > 64) break;
      keys.push_back(key);
    }
  }

  fh::Prefs::SetInt("fuzz.int", 12345);
  fh::Prefs::SetFloat("fuzz.float", -0.25f);
  fh::Prefs::SetString("fuzz.text", "A\xc3\xa9");
  keys.insert(keys.end(), {"fuzz.int", "fuzz.float", "fuzz.text"});

  std::vector<Entry> before;
  for (const auto& k : keys) before.push_back(Read(k));
  FH_FUZZ_CHECK(fh::Prefs::Save());
  fh::Prefs::Close();

  fh::Prefs::Open(file);
  FH_FUZZ_CHECK(!std::filesystem::exists(dir / "prefs.json.corrupt.1"));
  for (const Entry& b : before) {
    const Entry a = Read(b.key);
    FH_FUZZ_CHECK(a.has == b.has);
    FH_FUZZ_CHECK(a.i == b.i);
    FH_FUZZ_CHECK(SameFloat(a.f, b.f));
    FH_FUZZ_CHECK(a.s == b.s);
  }
  fh::Prefs::Close();
  return 0;
}
