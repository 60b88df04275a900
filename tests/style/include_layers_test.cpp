// Reads every #include of the tree against the layers of cmake/Layers.cmake: no arrow points up a
// layer, none into another folder's detail/, and outside the engine no file includes a library
// that the engine wraps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;

// Empty items are dropped, so "a,,b," gives "a" and "b", and an empty list gives no items at all.
std::vector<std::string> Split(std::string_view list) {
  std::vector<std::string> out;
  std::string item;
  for (char c : list) {
    if (c == ',') {
      if (!item.empty()) out.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) out.push_back(item);
  return out;
}

// The order of layers carries the rule: a file may include from its own index or a lower one.
// Folders in above stand outside that order.
struct Rules {
  std::vector<std::string> layers;  ///< lowest first
  std::vector<std::string> above;   ///< may include any layer
  std::vector<std::string> platformOnly;
  std::set<std::string> exceptions;  ///< "file|header"

  // The FH_ macros are comma-separated lists that come from the build, so the test reads the same
  // layers as the build files.
  static Rules FromBuild() {
    Rules r{Split(FH_LAYERS), Split(FH_LAYERS_ABOVE), Split(FH_PLATFORM_ONLY_LIBRARIES), {}};
    for (const std::string& e : Split(FH_LAYER_EXCEPTIONS)) r.exceptions.insert(e);
    return r;
  }

  /// The index of the layer that holds `path` (the longest listed prefix), or none.
  std::optional<size_t> LayerOf(const std::string& path) const {
    // The added slash keeps a layer "menu" from claiming "menubar/x.h". Where one layer lies
    // inside another, the longer name wins: with "platform" and "platform/core" listed,
    // "platform/core/log.h" belongs to the second, whatever their order.
    std::optional<size_t> best;
    for (size_t i = 0; i < layers.size(); ++i) {
      const std::string& l = layers[i];
      if (path.starts_with(l + "/") && (!best || l.size() > layers[*best].size())) best = i;
    }
    return best;
  }
  bool Above(const std::string& path) const {
    for (const std::string& a : above)
      if (path.starts_with(a + "/")) return true;
    return false;
  }
};

bool IsSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

// Every breach in the sources under `root`, as "file:line: what".
std::vector<std::string> Breaches(const fs::path& root, const Rules& rules) {
  // Group 1 is the opening mark, which tells library headers from the tree's own, and group 2 is
  // the header's path. Spaces around the # are allowed.
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> out;
  std::vector<std::string> tops = rules.layers;
  tops.insert(tops.end(), rules.above.begin(), rules.above.end());
  std::set<fs::path> folders;
  // Only the first part of each name is kept, so "platform/core" and "platform/render" both give
  // "platform", and the set makes sure it is walked once.
  for (const std::string& t : tops) folders.insert(root / fs::path(t).begin()->string());
  for (const fs::path& folder : folders) {
    if (!fs::is_directory(folder)) continue;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
      // A folder that holds a CMakeCache.txt is a build tree; its generated and fetched sources
      // are not entered.
      if (it->is_directory() && fs::exists(it->path() / "CMakeCache.txt")) it.disable_recursion_pending();
      if (!it->is_regular_file() || !IsSource(it->path())) continue;
      // Relative and with forward slashes on every platform, the form in which layers, exceptions
      // and includes are written.
      const std::string file = fs::relative(it->path(), root).generic_string();
      const std::optional<size_t> from = rules.LayerOf(file);
      const bool above = rules.Above(file);
      // A file that no rule covers is skipped. Past this line from has a value whenever above is
      // false, which the uses of *from below rely on.
      if (!from && !above) continue;
      const bool usesEngineLibraries =
          above || rules.layers[*from].starts_with("platform/") || rules.layers[*from] == "tools";
      std::ifstream in(it->path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string header = m[2];
        // Every finding passes through here, so an exception silences any kind of breach, but just
        // for that one pair of file and header.
        const auto breach = [&](const std::string& what) {
          if (!rules.exceptions.contains(file + "|" + header))
            out.push_back(file + ":" + std::to_string(n) + ": " + what);
        };
        if (m[1] == "<") {
          for (const std::string& lib : rules.platformOnly) {
            if (!usesEngineLibraries && header.starts_with(lib))
              breach("<" + header + "> is the engine's to include; reach it through platform/");
          }
          // Library headers belong to no layer, so the checks below do not apply to them.
          continue;
        }
        // Comes before the exit for folders above the layers, so tests too must keep out of
        // another folder's detail/. For "platform/render/detail/quad.h" the owner is
        // "platform/render".
        if (const auto cut = header.find("/detail/"); cut != std::string::npos) {
          const std::string owner = header.substr(0, cut);
          if (!file.starts_with(owner + "/")) breach("\"" + header + "\" is inside " + owner + "'s detail/");
        }
        if (above) continue;
        const std::optional<size_t> to = rules.LayerOf(header);
        if (!to) {
          // Reported when the header is found from the root and not beside the including file. A
          // header in neither place, such as one from a library, is left alone.
          if (!fs::exists(it->path().parent_path() / header) && fs::exists(root / header))
            breach("\"" + header + "\" is in a folder that no layer lists");
          continue;
        }
        // Equal indices are files of the same layer, which may include each other.
        if (*to > *from) {
          breach("\"" + header + "\" points up, from " + rules.layers[*from] + " to " + rules.layers[*to]);
        }
      }
    }
  }
  return out;
}

std::string Join(const std::vector<std::string>& lines) {
  std::ostringstream s;
  for (const std::string& l : lines) s << "\n  " << l;
  return s.str();
}

TEST(IncludeLayers, EveryIncludeOfTheTreeKeepsToTheLayers) {
  const auto breaches = Breaches(FH_SOURCE_DIR, Rules::FromBuild());
  EXPECT_TRUE(breaches.empty()) << breaches.size()
                                << " include(s) break cmake/Layers.cmake:" << Join(breaches);
}

TEST(IncludeLayers, TheCheckFindsEachKindOfBreach) {
  TempDir dir;
  const auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((dir / file).parent_path());
    std::ofstream(dir / file) << text;
  };
  // Layer indices here are core 0, render 1, menu 2 and scenes 3; "tests" stands above them, and
  // "SDL" is kept for the engine.
  const Rules rules{{"platform/core", "platform/render", "menu", "scenes"}, {"tests"}, {"SDL"}, {}};
  write("platform/core/log.h", "");
  write("platform/render/detail/quad.h", "");
  // Has to pass whole: its own detail/, a lower layer, and a library that platform/ may use.
  write("platform/render/sprite.cpp",
        "#include \"platform/render/detail/quad.h\"\n#include \"platform/core/log.h\"\n#include <SDL.h>\n");
  // sprite.h is never written, yet the include counts, because a layer is judged by the path
  // alone.
  write("platform/core/bad.cpp", "#include \"platform/render/sprite.h\"\n");
  write("menu/window.cpp",
        "#include \"menu/window.h\"\n#include \"scenes/dragger.h\"\n  #  include <SDL2/SDL.h>\n"
        "#include \"platform/render/detail/quad.h\"\n#include \"local.h\"\n");
  write("menu/local.h", "");
  write("scenes/dragger.cpp", "#include \"menu/window.h\"\n#include \"elsewhere/thing.h\"\n");
  write("elsewhere/thing.h", "");
  // Both lines are allowed, since a folder above the layers may include any layer and the engine's
  // libraries.
  write("tests/menu/window_test.cpp", "#include \"scenes/dragger.h\"\n#include <SDL.h>\n");
  const std::vector<std::string> expected = {
      "menu/window.cpp:2: \"scenes/dragger.h\" points up, from menu to scenes",
      "menu/window.cpp:3: <SDL2/SDL.h> is the engine's to include; reach it through platform/",
      "menu/window.cpp:4: \"platform/render/detail/quad.h\" is inside platform/render's detail/",
      "platform/core/bad.cpp:1: \"platform/render/sprite.h\" points up, from platform/core to "
      "platform/render",
      "scenes/dragger.cpp:2: \"elsewhere/thing.h\" is in a folder that no layer lists",
  };
  auto found = Breaches(dir.path(), rules);
  // A directory walk has no fixed order, so the findings are sorted to match the expected list,
  // which is written in sorted order.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected) << Join(found);

  Rules tolerant = rules;
  tolerant.exceptions = {"menu/window.cpp|SDL2/SDL.h"};
  EXPECT_EQ(Breaches(dir.path(), tolerant).size(), expected.size() - 1);
}

}  // namespace
}  // namespace fh::test
