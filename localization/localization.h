// Localization: the app's string table, English as the fallback and one current language.
//
// Texts come from XML language files, one per language, at the resource path
// "Xml/Localization/<language name>" (resources/Xml/Localization/German.xml; a folder of that name
// may hold more files, read after it, by name). Language names are English names as the device
// reports them ("German"); the table of shipped languages and their locale ids is kLanguages.
//
// File format: every element named "language", at any depth, is read. Each of its attributes is an
// entry (name -> value); each child element with a "key" attribute is an entry (key -> the child's
// text, all descendants' text joined, entities decoded). Later entries replace earlier ones.
//
//   <resources><language name="Deutsch">
//     <string key="play">Spielen</string>
//   </language></resources>
//
// Lookup Get(key, default): the current language's text; else `default` when given; else the
// English text; else key + "_" + the locale id ("logo_de"), which per-language picture names use.
//
// Failures: a device language of "Unknown" or without a file runs in English, silently. A file
// that is not well-formed XML is skipped with an error line naming it; a child of "language" that
// is not an element or has no "key" is skipped with an error line naming the file. Files larger
// than 4 MiB are refused (error line). Language names with anything but letters, digits, spaces,
// "-" and "_" have no file.
//
// State: made on first use per engine (so each test starts afresh): the English table is read
// once, then the device language (Application::systemLanguage()). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fh {

/// Key -> text, keeping the order in which keys were first added.
class StringTable {
 public:
  /// Adds the entry, or replaces the text of an existing key in its place.
  void Set(const std::string& key, std::string text);
  const std::string* Find(const std::string& key) const;
  bool Has(const std::string& key) const { return index_.count(key) != 0; }
  bool Empty() const { return entries_.empty(); }
  std::size_t Size() const { return entries_.size(); }
  std::vector<std::string> Keys() const;
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

struct LanguageInfo {
  std::string_view name;
  std::string_view localeId;
};

/// The fourteen languages the app knows, with their locale ids.
inline constexpr LanguageInfo kLanguages[] = {
    {"German", "de"},  {"Dutch", "nl"},        {"English", "en"}, {"Spanish", "es"},    {"French", "fr"},
    {"Italian", "it"}, {"Japanese", "ja"},     {"Korean", "ko"},  {"Portuguese", "pt"}, {"Russian", "ru"},
    {"Swedish", "sv"}, {"Chinese", "zh-Hans"}, {"Thai", "th"},    {"Arabic", "ar"},
};

class Localization {
 public:
  /// The resource folder of the language files.
  static constexpr std::string_view LocalizationPath = "Xml/Localization/";

  /// The current language name ("English" after a fallback).
  static std::string Current();
  /// Changes the language: "Unknown" or a name without a file becomes "English"; the current
  /// table is read afresh (dropping Set entries) and OnChanged is raised.
  static void SetCurrent(const std::string& language);

  static std::string Get(const std::string& key,
                         const std::optional<std::string>& defaultValue = std::nullopt);
  /// Adds or replaces an entry of the current language's table (lost at the next change).
  static void Set(const std::string& key, std::string value);
  /// In the current table or the English one.
  static bool HasKey(const std::string& key);
  /// The English table's keys, in file order.
  static std::vector<std::string> Keys();

  /// Logs "Localization Check: (<language>) <key> not found" for every English key that a
  /// language of the list lacks. English and languages without entries are skipped.
  static void Check(const std::vector<std::string>& supportLocalizations);

  /// Called after every language change. Returns an id for Unsubscribe.
  static int SubscribeOnChanged(std::function<void()> fn);
  static void UnsubscribeOnChanged(int id);

  /// The locale id of the current language ("en" for a name not in kLanguages).
  static std::string LocaleId();
  static std::string_view LocaleIdOf(std::string_view language);

  /// Every entry of the language's files; empty when it has none.
  static StringTable Load(const std::string& language);
  /// Whether the language has at least one file.
  static bool HasResource(const std::string& language);
};

}  // namespace fh
