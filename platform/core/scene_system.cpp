/*
 * Loading runs in two steps: Prepare turns a name into a builder or a parsed file without touching
 * the running scene, and Switch then tears the active scene down and fills a new one. LoadScene
 * and LoadSceneAsync only record a request. ProcessLoads carries requests out, asynchronous ones
 * first in the order made, then the one pending name, so that name ends up active if both switch.
 * LoadSceneNow takes both steps at once.
 */
#include "platform/core/scene_system.h"

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/detail/engine_access.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"

namespace fh {

namespace {
// What Prepare hands to Switch: a parsed file or a registered builder.
struct PreparedScene {
  // Set only for a scene file, along with its path for error messages; Switch reads it when there
  // is no builder.
  std::shared_ptr<nlohmann::json> doc;
  std::string file;
  std::function<void()> builder;
};
}  // namespace

SceneSystem::SceneSystem(Engine& engine) : engine_(engine) {}

void SceneSystem::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

int SceneSystem::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i] == name) return int(i);
  }
  return -1;
}

// Registering a name again replaces its builder, so names in the list stay unique.
void SceneSystem::Register(std::string name, std::function<void()> builder) {
  for (auto& [n, b] : builders_) {
    if (n == name) {
      b = std::move(builder);
      return;
    }
  }
  builders_.emplace_back(std::move(name), std::move(builder));
}

// There is one slot and the last call wins: asking for A and then B in one frame loads only B.
void SceneSystem::LoadScene(std::string_view name) {
  pending_ = std::string(name);
  hasPending_ = true;
}

void SceneSystem::LoadScene(int buildIndex) {
  if (buildIndex < 0 || size_t(buildIndex) >= buildList_.size()) {
    Log::Errorf("Scene with build index {} couldn't be loaded: the build has {} scenes", buildIndex,
                buildList_.size());
    return;
  }
  LoadScene(buildList_[size_t(buildIndex)]);
}

// The queue shares the operation with the caller, so the load goes on even if the caller drops it.
std::shared_ptr<AsyncOperation> SceneSystem::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  op->name_ = std::string(name);
  async_.push_back(op);
  return op;
}

bool SceneSystem::Exists(std::string_view name) const {
  for (const auto& [n, b] : builders_) {
    if (n == name) return true;
  }
  return !name.empty() && Resources::Locate("Scenes/" + std::string(name), {".scene.json"}).has_value();
}

// Builders are searched first, so a registered scene hides a file of the same name.
std::shared_ptr<void> SceneSystem::Prepare(std::string_view name) {
  auto p = std::make_shared<PreparedScene>();
  for (auto& [n, b] : builders_) {
    if (n == name) {
      p->builder = b;
      return p;
    }
  }
  auto file = Resources::Locate("Scenes/" + std::string(name), {".scene.json"});
  if (!file) {
    Log::Errorf(
        "Scene '{}' couldn't be loaded because it has not been added to the build settings or the "
        "AssetBundle has not "
        "been loaded.",
        name);
    return nullptr;
  }
  auto text = ReadFileText(*file);
  if (!text) return nullptr;
  std::vector<std::string> errors;
  p->doc = SceneFile::Parse(*text, file->string(), errors);
  p->file = file->string();
  // Logged before the null test, so a parse that still gives a document reports its errors too.
  for (const auto& e : errors) Log::Error(e);
  if (!p->doc) return nullptr;
  return p;
}

void SceneSystem::Switch(std::string_view name, const std::shared_ptr<void>& prepared) {
  // The cast holds only for what Prepare returned, and a null must be turned away before this
  // call, as both callers do.
  auto* p = static_cast<PreparedScene*>(prepared.get());
  // Everything of the old scene goes; survivors live in their own scene.
  std::vector<GameObject*> old = engine_.Roots(active_.handle);
  for (GameObject* go : old) engine_.DestroyNow(go);
  detail::EngineAccess::Roots(active_.handle).clear();
  const SceneInfo left = active_;
  // Runs over a copy, so a listener may add or remove listeners; the change counts from the next
  // switch.
  for (auto& [id, fn] : std::vector(unloaded_)) Engine::Guard("sceneUnloaded", [&] { fn(left); });

  // Set before building, so activeHandle() already names the new scene while its objects are made.
  // The first switch gets handle 2, as 0 is the survivors' scene and 1 the initial one.
  active_ = SceneInfo{nextHandle_++, std::string(name), BuildIndexOf(name), false};
  if (p->builder) {
    Engine::Guard("scene builder", p->builder);
  } else {
    std::vector<std::string> errors;
    SceneFile::Build(*p->doc, p->file, active_.handle, errors);
    for (const auto& e : errors) Log::Error(e);
  }
  active_.isLoaded = true;
  unloadAfterSwitch_ = true;

  // Survivors hear about the load too.
  std::vector<Component*> listeners;
  for (int scene : {kPersistentScene, active_.handle}) {
    for (GameObject* root : engine_.Roots(scene)) {
      for (Component* c : root->GetComponentsInChildren<Component>(false)) {
        if (detail::EngineAccess::State(*c).enabledCalled) listeners.push_back(c);
      }
    }
  }
  const SceneInfo info = active_;
  for (Component* c : listeners) {
    Ref<Component> alive(c);
    if (alive) Engine::Guard("OnSceneLoaded", [&] { c->OnSceneLoaded(info); });
  }
  auto callbacks = loaded_;
  for (auto& [id, fn] : callbacks) Engine::Guard("sceneLoaded", [&] { fn(info); });
}

bool SceneSystem::LoadSceneNow(std::string_view name) {
  auto p = Prepare(name);
  if (!p) return false;
  Switch(name, p);
  return true;
}

void SceneSystem::ProcessLoads() {
  // Tested ahead of the loads below, so a switch made in this call is cleaned up by the next call.
  if (unloadAfterSwitch_) {
    unloadAfterSwitch_ = false;
    Resources::UnloadUnused();
  }
  // Asynchronous loads: ready at the end of the frame that began them; switch when allowed.
  auto ops = async_;
  // A copy, because a switch can run code that calls LoadSceneAsync and grows async_; such new
  // requests wait for the next call.
  for (auto& op : ops) {
    if (op->isDone) continue;
    if (!op->ready_) {
      op->prepared_ = Prepare(op->name_);
      op->ready_ = true;
      if (!op->prepared_) {
        // The platform's own error was logged; the operation ends without a switch.
        op->progress = 1;
        op->isDone = true;
        op->failed = true;
        continue;
      }
      op->progress = 0.9f;
    }
    if (op->allowSceneActivation) {
      Switch(op->name_, op->prepared_);
      // Lets go of the parsed data now, since the caller may keep the operation for long.
      op->prepared_ = nullptr;
      op->progress = 1;
      op->isDone = true;
    }
  }
  std::erase_if(async_, [](const std::shared_ptr<AsyncOperation>& o) { return o->isDone; });

  if (hasPending_) {
    // Cleared before loading, so a LoadScene made while the new scene is built stays pending for
    // the next call.
    hasPending_ = false;
    const std::string name = pending_;
    LoadSceneNow(name);
  }
}

int SceneSystem::AddSceneLoaded(std::function<void(const SceneInfo&)> fn) {
  // Both listener lists draw from one counter, so an id never appears in both.
  loaded_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void SceneSystem::RemoveSceneLoaded(int id) {
  std::erase_if(loaded_, [id](const auto& l) { return l.first == id; });
}

int SceneSystem::AddSceneUnloaded(std::function<void(const SceneInfo&)> fn) {
  unloaded_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void SceneSystem::RemoveSceneUnloaded(int id) {
  std::erase_if(unloaded_, [id](const auto& l) { return l.first == id; });
}

}  // namespace fh
