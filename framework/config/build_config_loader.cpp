#include "framework/config/build_config_loader.h"

#include "framework/lifecycle/live_instance.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Vantor {
namespace {

// A null pointer here means "not found so far", not "known to be missing": the next look-up tries
// the resource again. That also lets Awake put a fallback in later.
struct ConfigCache : fh::EngineService {
  explicit ConfigCache(fh::Engine&) {}
  std::shared_ptr<BuildConfigCollection> collection;
  std::shared_ptr<UserSettings> userSettings;
  bool holderCreated = false;
};

ConfigCache& Cache() { return fh::Engine::Current().Service<ConfigCache>(); }

}  // namespace

FH_DEFINE_TYPE(BuildConfigLoader)
void BuildConfigLoader::Reflect(fh::TypeBuilder<BuildConfigLoader>& t) {
  t.field("_collection", &BuildConfigLoader::_collection)
      .field("_userSettings", &BuildConfigLoader::_userSettings);
}

std::shared_ptr<BuildConfigCollection> BuildConfigLoader::LoadCollection() {
  ConfigCache& c = Cache();
  if (!c.collection) c.collection = fh::Resources::Load<BuildConfigCollection>(kCollectionResource);
  return c.collection;
}

std::shared_ptr<UserSettings> BuildConfigLoader::LoadUserSettings() {
  ConfigCache& c = Cache();
  if (!c.userSettings) c.userSettings = fh::Resources::Load<UserSettings>(kUserSettingsResource);
  return c.userSettings;
}

BuildConfiguration* BuildConfigLoader::LoadConfiguration() {
  const auto collection = LoadCollection();
  if (!collection) return nullptr;
  // NOTE: without user settings nothing is selected (rather than failing on the missing record).
  const auto user = LoadUserSettings();
  // This writes to the shared cached collection, so an index from the collection's own file, or
  // one set by hand, lasts only until the next call. With 3 in the collection and 0 in the user
  // settings, record 0 is returned.
  collection->CurrentConfigIndex = user ? user->CurrentConfigIndex : -1;
  BuildConfiguration* config = collection->GetCurrentConfiguration();
  if (!config) return nullptr;
  // Execution continues after the quit request, so callers still receive the record, and each
  // further call logs and asks again.
  if (config->Platform != BuiltPlatform()) {
    fh::Log::Error("Big trouble wrong platform!");
    fh::Application::Quit();
  }
  return config;
}

CustomBuildTarget BuildConfigLoader::BuiltPlatform() {
#if defined(__ANDROID__)
  return CustomBuildTarget::Android;
#elif defined(__APPLE__) && (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
  return CustomBuildTarget::iPhone;
#elif defined(__APPLE__)
  return CustomBuildTarget::StandaloneOSXUniversal;
#elif defined(_WIN64)
  return CustomBuildTarget::StandaloneWindows64;
#elif defined(_WIN32)
  return CustomBuildTarget::StandaloneWindows;
#elif (defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))) || defined(__EMSCRIPTEN__)
  // The browser build ships the desktop's configuration: its store, links and servers.
  return CustomBuildTarget::StandaloneLinux64;
#else
  return CustomBuildTarget::StandaloneLinux;
#endif
}

bool BuildConfigLoader::HolderCreated() { return Cache().holderCreated; }

void BuildConfigLoader::Awake() {
  // The search counts this component too, hence the comparison with 1. Its own object is destroyed
  // at once, so nothing after that call may touch a member.
  if (fh::FindObjectsOfType<BuildConfigLoader>().size() > 1) {
    fh::DestroyImmediate(&gameObject());
    return;
  }
  ConfigCache& c = Cache();
  if (!LoadCollection()) c.collection = _collection;
  if (!LoadUserSettings()) c.userSettings = _userSettings;
  // The scene's own `_collection` decides about the holder, even when the cached collection came
  // from the resource. The flag lives in the engine service, so a loader in a later scene makes no
  // second holder.
  if (_collection && !_collection->DontDestroyObjects.empty() && !c.holderCreated) {
    fh::GameObject* holder = fh::GameObject::Create(kHolderName);
    holder->AddComponent<BuildSystem::DontDestroy>();
    c.holderCreated = true;
  }
}

}  // namespace Vantor

namespace BuildSystem {

FH_DEFINE_TYPE(DontDestroy)
void DontDestroy::Reflect(fh::TypeBuilder<DontDestroy>& t) {
  t.field("_activateChild", &DontDestroy::_activateChild);
}

void DontDestroy::Awake() {
  if (!Vantor::BecomeLiveInstance(instance_, *this)) return;
  if (!_activateChild) return;
  // Works on a copy of the list, because activating a child can run code that adds or moves
  // children while the loop is under way.
  const std::vector<fh::Transform*> children = transform().children();
  for (fh::Transform* child : children) child->gameObject().SetActive(true);
}

}  // namespace BuildSystem
