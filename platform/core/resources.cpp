/*
 * Resolves resource paths to files below an ordered list of roots and remembers, by type and path,
 * which loads succeeded and which failed. `Resources::Load` asks `cached` first, then `Locate`,
 * then `failedBefore`; only after that does it run the type's loader and pass the outcome to
 * `store` or `storeFailure`. Roots, cache and failures share one `ResourceState` belonging to the
 * run, so roots must be added before a load can find anything.
 */
#include "platform/core/resources.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/core/files.h"
#include "platform/core/run_context.h"

namespace fh {

namespace fs = std::filesystem;

namespace {
// What a file was when it failed to load: the same file unchanged fails the same way.
struct FileStamp {
  fs::path file;
  fs::file_time_type written;
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// The `error_code` overloads turn a missing or unreadable file into nullopt instead of an
// exception.
std::optional<FileStamp> StampOf(const fs::path& file) {
  std::error_code ec;
  FileStamp stamp{file, fs::last_write_time(file, ec), 0};
  if (ec) return std::nullopt;
  stamp.size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  return stamp;
}

struct ResourceState {
  std::vector<fs::path> roots;
  // The type is part of the key because `Load` casts the `shared_ptr<void>` back without a check.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
  std::map<std::pair<std::type_index, std::string>, FileStamp> failed;
};
// The run's (run_context.h): its roots, and what it loaded from them, go with it.
ResourceState& State() { return RunContext::Get<ResourceState>(); }
}  // namespace

void Resources::AddRoot(fs::path root) {
  auto& roots = State().roots;
  for (auto& r : roots) {
    // A repeated root keeps its earlier place in the search order. Paths compare as written, so
    // "res" and "./res" count as two roots.
    if (r == root) return;
  }
  roots.push_back(std::move(root));
}

void Resources::ClearRoots() {
  State().roots.clear();
  // Cached and failed entries were resolved against the old roots; holders of a resource keep
  // theirs alive.
  State().cache.clear();
  State().failed.clear();
}

const std::vector<fs::path>& Resources::Roots() { return State().roots; }

static bool SafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  const fs::path p(path);
  // Compares whole path parts: "a/../b" is refused, "a..b" passes.
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

std::optional<fs::path> Resources::Locate(std::string_view path, const std::vector<std::string>& extensions) {
  if (!SafeResourcePath(path)) return std::nullopt;
  std::error_code ec;
  // Root order outranks extension order: "x.json" in the first root wins over "x.txt" in the
  // second, even if ".txt" is listed first.
  for (const auto& root : State().roots) {
    for (const auto& ext : extensions) {
      fs::path f = root / (std::string(path) + ext);
      if (fs::is_regular_file(f, ec)) return f;
    }
  }
  return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& root : State().roots) {
    if (!fs::is_directory(root, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file(ec)) continue;
      std::string rel = fs::relative(it->path(), root, ec).generic_string();
      // With ".scene.json", "levels/a.scene.json" (19 characters, less 11) gives "levels/a". A
      // file named just ".scene.json" at the root is skipped, as its path would be empty.
      if (rel.size() > extension.size() &&
          rel.compare(rel.size() - extension.size(), extension.size(), extension) == 0) {
        out.push_back(rel.substr(0, rel.size() - extension.size()));
      }
    }
  }
  std::sort(out.begin(), out.end());
  // A path present under several roots is listed once; `unique` drops only neighbours, hence the
  // sort.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Resources::UnloadUnused() {
  // Only what nobody holds any more is forgotten.
  auto& cache = State().cache;
  // A count of 1 is the cache's own reference.
  std::erase_if(cache, [](const auto& e) { return e.second.use_count() <= 1; });
}

std::shared_ptr<void> Resources::cached(std::type_index t, std::string_view path) {
  auto& cache = State().cache;
  auto it = cache.find({t, std::string(path)});
  return it == cache.end() ? nullptr : it->second;
}

void Resources::store(std::type_index t, std::string_view path, std::shared_ptr<void> r) {
  State().cache[{t, std::string(path)}] = std::move(r);
}

bool Resources::failedBefore(std::type_index t, std::string_view path, const fs::path& file) {
  auto& failed = State().failed;
  auto it = failed.find({t, std::string(path)});
  if (it == failed.end()) return false;
  // A file that can no longer be stamped gives nullopt, which differs from the stored stamp and so
  // counts as changed.
  if (StampOf(file) == std::optional<FileStamp>(it->second)) return true;
  failed.erase(it);  // changed: worth another try
  return false;
}

void Resources::storeFailure(std::type_index t, std::string_view path, const fs::path& file) {
  // Without a stamp nothing is recorded, so the next load tries again.
  if (auto stamp = StampOf(file)) State().failed[{t, std::string(path)}] = *stamp;
}

std::optional<std::string> ReadFileText(const fs::path& file, size_t maxBytes) {
  // Files logs the failure with the path.
  auto text = Files::ReadText(file, maxBytes);
  if (!text) return std::nullopt;
  return std::move(*text.value);
}

std::shared_ptr<TextAsset> ResourceLoader<TextAsset>::Load(const fs::path& file,
                                                           std::string_view resourcePath) {
  auto text = ReadFileText(file);
  if (!text) return nullptr;
  auto a = std::make_shared<TextAsset>();
  a->name = fs::path(resourcePath).filename().string();
  a->text = std::move(*text);
  return a;
}

}  // namespace fh
