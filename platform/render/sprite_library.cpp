// Sprite library: resolution-aware sprite and sprite-set lookup below the resource roots.

#include "platform/render/sprite_library.h"

#include <map>
#include <tuple>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"

namespace fh {
namespace {

namespace fs = std::filesystem;

// The sets loaded in this engine, by resolution and folder path ("" for a root itself).
struct SpriteLibrary : EngineService {
  explicit SpriteLibrary(Engine&) {}
  SpriteResolution resolution = SpriteResolution::X1;
  std::map<std::pair<SpriteResolution, std::string>, SpriteSetPtr> sets;
  // Each root's own set of a folder, for sprites the first set lacks: loaded once, so that a
  // broken picture is decoded and reported once, not at every lookup.
  std::map<std::tuple<SpriteResolution, std::string, std::string>, SpriteSetPtr> rootSets;
};

SpriteLibrary* Library() { return Engine::Exists() ? &Engine::Current().Service<SpriteLibrary>() : nullptr; }

// Paths stay below the roots: no absolute paths, no "..".
bool SafePath(std::string_view path) {
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return false;
  for (const auto& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

// The sprite set of `folder` in one root, or nullptr.
SpriteSetPtr SetInRoot(const fs::path& root, std::string_view folder, SpriteResolution resolution) {
  std::error_code ec;
  fs::path base = folder.empty() ? root : root / fs::path(folder);
  fs::path sized = base / std::string(ToString(resolution));
  if (fs::is_directory(sized, ec)) return SpriteSet::Load(sized);
  if (!folder.empty() && fs::is_directory(base, ec)) return SpriteSet::Load(base);
  return nullptr;
}

SpriteSetPtr CachedSetInRoot(const fs::path& root, std::string_view folder, SpriteResolution resolution) {
  SpriteLibrary* lib = Library();
  if (!lib) return SetInRoot(root, folder, resolution);
  const auto key = std::make_tuple(resolution, root.string(), std::string(folder));
  auto it = lib->rootSets.find(key);
  if (it == lib->rootSets.end()) it = lib->rootSets.emplace(key, SetInRoot(root, folder, resolution)).first;
  return it->second;
}

SpriteSetPtr FindSet(std::string_view folder, SpriteResolution resolution) {
  for (const fs::path& root : Resources::Roots()) {
    if (SpriteSetPtr set = CachedSetInRoot(root, folder, resolution)) return set;
  }
  return nullptr;
}

}  // namespace

void SetSpriteResolution(SpriteResolution resolution) {
  if (SpriteLibrary* lib = Library()) lib->resolution = resolution;
}

SpriteResolution GetSpriteResolution() {
  SpriteLibrary* lib = Library();
  return lib ? lib->resolution : SpriteResolution::X1;
}

SpriteSetPtr LoadSpriteSet(std::string_view path) {
  if (!SafePath(path)) return nullptr;
  std::string folder(path);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  SpriteLibrary* lib = Library();
  SpriteResolution res = lib ? lib->resolution : SpriteResolution::X1;
  if (lib) {
    auto it = lib->sets.find({res, folder});
    if (it != lib->sets.end()) return it->second;
  }
  SpriteSetPtr set = FindSet(folder, res);
  // Absent sets are remembered too, so a missing folder is not searched for every lookup.
  if (lib) lib->sets[{res, folder}] = set;
  return set;
}

SpritePtr LoadSprite(std::string_view path) {
  if (path.empty() || path.back() == '/') return nullptr;
  size_t slash = path.rfind('/');
  std::string_view folder = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  SpriteSetPtr set = LoadSpriteSet(folder);
  if (SpritePtr sprite = set ? set->Find(name) : nullptr) return sprite;
  // Several roots may hold a folder of that name (shipped, generated, a test's own): the first
  // that has the picture wins.
  if (!SafePath(path)) return nullptr;
  const SpriteResolution res = GetSpriteResolution();
  for (const fs::path& root : Resources::Roots()) {
    SpriteSetPtr other = CachedSetInRoot(root, folder, res);
    if (SpritePtr sprite = other ? other->Find(name) : nullptr) return sprite;
  }
  return nullptr;
}

void FieldTraits<SpritePtr, void>::read(const Json& j, SpritePtr& v, FieldReader& r) {
  if (j.is_null()) return void(v = nullptr);
  if (!j.is_string()) return r.Error("expected a sprite path or null, got " + j.dump());
  v = LoadSprite(j.get<std::string>());
  if (!v) return r.Error("no sprite '" + j.get<std::string>() + "'");
  // A picture the data names is decoded as the data loads (behind the loader scene), not in the
  // first frame that shows it; the rest of its folder waits until something draws it.
  if (v->texture) v->texture->DecodeNow();
}

void FieldTraits<SpriteSetPtr, void>::read(const Json& j, SpriteSetPtr& v, FieldReader& r) {
  if (j.is_null()) return void(v = nullptr);
  if (!j.is_string()) return r.Error("expected a sprite set path or null, got " + j.dump());
  v = LoadSpriteSet(j.get<std::string>());
  if (!v) r.Error("no sprite set '" + j.get<std::string>() + "'");
}

}  // namespace fh
