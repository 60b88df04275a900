#include "framework/config/build_config_util.h"

#include <cctype>
#include <charconv>

#include "framework/config/build_config_loader.h"

namespace Vantor {
namespace {
// The result is a view into the argument, so the original string must outlive it. The casts are
// needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
}  // namespace

// The base class is built first, so the message copies `key` and `value` before the members move
// them away.
SettingParseError::SettingParseError(std::string key, std::string value, std::string_view expected)
    : std::runtime_error("build setting \"" + key + "\" = \"" + value + "\" is not " + std::string(expected)),
      key_(std::move(key)),
      value_(std::move(value)) {}

BuildConfiguration* BuildConfigUtil::Config() { return BuildConfigLoader::LoadConfiguration(); }

std::string BuildConfigUtil::Get(std::string_view key, std::string_view defValue) {
  const BuildConfiguration* config = Config();
  return config ? config->Get(key, defValue) : std::string(defValue);
}

int BuildConfigUtil::ParseInt(std::string_view key, const std::string& value) {
  std::string_view s = Trim(value);
  // from_chars accepts a leading minus but no plus, so the plus is removed by hand: " +42 " gives
  // 42.
  const bool plus = !s.empty() && s.front() == '+';
  if (plus) s.remove_prefix(1);
  int out = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Without the second test "+-5" would be read as -5. A lone "+" is empty by now, "12abc" stops
  // before its end, and 2147483648 fails as out of range for a 32-bit int.
  if (s.empty() || (plus && s.front() == '-') || ec != std::errc() || end != s.data() + s.size()) {
    throw SettingParseError(std::string(key), value, "a whole number");
  }
  return out;
}

bool BuildConfigUtil::ParseBool(std::string_view key, const std::string& value) {
  std::string lower(Trim(value));
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  throw SettingParseError(std::string(key), value, "\"true\" or \"false\"");
}

int BuildConfigUtil::GetInt(std::string_view key, int defValue) {
  const std::string v = Get(key, "");
  return v.empty() ? defValue : ParseInt(key, v);
}

bool BuildConfigUtil::GetBool(std::string_view key, bool defValue) {
  const std::string v = Get(key, "");
  return v.empty() ? defValue : ParseBool(key, v);
}

std::string BuildConfigUtil::Global(std::string_view key, std::string_view defValue) {
  const auto collection = BuildConfigLoader::LoadCollection();
  return collection ? collection->Get(key, defValue) : std::string(defValue);
}

bool BuildConfigUtil::DevelopmentBuild() {
  const auto user = BuildConfigLoader::LoadUserSettings();
  return user && user->DevelopmentBuild;
}

std::string_view BuildConfigUtil::ServerKey(Server server) {
  switch (server) {
    case Server::ParentsData:
      return "ParentsDataServer";
    case Server::Subscription:
      return "SubscriptionServer";
    case Server::Marketplace:
      return "MarketplaceServer";
    case Server::Advertisement:
      return "AdvertisementServer";
  }
  // Reached only by a value outside the enumeration, since every named server returns above.
  return "";
}

namespace {
std::string& BaseForRun() {
  static std::string base;
  return base;
}
}  // namespace

void BuildConfigUtil::SetServerBaseForRun(std::string base) { BaseForRun() = std::move(base); }

bool BuildConfigUtil::IsServerBase(std::string_view base) {
  std::string_view rest;
  if (base.starts_with("http://")) {
    rest = base.substr(7);
  } else if (base.starts_with("https://")) {
    rest = base.substr(8);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
  for (const char c : rest) {
    if (c <= ' ' || c == 0x7f || c == '?' || c == '#' || c == '@' || c == '\\') return false;
  }
  return true;
}

std::string BuildConfigUtil::ServerBase(Server server) {
  const std::string_view key = ServerKey(server);
  std::string base = BaseForRun();
  if (base.empty()) {
    if (const BuildConfiguration* config = Config()) base = config->Get(key, "");
  }
  if (base.empty()) base = Global(key, "");
  if (base.empty()) base = kDefaultServerBase;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace Vantor
