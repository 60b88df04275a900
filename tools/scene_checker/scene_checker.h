// The scene checker: builds every scene and template below the resource roots without running any
// component code, and returns every data error (unknown type, field, operation or enum value,
// unresolved reference), each naming the file, the object path and the field. Scenes are also
// checked for data that loads but cannot work: a wheel naming scenes the build lacks, and more than
// one object with DontDestroy (the second removes itself).
//
// Other resource kinds (animation controllers, clips) add their own checks by extension.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fh {

/// A check for one resource file: `path` is the resource path, `file` the file; append errors.
using ResourceCheck =
    std::function<void(const std::string& path, const std::string& file, std::vector<std::string>& errors)>;

class SceneChecker {
 public:
  /// Checks every file whose name ends with `extension` (".controller.json") with `check`.
  static void AddCheck(std::string extension, ResourceCheck check);

  /// Checks every scene (.scene.json), template (.template.json) and registered kind below the
  /// current resource roots. Needs an Engine; builds into a scratch scene and removes it again.
  /// Types must be registered first (the app's RegisterAllTypes).
  static std::vector<std::string> CheckAll();

  /// The number of files the last CheckAll looked at.
  static int FilesChecked();
};

}  // namespace fh
