/*
 * Turns the two JSON configuration files into records and holds the logic that works on those
 * records. The field tables in the Reflect functions tie each JSON key to a member. The two Load
 * functions at the end read a file's text, parse it and fill a default-constructed record through
 * those tables, so a bad field costs only that field while a bad document costs the whole record.
 * Settings are plain vectors scanned from the front, which makes their order matter when a key
 * occurs twice. The build time stays text in its record and is checked only when somebody asks for
 * it as a time.
 */
#include "framework/config/build_config.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/reflect.h"

// Each number here must equal the enumerator's value in the header, because NameOf matches on the
// number alone. The store names below are sent to servers as they are spelled here,
// "LinuxStandartalone" included, so changing a spelling changes the requests.
FH_ENUM_NAMES(Vantor::CustomBuildTarget, {{"WebPlayer", 0},
                                          {"WebPlayerStreamed", 1},
                                          {"StandaloneOSXIntel", 2},
                                          {"StandaloneOSXIntel64", 3},
                                          {"StandaloneOSXUniversal", 4},
                                          {"StandaloneWindows", 5},
                                          {"iPhone", 6},
                                          {"Android", 7},
                                          {"StandaloneLinux", 8},
                                          {"StandaloneLinux64", 9},
                                          {"StandaloneLinuxUniversal", 10},
                                          {"StandaloneWindows64", 11},
                                          {"MetroPlayer", 12},
                                          {"WP8Player", 13},
                                          {"Tizen", 14}})
FH_ENUM_NAMES(Vantor::StoreType, {{"Unknown", 0},
                                  {"Mac", 1},
                                  {"iOS", 2},
                                  {"Google", 3},
                                  {"Amazon", 4},
                                  {"Samsung", 5},
                                  {"WindowsPhone", 6},
                                  {"Windows8", 7},
                                  {"WebPlayer", 8},
                                  {"WindowsStandalone", 9},
                                  {"LinuxStandartalone", 10},
                                  {"Tizen", 11}})

namespace Vantor {
namespace {
// Scans the name table for the enumerator's number. A number without a row gives "Unknown":
// StoreType(99) therefore reads the same as StoreType::Unknown, and for a build target, which has
// no such enumerator, the text means that no row matched.
template <class E>
std::string_view NameOf(E value) {
  for (const auto& [name, v] : fh::EnumNames<E>::values()) {
    if (v == int(value)) return name;
  }
  return "Unknown";
}
}  // namespace

std::string_view ToString(StoreType store) { return NameOf(store); }
std::string_view ToString(CustomBuildTarget target) { return NameOf(target); }

// -- Records ------------------------------------------------------------------------------------

FH_DEFINE_TYPE(Settings)
void Settings::Reflect(fh::TypeBuilder<Settings>& t) {
  t.field("Key", &Settings::Key).field("Value", &Settings::Value);
}

FH_DEFINE_TYPE(SceneInfo)
void SceneInfo::Reflect(fh::TypeBuilder<SceneInfo>& t) {
  t.field("Path", &SceneInfo::Path).field("Enabled", &SceneInfo::Enabled);
}

FH_DEFINE_TYPE(BuildConfiguration)
void BuildConfiguration::Reflect(fh::TypeBuilder<BuildConfiguration>& t) {
  using B = BuildConfiguration;
  // These strings are the keys looked for in the file, so "BundleIndetifier" has to keep its
  // spelling for as long as the data files use it. Renaming only the member is harmless; renaming
  // the string makes existing files lose the value.
  t.field("Name", &B::Name)
      .field("BundleIndetifier", &B::BundleIndetifier)
      .field("Version", &B::Version)
      .field("VersionCode", &B::VersionCode)
      .field("ProductName", &B::ProductName)
      .field("BannerID", &B::BannerID)
      .field("SourceIcon", &B::SourceIcon)
      .field("IconSet", &B::IconSet)
      .field("Scenes", &B::Scenes)
      .field("MainScene", &B::MainScene)
      .field("KeystoreAlias", &B::KeystoreAlias)
      .field("KeystoreAliasPass", &B::KeystoreAliasPass)
      .field("SplitApk", &B::SplitApk)
      .field("SplitBinary", &B::SplitBinary)
      .field("AndroidApplicationBundle", &B::AndroidApplicationBundle)
      .field("InactiveExtension", &B::InactiveExtension)
      .field("Other", &B::Other)
      .field("Platform", &B::Platform)
      .field("Store", &B::Store);
}

FH_DEFINE_TYPE(BuildConfigCollection)
void BuildConfigCollection::Reflect(fh::TypeBuilder<BuildConfigCollection>& t) {
  using C = BuildConfigCollection;
  t.field("BuildConfigs", &C::BuildConfigs)
      .field("CurrentConfigIndex", &C::CurrentConfigIndex)
      .field("Keystore", &C::Keystore)
      .field("KeystorePass", &C::KeystorePass)
      .field("GlobalObjects", &C::GlobalObjects)
      .field("Other", &C::Other)
      .field("DontDestroyObjects", &C::DontDestroyObjects);
}

FH_DEFINE_TYPE(UserSettings)
void UserSettings::Reflect(fh::TypeBuilder<UserSettings>& t) {
  using U = UserSettings;
  // The last key is "BuildTime", without the leading underscore of its member `_buildTime`; the
  // other keys equal their member names.
  t.field("CurrentConfigIndex", &U::CurrentConfigIndex)
      .field("SwitchPlatform", &U::SwitchPlatform)
      .field("Build", &U::Build)
      .field("RunAfterBuild", &U::RunAfterBuild)
      .field("DevelopmentBuild", &U::DevelopmentBuild)
      .field("AddTimeToPath", &U::AddTimeToPath)
      .field("BuildTime", &U::_buildTime);
}

// -- Settings look-ups ---------------------------------------------------------------------------

std::string SettingsList::Get(const std::vector<Settings>& list, std::string_view key,
                              std::string_view defValue) {
  // A key that is present with an empty Value returns that empty string, not `defValue`. With the
  // records A=1, A=2 a look-up of A gives "1".
  for (const Settings& s : list) {
    if (s.Key == key) return s.Value;
  }
  return std::string(defValue);
}

void SettingsList::Put(std::vector<Settings>& list, std::string_view key, std::string_view value) {
  for (Settings& s : list) {
    // Stops at the first match, the same record that Get reads. Putting 3 under A into A=1, A=2
    // leaves A=3, A=2, and Get then returns "3".
    if (s.Key == key) {
      s.Value = std::string(value);
      return;
    }
  }
  list.push_back({std::string(key), std::string(value)});
}

bool SettingsList::Contains(const std::vector<Settings>& list, std::string_view key) {
  return std::any_of(list.begin(), list.end(), [&](const Settings& s) { return s.Key == key; });
}

void SettingsList::Delete(std::vector<Settings>& list, std::string_view key) {
  // Later duplicates have to go as well: if only the first record were erased, a hidden A=2 behind
  // A=1 would become the value that Get returns.
  std::erase_if(list, [&](const Settings& s) { return s.Key == key; });
}

// The result points into the BuildConfigs vector, so adding or removing configurations can leave
// it dangling.
BuildConfiguration* BuildConfigCollection::GetCurrentConfiguration() {
  if (CurrentConfigIndex == -1) {
    fh::Log::Error("Configuration is not selected");
    return nullptr;
  }
  // Negative values must be caught before the cast to size_t below, which would turn them into
  // huge positions. With two configurations the valid indexes are 0 and 1, and 2 is refused.
  if (CurrentConfigIndex < 0 || CurrentConfigIndex >= int(BuildConfigs.size())) {
    fh::Log::Errorf("Configuration index {} is out of range ({} configurations)", CurrentConfigIndex,
                    BuildConfigs.size());
    return nullptr;
  }
  return &BuildConfigs[size_t(CurrentConfigIndex)];
}

// -- Build time -----------------------------------------------------------------------------------

std::optional<fh::ClockTime> UserSettings::BuildDateTime() const {
  int d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
  // `tail` receives a character only if something follows the seconds; sscanf then reports 7
  // conversions instead of 6 and the text is refused.
  char tail = 0;
  // Exactly "dd-MM-yyyy HH:mm:ss": two-digit fields, a four-digit year, nothing after.
  if (_buildTime.size() != 19 ||
      std::sscanf(_buildTime.c_str(), "%2d-%2d-%4d %2d:%2d:%2d%c", &d, &mo, &y, &h, &mi, &s, &tail) != 6) {
    return std::nullopt;
  }
  // sscanf alone is too lenient, since %2d also accepts leading blanks and signs: " 1-02-2024
  // 10:00:00" has 19 characters and converts six fields. The listed positions are those of the
  // digits; 2, 5, 10, 13 and 16 hold the separators.
  for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u}) {
    if (_buildTime[i] < '0' || _buildTime[i] > '9') return std::nullopt;
  }
  // The upper limit of the day is left to the calendar check below. Hours, minutes and seconds
  // need no lower limit, because the digit check has already ruled out a minus sign.
  if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  // The clock counts nanoseconds from 1970 in 64 bits: years outside 1678-2261 do not fit.
  if (y < 1678 || y > 2261) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(mo)),
                                        std::chrono::day(unsigned(d))};
  // Refuses days that the month lacks: 29-02-2023 fails here, while 29-02-2024 passes.
  if (!ymd.ok()) return std::nullopt;
  return fh::DateTime::FromCivil(y, mo, d, h, mi, s);
}

void UserSettings::SetBuildDateTime(fh::ClockTime time) {
  // The hour is taken off before the split into calendar fields, so it borrows across midnight and
  // month ends: 01-03-2024 00:20:00 is stored as "29-02-2024 23:20:00". BuildDateTime does not add
  // the hour back, so reading after storing gives the earlier time. Fractions of a second are
  // dropped.
  const fh::DateTime t = fh::DateTime::From(time - std::chrono::hours(1));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                t.second);
  _buildTime = buf;
}

// -- Reading the resources -------------------------------------------------------------------------

namespace {
// Returns nullptr only when the text does not parse. Errors in single fields are logged and the
// record is still returned, so a non-null result does not mean that the file was free of errors.
template <class T>
std::shared_ptr<T> ParseRecord(std::string_view text, const std::string& file) {
  std::vector<std::string> errors;
  auto doc = fh::SceneFile::Parse(text, file, errors);
  if (!doc) {
    for (const auto& e : errors) fh::Log::Error(e);
    return nullptr;
  }
  auto out = std::make_shared<T>();
  fh::FieldReader reader;
  reader.file = file;
  fh::detail::ReadRecord(T::StaticType(), *doc, out.get(), reader);
  // A configuration file belongs to no scene, so there are no objects to search and the resolver
  // answers nullptr for whatever name it is given. Errors are read after this step so that any it
  // adds are logged too.
  reader.ResolveDeferred([](const std::string&) -> fh::GameObject* { return nullptr; });
  for (const auto& e : reader.errors()) fh::Log::Error(e);
  return out;
}

template <class T>
std::shared_ptr<T> LoadRecordFile(const std::filesystem::path& file) {
  // The size argument is 4 * 1048576 = 4194304. A failed read returns nullptr without a message
  // from this function, unlike a failed parse.
  auto text = fh::ReadFileText(file, std::size_t(4) << 20);
  if (!text) return nullptr;
  return ParseRecord<T>(*text, file.string());
}
}  // namespace

}  // namespace Vantor

// The second argument is ignored: the file path alone decides what is read, and each call builds a
// new record.
std::shared_ptr<Vantor::BuildConfigCollection> fh::ResourceLoader<Vantor::BuildConfigCollection>::Load(
    const std::filesystem::path& file, std::string_view) {
  return Vantor::LoadRecordFile<Vantor::BuildConfigCollection>(file);
}

std::shared_ptr<Vantor::UserSettings> fh::ResourceLoader<Vantor::UserSettings>::Load(
    const std::filesystem::path& file, std::string_view) {
  return Vantor::LoadRecordFile<Vantor::UserSettings>(file);
}
