// SpriteSet: loading a folder of PNGs with an optional manifest.

#include "platform/render/sprite_set.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/core/files.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Its extension is not .png, so the folder scan in ReadEntries cannot take the manifest for a
// picture.
constexpr std::string_view kManifest = "sprites.json";

// The extension is lower-cased before the comparison, so "A.PNG" counts. The unsigned char
// parameter matters: std::tolower is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool IsPng(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".png";
}

// Accepts exactly two finite numbers. The caller decides what a failure costs: ReadManifest keeps
// its default, while ReadEntry drops the sprite.
std::optional<Vec2> ReadVec2(const Json& j) {
  if (!j.is_array() || j.size() != 2) return std::nullopt;
  const auto x = JsonText::FiniteFloat(j[0]), y = JsonText::FiniteFloat(j[1]);
  if (!x || !y) return std::nullopt;
  return Vec2{*x, *y};
}

// Reads x, y, width, height in that order. Only the count and finiteness are checked here; whether
// the rectangle fits is left to Load, which knows the picture's size.
std::optional<Rect> ReadRect(const Json& j) {
  if (!j.is_array() || j.size() != 4) return std::nullopt;
  float f[4];
  for (size_t i = 0; i < 4; ++i) {
    const std::optional<float> v = JsonText::FiniteFloat(j[i]);
    if (!v) return std::nullopt;
    f[i] = *v;
  }
  return Rect{f[0], f[1], f[2], f[3]};
}

// One manifest entry or one unlisted PNG, before ids are settled.
struct Entry {
  std::string name;
  // Also the key of the picture cache in Load, so entries naming the same file share one texture.
  std::string file;
  // Absent means the whole picture, filled in by Load.
  std::optional<Rect> rect;
  Vec2 pivot;
  float ppu;
  // Absent means Load assigns the next number.
  std::optional<int> id;
};

// The manifest's defaults and its listed sprites; the defaults alone when there is no manifest.
struct Manifest {
  // ReadEntry copies these two into each entry before looking at the entry's own values, so they
  // must be settled before the list is read.
  Vec2 pivot{0.5f, 0.5f};
  float ppu = kDefaultPixelsPerUnit;
  std::vector<Entry> entries;
};

// One listed sprite, or nullopt (logged with its index) when the entry cannot be used.
std::optional<Entry> ReadEntry(const Json& s, size_t i, const Manifest& defaults,
                               const fs::path& manifestPath) {
  // Logs and yields nullopt, so "return bad(...)" both reports the entry and leaves ReadEntry.
  auto bad = [&](std::string_view why) {
    Log::Errorf("SpriteSet: [{}] sprite {} skipped: {}", manifestPath.string(), i, why);
    return std::nullopt;
  };
  // The order of the tests matters: indexing a const object by a missing key is undefined, and
  // get<std::string>() throws on another type.
  if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
    return bad("needs a \"name\"");
  Entry e{.name = s["name"].get<std::string>(), .pivot = defaults.pivot, .ppu = defaults.ppu};
  // A missing or non-string "file" falls back to the name, so "acorn" reads "acorn.png". The
  // fallback passes through the same folder check: the name "a/b" without a "file" is refused.
  e.file = s.contains("file") && s["file"].is_string() ? s["file"].get<std::string>() : e.name + ".png";
  // The file must be a plain name inside this folder.
  if (fs::path(e.file).filename().string() != e.file || e.file == "." || e.file == "..")
    return bad("\"file\" must name a picture in the folder");
  // The assignment inside the condition stores the rectangle and tests it at once; without the
  // key, e.rect stays empty.
  if (s.contains("rect") && !(e.rect = ReadRect(s["rect"]))) return bad("\"rect\" must be four numbers");
  if (s.contains("pivot")) {
    auto p = ReadVec2(s["pivot"]);
    if (!p) return bad("\"pivot\" must be two numbers");
    e.pivot = *p;
  }
  if (s.contains("pixelsPerUnit")) {
    // FiniteFloat runs first so that get<float>() only meets a number. Zero is refused because
    // world size is pixels divided by this value: 200 pixels at 100 per unit are 2 units wide.
    if (!JsonText::FiniteFloat(s["pixelsPerUnit"]) || s["pixelsPerUnit"].get<float>() <= 0)
      return bad("\"pixelsPerUnit\" must be a positive number");
    e.ppu = s["pixelsPerUnit"].get<float>();
  }
  if (s.contains("id")) {
    // The range is tested as int64_t before the value is narrowed to int, so 3000000000 is refused
    // instead of wrapping. Negative ids are refused, which leaves -1 free for IdOf to mean absent.
    if (!s["id"].is_number_integer() || s["id"].get<int64_t>() < 0 || s["id"].get<int64_t>() > INT32_MAX)
      return bad("\"id\" must be a whole number from 0");
    e.id = int(s["id"].get<int64_t>());
  }
  return e;
}

// The folder's manifest; a damaged one is logged and the pictures are used alone.
Manifest ReadManifest(const fs::path& manifestPath) {
  Manifest out;
  std::error_code ec;
  // A folder without a manifest is an ordinary case, so nothing is logged. The error_code overload
  // returns false on failure instead of throwing.
  if (!fs::exists(manifestPath, ec)) return out;
  auto bytes = Files::ReadBytes(manifestPath);
  // This text is what gets logged when ReadBytes returns nothing and the parser never runs.
  std::string error = "cannot be read";
  std::optional<Json> parsed;
  if (bytes) parsed = JsonText::Parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, error);
  // A default Json is null, not an object, so unreadable, unparsable and wrongly typed manifests
  // all take the one branch below.
  Json m = parsed ? std::move(*parsed) : Json();
  if (!m.is_object()) {
    Log::Errorf("SpriteSet: [{}] manifest is not a JSON object ({}); using the pictures alone",
                manifestPath.string(), parsed ? "another value" : error);
    return out;
  }
  if (m.contains("pivot")) {
    // A bad default costs only itself: the built-in value stays and the rest of the manifest is
    // still used.
    if (auto p = ReadVec2(m["pivot"]))
      out.pivot = *p;
    else
      Log::Errorf("SpriteSet: [{}] \"pivot\" must be two numbers", manifestPath.string());
  }
  if (m.contains("pixelsPerUnit")) {
    if (JsonText::FiniteFloat(m["pixelsPerUnit"]) && m["pixelsPerUnit"].get<float>() > 0)
      out.ppu = m["pixelsPerUnit"].get<float>();
    else
      Log::Errorf("SpriteSet: [{}] \"pixelsPerUnit\" must be a positive number", manifestPath.string());
  }
  // The conditional yields a temporary, a copy of the list when the key exists, and binding it to
  // a const reference keeps it alive to the end of the function.
  const Json& list = m.contains("sprites") ? m["sprites"] : Json::array();
  if (!list.is_array()) Log::Errorf("SpriteSet: [{}] \"sprites\" must be a list", manifestPath.string());
  // The is_array() test is repeated because an object also has a size but cannot be indexed by
  // number. A skipped entry still uses up its index, so logged indexes match positions in the
  // list.
  for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
    if (auto e = ReadEntry(list[i], i, out, manifestPath)) out.entries.push_back(std::move(*e));
  }
  return out;
}

// The manifest's sprites, then one sprite for each PNG of the folder that the manifest does not
// list (named after the file), in name order.
std::vector<Entry> ReadEntries(const fs::path& folder) {
  Manifest manifest = ReadManifest(folder / std::string(kManifest));
  std::set<std::string> listedFiles;
  // Only entries that passed ReadEntry are here. A PNG whose sole entry was rejected therefore
  // comes back below as a whole-picture sprite with the defaults.
  for (const Entry& e : manifest.entries) listedFiles.insert(e.file);
  // Directory order is unspecified, so the set sorts the names to keep automatic ids repeatable.
  // The order is by character code: "b10.png" comes before "b2.png".
  std::set<std::string> pngs;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && IsPng(e.path())) pngs.insert(e.path().filename().string());
  for (const std::string& file : pngs) {
    if (!listedFiles.count(file))
      manifest.entries.push_back({.name = fs::path(file).stem().string(),
                                  .file = file,
                                  .pivot = manifest.pivot,
                                  .ppu = manifest.ppu});
  }
  // A member of a local variable is not moved implicitly on return; without std::move the vector
  // would be copied.
  return std::move(manifest.entries);
}

}  // namespace

// The result is also the folder name that Load appends to its root.
std::string_view ToString(SpriteResolution r) { return r == SpriteResolution::X2 ? "2x" : "1x"; }

std::shared_ptr<SpriteSet> SpriteSet::Load(const fs::path& root, SpriteResolution resolution) {
  return Load(root / std::string(ToString(resolution)));
}

// Only a path that is not a folder gives nullptr; a folder with no usable pictures gives an empty
// set. Entries are gathered first, then each is tied to its texture, checked and registered.
std::shared_ptr<SpriteSet> SpriteSet::Load(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Log::Errorf("SpriteSet: [{}] is not a folder", folder.string());
    return nullptr;
  }
  std::string where = folder.string();
  const std::vector<Entry> entries = ReadEntries(folder);

  auto set = std::make_shared<SpriteSet>();
  set->name_ = folder.filename().string();
  // A path ending in a separator has an empty filename: for "art/2x/" the parent path is "art/2x",
  // whose filename gives "2x".
  if (set->name_.empty()) set->name_ = folder.parent_path().filename().string();

  std::map<std::string, TexturePtr> pictures;
  auto picture = [&](const std::string& file) -> TexturePtr {
    auto it = pictures.find(file);
    if (it != pictures.end()) return it->second;
    TexturePtr t;
    fs::path path = folder / file;
    // Files logs a picture that cannot be read, with its path.
    // Decoded when first drawn: a scene uses few of a folder's pictures.
    if (auto bytes = Files::ReadBytes(path)) t = Texture::DecodeWhenUsed(std::move(*bytes), path.string());
    // A null texture is stored too, so a broken atlas named by ten entries is read and logged
    // once.
    pictures[file] = t;
    return t;
  };

  // Listed ids first, then the rest numbered after the highest listed one, in entry order.
  int nextId = 0;
  // With listed ids 3 and 7 the automatic ones start at 8; with none they start at 0. Entries
  // skipped later still count here.
  for (const Entry& e : entries)
    if (e.id) nextId = std::max(nextId, *e.id + 1);
  for (const Entry& e : entries) {
    TexturePtr t = picture(e.file);
    if (!t) continue;
    Rect whole{0, 0, float(t->Width()), float(t->Height())};
    Rect r = e.rect.value_or(whole);
    // Touching the far edge is allowed: in a picture 64 wide, x 32 with width 32 passes and width
    // 33 does not.
    if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > whole.width ||
        r.y + r.height > whole.height) {
      Log::Errorf("SpriteSet: [{}] sprite \"{}\" skipped: rect lies outside its {}x{} picture", where, e.name,
                  t->Width(), t->Height());
      continue;
    }
    // Name and id are both checked before anything is stored, so the two maps and the list hold
    // the same sprites.
    if (set->byName_.count(e.name)) {
      Log::Errorf("SpriteSet: [{}] sprite \"{}\" named twice; the first is kept", where, e.name);
      continue;
    }
    int id = e.id.value_or(nextId);
    if (set->byId_.count(id)) {
      Log::Errorf("SpriteSet: [{}] sprite \"{}\" skipped: id {} is taken", where, e.name, id);
      continue;
    }
    // The counter moves only once an automatic id is really used, so skipped pictures leave no
    // gap: if the second of three unlisted files is broken, the others get 0 and 1.
    if (!e.id) ++nextId;
    auto sprite = std::make_shared<Sprite>(
        Sprite{.name = e.name, .id = id, .texture = t, .rect = r, .pivot = e.pivot, .pixelsPerUnit = e.ppu});
    set->byName_[e.name] = sprite;
    set->byId_[id] = sprite;
    set->sprites_.push_back(sprite);
  }
  // Sprites were added in entry order, and listed ids may come in any order. Ids are unique by
  // now, so the result is fully determined.
  std::sort(set->sprites_.begin(), set->sprites_.end(),
            [](const SpritePtr& a, const SpritePtr& b) { return a->id < b->id; });
  return set;
}

// The map is keyed by std::string without heterogeneous lookup, so the view is copied into a
// string first.
SpritePtr SpriteSet::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

SpritePtr SpriteSet::Find(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

int SpriteSet::IdOf(std::string_view name) const {
  SpritePtr s = Find(name);
  return s ? s->id : -1;
}

}  // namespace fh
