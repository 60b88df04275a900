// BuildConfigUtil: typed look-ups in the build configuration (see build_config_loader.h).
//
//   std::string store = Vantor::BuildConfigUtil::Get("StoreUrl", "");
//   int level = Vantor::BuildConfigUtil::GetInt("StartLevel", 1);
//   std::string market = Vantor::BuildConfigUtil::ServerBase(Vantor::Server::Marketplace);
//
// Get, GetInt and GetBool read the settings of the configuration in use; Global the collection's
// global settings. Without a configuration (or collection), or without the key, they give the
// default. A value that is the empty string is returned as such by Get, and counts as missing for
// GetInt and GetBool. A value that does not parse (GetInt: a decimal int with an optional sign and
// surrounding spaces; GetBool: "true" or "false" in any letter case) reaches the caller as a
// SettingParseError exception naming the key and the value.
//
// The server base addresses are build settings: the configuration's setting under the server's key,
// else the global one, else kDefaultServerBase (the stand-in maker server on loopback).
// SetServerBaseForRun replaces all of them for one run (the app's `--server-base URL`).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/config/build_config.h"

namespace Vantor {

/// A configuration setting that is not a valid value of the requested type.
class SettingParseError : public std::runtime_error {
 public:
  SettingParseError(std::string key, std::string value, std::string_view expected);
  const std::string& key() const { return key_; }
  const std::string& value() const { return value_; }

 private:
  std::string key_;
  std::string value_;
};

/// The maker's servers the app talks to.
enum class Server { ParentsData, Subscription, Marketplace, Advertisement };

class BuildConfigUtil {
 public:
  static constexpr const char* kDefaultServerBase = "http://127.0.0.1:8765";

  /// BuildConfigLoader::LoadConfiguration().
  static BuildConfiguration* Config();
  static std::string Get(std::string_view key, std::string_view defValue);
  /// Throws SettingParseError for a value that is not a decimal int.
  static int GetInt(std::string_view key, int defValue);
  /// Throws SettingParseError for a value that is not "true"/"false" (any letter case).
  static bool GetBool(std::string_view key, bool defValue);
  static std::string Global(std::string_view key, std::string_view defValue);
  /// UserSettings.DevelopmentBuild; false when the user settings cannot be read.
  static bool DevelopmentBuild();

  /// The settings key of a server's base address ("ParentsDataServer", "SubscriptionServer",
  /// "MarketplaceServer", "AdvertisementServer").
  static std::string_view ServerKey(Server server);
  /// The server's base address, without a trailing slash.
  static std::string ServerBase(Server server);
  /// Every server at `base` for this run, whatever the configuration says; empty restores the
  /// configured addresses.
  static void SetServerBaseForRun(std::string base);
  /// True for an address that SetServerBaseForRun takes: "http://" or "https://", a host, no
  /// spaces, query or fragment.
  static bool IsServerBase(std::string_view base);

  /// The parsers behind GetInt and GetBool; `key` only names the setting in the error.
  static int ParseInt(std::string_view key, const std::string& value);
  static bool ParseBool(std::string_view key, const std::string& value);
};

}  // namespace Vantor
