// BuildConfigLoader: finds and caches the two configuration resources, and (as a component in the
// scene data) supplies them when the resources are missing and creates the "[GlobalObjects]" holder.
//
// Static look-ups (the caches live for the run, one fh::Engine; a new Engine starts empty):
//   LoadCollection()     the resource "BuildConfig", loaded once and cached; nullptr when missing
//   LoadUserSettings()   the resource "UserConfig", the same
//   LoadConfiguration()  the configuration in use, fetched on every call (nothing caches it):
//                        the collection's CurrentConfigIndex is overwritten from the user settings
//                        (-1 when there are none), then the record at that index is returned. No
//                        selection logs "Configuration is not selected", an index outside the list
//                        logs that it is out of range; both give nullptr. A record whose Platform is
//                        not the one this app was built for (BuiltPlatform) logs
//                        "Big trouble wrong platform!" and asks the app to quit
//                        (fh::Application::Quit), but is still returned.
//
// The component, when created: if another BuildConfigLoader is already loaded, its object is
// destroyed at once. Otherwise `_collection` and `_userSettings` (resource paths in the scene data)
// are cached where the resources themselves are missing, and if `_collection` lists
// DontDestroyObjects and no holder was made in this run, a new empty root object "[GlobalObjects]"
// with the persistent holder (BuildSystem::DontDestroy) is created.
#pragma once

#include <memory>

#include "framework/config/build_config.h"
#include "platform/core/component.h"

namespace Vantor {

class BuildConfigLoader : public fh::Component {
  FH_COMPONENT(BuildConfigLoader, fh::Component)
 public:
  static constexpr const char* kCollectionResource = "BuildConfig";
  static constexpr const char* kUserSettingsResource = "UserConfig";
  static constexpr const char* kHolderName = "[GlobalObjects]";

  static std::shared_ptr<BuildConfigCollection> LoadCollection();
  static std::shared_ptr<UserSettings> LoadUserSettings();
  /// Points into the cached collection; valid for the run. nullptr when there is none.
  static BuildConfiguration* LoadConfiguration();
  /// The platform this program was built for (Android on Android, StandaloneLinux64 on Linux, ...).
  static CustomBuildTarget BuiltPlatform();
  /// Whether this run already created the "[GlobalObjects]" holder.
  static bool HolderCreated();

  std::shared_ptr<BuildConfigCollection> _collection;
  std::shared_ptr<UserSettings> _userSettings;

  void Awake() override;
};

}  // namespace Vantor

namespace BuildSystem {

/// The persistent holder of "[GlobalObjects]": when created, a second live instance destroys its
/// own object; otherwise it becomes the instance, moves to the root and survives scene loads, and
/// with `_activateChild` activates every direct child. Registered as "BuildSystem.DontDestroy".
class DontDestroy : public fh::Component {
  FH_COMPONENT_NAMED(DontDestroy, fh::Component, "BuildSystem.DontDestroy")
 public:
  bool _activateChild = false;

  static DontDestroy* Instance() { return instance_.get(); }
  void Awake() override;

 private:
  static inline fh::Ref<DontDestroy> instance_;
};

}  // namespace BuildSystem
