// Resources: shipped data found by path ("BuildConfig", "Xml/Localization/English",
// "appearing_effect", "Textures/...").
//
// A path names a file below one of the resource roots, without its extension; each resource type
// says which extensions it accepts (ResourceLoader<T>). Roots are searched in the order they were
// added (the source `resources/` folder first, then content generated at build time). A loaded
// resource is cached and shared. A missing or unreadable resource reads as absent (nullptr).
//
// A file that fails to load (damaged, unreadable) is remembered too: its loader logs the fault
// once, and later loads of it in the run give nullptr quietly, until the file changes (then it is
// tried again). A scene that names one broken mixer seventeen times says so once.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/files.h"

namespace fh {

/// Specialize for each resource type:
///   static constexpr std::string_view kName = "Template";
///   static std::vector<std::string> Extensions();        // {".template.json"}
///   static std::shared_ptr<T> Load(const std::filesystem::path& file, std::string_view resourcePath);
template <class T>
struct ResourceLoader;

/// Plain text or bytes: any file; the first match of .txt, .json, .xml, .bytes, or none.
struct TextAsset {
  std::string name;
  std::string text;
};

template <>
struct ResourceLoader<TextAsset> {
  static constexpr std::string_view kName = "Text";
  static std::vector<std::string> Extensions() { return {".txt", ".json", ".xml", ".bytes", ""}; }
  static std::shared_ptr<TextAsset> Load(const std::filesystem::path& file, std::string_view resourcePath);
};

class Resources {
 public:
  static void AddRoot(std::filesystem::path root);
  static void ClearRoots();
  static const std::vector<std::filesystem::path>& Roots();

  /// The first existing file for the path with one of the extensions; nullopt if none. Paths that
  /// climb out of the roots ("..", absolute) are refused.
  static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                     const std::vector<std::string>& extensions);

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    if (auto hit = cached(typeid(T), path)) return std::static_pointer_cast<T>(hit);
    auto file = Locate(path, ResourceLoader<T>::Extensions());
    if (!file) return nullptr;
    if (failedBefore(typeid(T), path, *file)) return nullptr;
    std::shared_ptr<T> r = ResourceLoader<T>::Load(*file, path);
    if (r) {
      store(typeid(T), path, r);
    } else {
      storeFailure(typeid(T), path, *file);
    }
    return r;
  }

  /// True when the resource's file failed to load before and has not changed since (its fault
  /// was logged then): callers that would add a line of their own about it stay quiet.
  template <class T>
  static bool HasFailed(std::string_view path) {
    auto file = Locate(path, ResourceLoader<T>::Extensions());
    return file && failedBefore(typeid(T), path, *file);
  }

  /// Every resource path below the roots whose file ends with `extension` (".scene.json").
  static std::vector<std::string> List(std::string_view extension);

  /// Forgets cached resources (the next Load reads the file again).
  static void UnloadUnused();

 private:
  static std::shared_ptr<void> cached(std::type_index t, std::string_view path);
  static void store(std::type_index t, std::string_view path, std::shared_ptr<void> r);
  static bool failedBefore(std::type_index t, std::string_view path, const std::filesystem::path& file);
  static void storeFailure(std::type_index t, std::string_view path, const std::filesystem::path& file);
};

/// Reads a whole file; nullopt (and an error line with the path) if it cannot be read or is larger
/// than `maxBytes`.
std::optional<std::string> ReadFileText(const std::filesystem::path& file,
                                        size_t maxBytes = Files::kMaxFileBytes);

}  // namespace fh
