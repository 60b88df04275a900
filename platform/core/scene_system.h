// Scenes: named sets of objects, loaded one at a time.
//
// A scene comes from a scene file (resource "Scenes/<name>", extension .scene.json) or from a
// builder registered in code (tests). The build list orders the shipped scenes; index 0 is the
// first scene of the app ("Splash").
//
// Loading is single-mode: every object not marked to survive scene loads (DontDestroyOnLoad) is
// destroyed and the sceneUnloaded listeners run, then the new scene's objects are created, awoken
// and enabled in file order, then OnSceneLoaded runs on every enabled component and the
// sceneLoaded listeners run; Start follows in the next frame's Start phase. At the next frame's
// loads, the cached resources that only the old scene held (Resources::UnloadUnused) are given
// back.
//
// LoadScene happens at the end of the current frame (phase 13 in engine.h). LoadSceneAsync starts
// reading at once; at the end of that frame the scene is ready (progress 0.9). If its activation is
// allowed it then switches at once (progress 1, isDone); if not, it holds at 0.9 and switches at
// the end of the first frame in which `allowSceneActivation` is true.
//
// A name that is neither a file nor a registered builder, or a file that does not parse, logs an
// error and leaves the current scene as it is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

class Engine;

struct SceneInfo {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool isLoaded = false;
};

class AsyncOperation {
 public:
  /// In [0, 1]; 0.9 when loaded but waiting for activation.
  float progress = 0;
  bool isDone = false;
  /// Done without a switch: the scene is missing or broken (its error was logged once).
  bool failed = false;
  /// Whether the scene may switch in as soon as it is loaded.
  bool allowSceneActivation = true;

 private:
  friend class SceneSystem;
  std::string name_;
  bool ready_ = false;
  std::shared_ptr<void> prepared_;
};

class SceneSystem {
 public:
  /// The handle of the survivors' own scene.
  static constexpr int kPersistentScene = 0;

  explicit SceneSystem(Engine& engine);

  void SetBuildList(std::vector<std::string> names);
  const std::vector<std::string>& buildList() const { return buildList_; }
  /// -1 when not in the build list.
  int BuildIndexOf(std::string_view name) const;

  /// A scene made by code instead of a file (tests, tools).
  void Register(std::string name, std::function<void()> builder);

  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  /// Whether a scene of that name is registered or has a file (it may still fail to build).
  bool Exists(std::string_view name) const;
  /// Loads now, outside the frame (start-up, tests). Returns false if the scene could not load.
  bool LoadSceneNow(std::string_view name);

  const SceneInfo& activeScene() const { return active_; }
  int activeHandle() const { return active_.handle; }

  int AddSceneLoaded(std::function<void(const SceneInfo&)> fn);
  void RemoveSceneLoaded(int id);
  /// Listeners told of a scene left behind as a load switches: its objects are destroyed (their
  /// memory is freed at the end of the frame) and the next scene's are not made yet.
  int AddSceneUnloaded(std::function<void(const SceneInfo&)> fn);
  void RemoveSceneUnloaded(int id);

  /// Engine phase 13.
  void ProcessLoads();

  /// Parses the scene's data ahead of the switch; nullptr (and an error line) if it cannot.
  std::shared_ptr<void> Prepare(std::string_view name);
  void Switch(std::string_view name, const std::shared_ptr<void>& prepared);

 private:
  Engine& engine_;
  std::vector<std::string> buildList_;
  std::vector<std::pair<std::string, std::function<void()>>> builders_;
  SceneInfo active_{1, "", -1, true};
  int nextHandle_ = 2;
  std::string pending_;
  bool hasPending_ = false;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
  std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> loaded_;
  std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> unloaded_;
  int nextId_ = 1;
  // The old scene's components are freed at the end of the frame that switched; what only they
  // held (sounds, parsed templates) is given back at the next frame's loads.
  bool unloadAfterSwitch_ = false;
};

}  // namespace fh
