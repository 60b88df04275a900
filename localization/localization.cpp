/*
 * Finds a language's XML files under the resource roots, parses them into key-to-text tables, and
 * answers lookups from the current language's table and the English one. Load() does the reading:
 * LanguageFiles() lists the paths in order and ReadFile() adds each to one StringTable, so later
 * files override earlier ones. Both tables, the current name and the change handlers live in one
 * LocalizationState, which Instance() makes on first use. Change() replaces the current table
 * before it runs the handlers, so they already see the new language.
 */
#include "localization/localization.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>  // Required for: parsing the language files

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace fh {

namespace fs = std::filesystem;

// -----------------------------------------------------------------------------------------------
// [SECTION] StringTable
// -----------------------------------------------------------------------------------------------

void StringTable::Set(const std::string& key, std::string text) {
  // index_ maps each key to its position in entries_. Setting "a", "b", then "a" again leaves the
  // order a, b, with the newer text for "a".
  auto it = index_.find(key);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(text);
    return;
  }
  // The size before the append is the position the new entry will take, so the index is written
  // first.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, std::move(text));
}

// The pointer leads into entries_, so a later Set may invalidate it. An entry with empty text
// still gives a non-null result.
const std::string* StringTable::Find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

std::vector<std::string> StringTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& e : entries_) keys.push_back(e.first);
  return keys;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Language files
// -----------------------------------------------------------------------------------------------

namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
// Elements inside elements; a language file needs three (file, language, entry) and some markup.
constexpr int kMaxElementDepth = 32;
constexpr const char* kEnglish = "English";
constexpr const char* kUnknown = "Unknown";
// Tried in this order within each root, and the first hit ends the search: beside German.xml, a
// German.txt is not read.
const char* const kExtensions[] = {".xml", ".txt", ""};

// Language names come from the device and from callers; only plain names reach the file system.
bool PlainName(std::string_view name) {
  // Dots and slashes are not in the accepted set, so a name like "../x" is refused before it
  // becomes part of a path.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_';
  });
}

bool TextFile(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return false;
  const std::string ext = p.extension().string();
  return ext == ".xml" || ext == ".txt" || ext.empty();
}

// The language's files: per resource root, "<name>.xml" (or .txt, or no extension), then the files
// of a folder "<name>/" sorted by name.
std::vector<fs::path> LanguageFiles(const std::string& language) {
  std::vector<fs::path> files;
  if (!PlainName(language)) return files;
  const std::string rel = std::string(Localization::LocalizationPath) + language;
  std::error_code ec;
  // Files of later roots come later in the list, so their entries replace those of earlier roots.
  for (const fs::path& root : Resources::Roots()) {
    for (const char* ext : kExtensions) {
      fs::path f = root / (rel + ext);
      if (fs::is_regular_file(f, ec)) {
        files.push_back(f);
        break;
      }
    }
    const fs::path dir = root / rel;
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> inDir;
    // The error_code overloads end the loop when the folder cannot be read, instead of throwing.
    // TextFile uses its own error code, so its checks do not disturb this one.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (TextFile(it->path())) inDir.push_back(it->path());
    }
    // Directory iteration has no specified order; sorting fixes which file wins when two hold the
    // same key.
    std::sort(inDir.begin(), inDir.end());
    files.insert(files.end(), inDir.begin(), inDir.end());
  }
  return files;
}

// The text of every descendant, in document order, entities already decoded by the parser (and
// blank text kept, so "a <b>b</b> c" keeps its spaces).
std::string InnerText(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      text += n.value();
    } else if (n.type() == pugi::node_element) {
      // The recursion depth is bounded because ReadFile rejects files that nest too deeply before
      // any text is gathered.
      text += InnerText(n);
    }
  }
  return text;
}

bool Blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

void ReadLanguageElement(const pugi::xml_node& language, const fs::path& file, StringTable& table) {
  // Attributes go in first, so a child element with the same key replaces the attribute's text.
  for (const pugi::xml_attribute& a : language.attributes()) table.Set(a.name(), a.value());
  for (const pugi::xml_node& child : language.children()) {
    // The parser is told to keep blank text, so the indentation between entries arrives here as
    // nodes; without this test each would be logged as an error.
    if (child.type() == pugi::node_pcdata && Blank(child.value())) continue;  // layout between entries
    if (child.type() != pugi::node_element) {
      Log::Errorf("Localization: \"{}\": text outside an entry in a language element (offset {})",
                  file.string(), child.offset_debug());
      continue;
    }
    const pugi::xml_attribute key = child.attribute("key");
    if (!key) {
      Log::Errorf("Localization: \"{}\": element <{}> without a \"key\" attribute (offset {})", file.string(),
                  child.name(), child.offset_debug());
      continue;
    }
    table.Set(key.value(), InnerText(child));
  }
}

void ReadFile(const fs::path& file, StringTable& table) {
  const std::optional<std::string> text = ReadFileText(file, kMaxFileBytes);
  if (!text) return;
  pugi::xml_document doc;
  // The default flags drop text that is only white space. With parse_ws_pcdata, "<b>a</b>
  // <b>b</b>" gives "a b" rather than "ab".
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!parsed) {
    Log::Errorf("Localization: skipping \"{}\": not well-formed XML ({} at offset {})", file.string(),
                parsed.description(), parsed.offset);
    return;
  }
  // Document order, any depth; a "language" inside another is read after its parent.
  // The entries' text is gathered by recursion, so the walk first makes sure the nesting is sane.
  struct Walker : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> found;
    bool tooDeep = false;
    bool for_each(pugi::xml_node& node) override {
      // Top-level nodes have depth 0, so depths 0 to 31 pass, and a node at depth 32, text
      // included, stops the walk.
      if (depth() >= kMaxElementDepth) {
        tooDeep = true;
        return false;
      }
      if (node.type() == pugi::node_element && std::string_view(node.name()) == "language")
        found.push_back(node);
      return true;
    }
  } walker;
  doc.traverse(walker);
  if (walker.tooDeep) {
    Log::Errorf("Localization: skipping \"{}\": elements nested deeper than {} levels", file.string(),
                kMaxElementDepth);
    return;
  }
  // Entries are added only after the whole walk has passed, so a file rejected above leaves the
  // table as it was.
  for (const pugi::xml_node& language : walker.found) ReadLanguageElement(language, file, table);
}

// -----------------------------------------------------------------------------------------------
// [SECTION] The instance
// -----------------------------------------------------------------------------------------------

struct LocalizationState {
  std::string current = kEnglish;
  StringTable strings;
  StringTable english;
  std::vector<std::pair<int, std::function<void()>>> onChanged;
  // Ids start at 1, which lets LanguageFollower use 0 for "not subscribed".
  int nextId = 1;

  void Change(const std::string& language) {
    current = language;
    // Only the presence of a file is tested. If German.xml exists but does not parse, current
    // stays "German" with an empty table, and lookups fall through to English.
    if (current == kUnknown || !Localization::HasResource(current)) current = kEnglish;
    strings = Localization::Load(current);
    // A copy: a handler may subscribe or unsubscribe while the event runs.
    const auto handlers = onChanged;
    // A handler removed during this loop is still called this once, and one added waits for the
    // next change. LanguageFollower's handler checks its Ref before calling Apply().
    for (const auto& [id, fn] : handlers) {
      if (fn) fn();
    }
  }
};

// One per engine, so a new engine (a new test) reads the files and the device language afresh.
struct LocalizationService : EngineService {
  explicit LocalizationService(Engine& /*engine*/) {}
  std::unique_ptr<LocalizationState> state;
};

// Holds the state used while no engine exists. It is separate from an engine's own state, so
// entries and subscriptions do not carry over between them.
std::unique_ptr<LocalizationState>& WithoutEngine() {
  static std::unique_ptr<LocalizationState> state;
  return state;
}

// The instance if one was made, without making one.
LocalizationState* Existing() {
  if (!Engine::Exists()) return WithoutEngine().get();
  auto* service = Engine::Current().FindService<LocalizationService>();
  return service ? service->state.get() : nullptr;
}

LocalizationState& Instance() {
  std::unique_ptr<LocalizationState>* slot = &WithoutEngine();
  if (Engine::Exists()) slot = &Engine::Current().Service<LocalizationService>().state;
  // The slot is filled before the tables load, so a nested call to Instance() would get this state
  // instead of starting another. English is loaded before Change() picks the device language.
  if (!*slot) {
    *slot = std::make_unique<LocalizationState>();
    (*slot)->english = Localization::Load(kEnglish);
    // The fallback of every language: without it, texts missing elsewhere show their keys.
    if ((*slot)->english.Empty()) {
      Log::Errorf(
          "Localization: no English texts (resource \"{}{}\" is missing or empty); texts without a "
          "translation show their keys",
          Localization::LocalizationPath, kEnglish);
    }
    (*slot)->Change(Application::systemLanguage());
  }
  return **slot;
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// [SECTION] Localization
// -----------------------------------------------------------------------------------------------

std::string Localization::Current() { return Instance().current; }

void Localization::SetCurrent(const std::string& language) { Instance().Change(language); }

std::string Localization::Get(const std::string& key, const std::optional<std::string>& defaultValue) {
  LocalizationState& s = Instance();
  if (const std::string* text = s.strings.Find(key)) return *text;
  // A given default wins over the English text, and an empty string counts as given.
  if (defaultValue) return *defaultValue;
  if (const std::string* text = s.english.Find(key)) return *text;
  return key + "_" + std::string(LocaleIdOf(s.current));
}

// Even when the current language is English, its table is separate from the fallback table, so a
// key added here does not appear in Keys().
void Localization::Set(const std::string& key, std::string value) {
  Instance().strings.Set(key, std::move(value));
}

bool Localization::HasKey(const std::string& key) {
  const LocalizationState& s = Instance();
  return s.strings.Has(key) || s.english.Has(key);
}

std::vector<std::string> Localization::Keys() { return Instance().english.Keys(); }

void Localization::Check(const std::vector<std::string>& supportLocalizations) {
  // Tables are loaded afresh, so entries added with Set do not count, and the current language and
  // its handlers are left alone. Keys found only in the other language are not reported.
  const StringTable english = Load(kEnglish);
  for (const std::string& language : supportLocalizations) {
    if (language == kEnglish) continue;
    const StringTable table = Load(language);
    if (table.Empty()) continue;
    for (const auto& [key, text] : english.Entries()) {
      if (!table.Has(key)) Log::Errorf("Localization Check: ({}) {} not found", language, key);
    }
  }
}

int Localization::SubscribeOnChanged(std::function<void()> fn) {
  LocalizationState& s = Instance();
  s.onChanged.emplace_back(s.nextId, std::move(fn));
  // Returns the id just stored, then advances the counter, so a removed id is not handed out
  // again.
  return s.nextId++;
}

void Localization::UnsubscribeOnChanged(int id) {
  // Existing() avoids building a state, and reading the language files, just to remove a handler.
  // An id that is not in the list changes nothing.
  if (LocalizationState* s = Existing())
    std::erase_if(s->onChanged, [id](const auto& e) { return e.first == id; });
}

std::string Localization::LocaleId() { return std::string(LocaleIdOf(Instance().current)); }

std::string_view Localization::LocaleIdOf(std::string_view language) {
  for (const LanguageInfo& l : kLanguages) {
    if (l.name == language) return l.localeId;
  }
  return "en";
}

// Nothing is cached here: each call reads the files again. A language without files gives an empty
// table and no error line.
StringTable Localization::Load(const std::string& language) {
  StringTable table;
  for (const fs::path& file : LanguageFiles(language)) ReadFile(file, table);
  Resources::UnloadUnused();
  return table;
}

bool Localization::HasResource(const std::string& language) { return !LanguageFiles(language).empty(); }

}  // namespace fh
