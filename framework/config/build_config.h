// The build configuration: which build this is (main scene, store, banner identifier, platform)
// and its key/value settings, as two resource files that the build tool writes and the app reads.
//
//   resources/BuildConfig.json   BuildConfigCollection: every build configuration of the app, the
//                                global settings, the objects meant to live for the whole run
//   resources/UserConfig.json    UserSettings: the build operator's choices, among them which
//                                configuration is in use (CurrentConfigIndex) and DevelopmentBuild
//
// Both are JSON objects (comments allowed) whose keys are the field names below; a key the type
// lacks, or a value of the wrong kind, is logged with the file and field and leaves the default.
// A file that does not parse reads as a missing resource (logged). Look-ups go through
// BuildConfigLoader and BuildConfigUtil (build_config_loader.h, build_config_util.h).
//
// Settings keys are compared exactly (case-sensitive); several records may carry the same key and
// look-ups take the first. The signing passwords (KeystorePass, KeystoreAliasPass) are build-tool
// settings the app never reads; the shipped files leave them empty and no password is committed.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"

namespace Vantor {

/// The build target of a configuration (stored as a name or its number).
enum class CustomBuildTarget {
  WebPlayer = 0,
  WebPlayerStreamed = 1,
  StandaloneOSXIntel = 2,
  StandaloneOSXIntel64 = 3,
  StandaloneOSXUniversal = 4,
  StandaloneWindows = 5,
  iPhone = 6,
  Android = 7,
  StandaloneLinux = 8,
  StandaloneLinux64 = 9,
  StandaloneLinuxUniversal = 10,
  StandaloneWindows64 = 11,
  MetroPlayer = 12,
  WP8Player = 13,
  Tizen = 14,
};

/// The store a build is for. Its names travel as text in the "store" field of server requests
/// (ToString), so they are part of the wire format.
enum class StoreType {
  Unknown = 0,
  Mac = 1,
  iOS = 2,
  Google = 3,
  Amazon = 4,
  Samsung = 5,
  WindowsPhone = 6,
  Windows8 = 7,
  WebPlayer = 8,
  WindowsStandalone = 9,
  LinuxStandartalone = 10,
  Tizen = 11,
};

std::string_view ToString(StoreType store);
std::string_view ToString(CustomBuildTarget target);

#define VANTOR_CONFIG_RECORD(Type, Name)              \
  static constexpr std::string_view kTypeName = Name; \
  static const ::fh::TypeInfo& StaticType();          \
  static void Reflect(::fh::TypeBuilder<Type>& t);

/// Key/value look-ups over a list of settings records (a configuration's or the global ones).
struct Settings {
  VANTOR_CONFIG_RECORD(Settings, "BuildConfigCollection.Settings")
  std::string Key;
  std::string Value;
};

class SettingsList {
 public:
  /// The Value of the first setting with `key`, else `defValue`.
  static std::string Get(const std::vector<Settings>& list, std::string_view key, std::string_view defValue);
  /// Sets the first matching setting's Value, or appends a new record.
  static void Put(std::vector<Settings>& list, std::string_view key, std::string_view value);
  static bool Contains(const std::vector<Settings>& list, std::string_view key);
  /// Removes every setting with `key`.
  static void Delete(std::vector<Settings>& list, std::string_view key);
};

/// The settings calls of a record that keeps its settings in `Other` (a configuration and the
/// collection): Get, Put, Contains, Delete and the indexer read over SettingsList.
template <class Record>
struct SettingsCalls {
  std::string Get(std::string_view key, std::string_view defValue = {}) const {
    return SettingsList::Get(Self().Other, key, defValue);
  }
  void Put(std::string_view key, std::string_view value) { SettingsList::Put(Self().Other, key, value); }
  bool Contains(std::string_view key) const { return SettingsList::Contains(Self().Other, key); }
  void Delete(std::string_view key) { SettingsList::Delete(Self().Other, key); }
  /// The indexer read: Get(key, "").
  std::string operator[](std::string_view key) const { return Get(key, ""); }

 private:
  const Record& Self() const { return static_cast<const Record&>(*this); }
  Record& Self() { return static_cast<Record&>(*this); }
};

/// One entry of the build's scene list (build tool).
struct SceneInfo {
  VANTOR_CONFIG_RECORD(SceneInfo, "BuildConfigCollection.SceneInfo")
  std::string Path;
  bool Enabled = false;
};

struct BuildConfiguration : SettingsCalls<BuildConfiguration> {
  VANTOR_CONFIG_RECORD(BuildConfiguration, "BuildConfigCollection.BuildConfiguration")
  std::string Name;
  std::string BundleIndetifier;
  std::string Version;
  int VersionCode = 0;
  std::string ProductName;
  /// The app's identifier at the maker's banner, marketplace and parents'-data servers.
  std::string BannerID;
  std::string SourceIcon;            ///< build tool: picture path
  std::vector<std::string> IconSet;  ///< build tool: picture paths
  std::vector<SceneInfo> Scenes;     ///< build tool
  /// The scene the splash opens and that "Main" stands for.
  std::string MainScene;
  std::string KeystoreAlias;      ///< build tool
  std::string KeystoreAliasPass;  ///< build tool; never read by the app, empty in shipped files
  bool SplitApk = false;
  bool SplitBinary = false;
  bool AndroidApplicationBundle = false;
  std::vector<std::string> InactiveExtension;
  std::vector<Settings> Other;
  CustomBuildTarget Platform = CustomBuildTarget::iPhone;
  StoreType Store = StoreType::iOS;
};

/// The resource "BuildConfig".
struct BuildConfigCollection : SettingsCalls<BuildConfigCollection> {
  VANTOR_CONFIG_RECORD(BuildConfigCollection, "BuildConfigCollection")
  std::vector<BuildConfiguration> BuildConfigs;
  /// The configuration in use; -1 for none. Overwritten from UserSettings on every look-up.
  int CurrentConfigIndex = -1;
  std::string Keystore = "AndroidKeystore.keystore";  ///< build tool
  std::string KeystorePass;                           ///< build tool; never read, empty when shipped
  bool GlobalObjects = false;                         ///< build tool
  std::vector<Settings> Other;
  /// Objects meant to live for the whole run; a non-empty list makes the loader component create
  /// the "[GlobalObjects]" holder.
  std::vector<std::shared_ptr<fh::Template>> DontDestroyObjects;

  /// The configuration at CurrentConfigIndex. Logs the error "Configuration is not selected" for
  /// -1, and "Configuration index <n> is out of range (<count> configurations)" for any other
  /// position outside BuildConfigs; nullptr then.
  BuildConfiguration* GetCurrentConfiguration();
};

/// The resource "UserConfig".
struct UserSettings {
  VANTOR_CONFIG_RECORD(UserSettings, "UserSettings")
  int CurrentConfigIndex = -1;
  bool SwitchPlatform = true;
  bool Build = true;
  bool RunAfterBuild = true;
  bool DevelopmentBuild = false;
  bool AddTimeToPath = true;
  /// The build time as text, "dd-MM-yyyy HH:mm:ss".
  std::string _buildTime;

  /// The build time read from `_buildTime`; nullopt when it does not have that form.
  std::optional<fh::ClockTime> BuildDateTime() const;
  /// Stores `time` minus one hour, in that form.
  void SetBuildDateTime(fh::ClockTime time);
};

#undef VANTOR_CONFIG_RECORD

}  // namespace Vantor

template <>
struct fh::ResourceLoader<Vantor::BuildConfigCollection> {
  static constexpr std::string_view kName = "BuildConfigCollection";
  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<Vantor::BuildConfigCollection> Load(const std::filesystem::path& file,
                                                             std::string_view);
};

template <>
struct fh::ResourceLoader<Vantor::UserSettings> {
  static constexpr std::string_view kName = "UserSettings";
  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<Vantor::UserSettings> Load(const std::filesystem::path& file, std::string_view);
};
