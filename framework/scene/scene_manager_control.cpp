/*
 * Routes navigation operations named in scene data to SceneManager. The loads and reloads meet in
 * the private load, which resolves "Main" and then either switches at once or starts the fade
 * routine. Previous goes straight to SceneManager and so has no fade.
 */
#include "framework/scene/scene_manager_control.h"

#include "framework/scene/parental_gate_hook.h"
#include "framework/scene/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(SceneManagerControl)

void SceneManagerControl::Reflect(fh::TypeBuilder<SceneManagerControl>& t) {
  t.field("FadeLoad", &SceneManagerControl::FadeLoad)
      .op("Load", &SceneManagerControl::Load)
      .op("LoadWithoutLoader", &SceneManagerControl::LoadWithoutLoader)
      .op("LockerLoadWithoutLoader", &SceneManagerControl::LockerLoadWithoutLoader)
      .op("Reload", &SceneManagerControl::Reload)
      .op("ReloadWithoutLoader", &SceneManagerControl::ReloadWithoutLoader)
      .op("Previous", &SceneManagerControl::Previous);
}

namespace {
// Kept as a service of the current engine, so the handlers belong to that engine and not to the
// whole process.
struct FadeEventHolder : fh::EngineService {
  explicit FadeEventHolder(fh::Engine&) {}
  Event<bool> event;
};
}  // namespace

Event<bool>& SceneManagerControl::OnFadeEvent() {
  return fh::Engine::Current().Service<FadeEventHolder>().event;
}

void SceneManagerControl::load(std::string name, bool enableLoader) {
  if (name == "Main") name = SceneManager::MainSceneName();
  if (FadeLoad) {
    StartRoutine(FadeStep(std::move(name), enableLoader), "FadeStep");
  } else {
    SceneManager::Load(name, enableLoader);
  }
}

// The name is taken by value because the routine resumes after the wait, when a reference to the
// caller's string could dangle.
fh::Routine SceneManagerControl::FadeStep(std::string name, bool enableLoader) {
  OnFadeEvent().Raise(true);
  co_await fh::WaitForSeconds(1.0);
  SceneManager::Load(name, enableLoader);
}

void SceneManagerControl::Load(std::string name) { load(std::move(name), true); }
void SceneManagerControl::LoadWithoutLoader(std::string name) { load(std::move(name), false); }
void SceneManagerControl::LockerLoadWithoutLoader(std::string name) {
  // The gate may answer after this component is destroyed, so the closure holds a weak reference
  // and its own copy of the name.
  ParentalGateHook::Request([self = fh::Ref<SceneManagerControl>(this), name = std::move(name)] {
    if (!self) return;
    // The permit must carry the resolved name, because load replaces "Main" before SceneManager
    // sees it. It comes before the load, and must outlast the one-second wait when FadeLoad is
    // set.
    SceneManager::PermitGated(name == "Main" ? SceneManager::MainSceneName() : name);
    self->LoadWithoutLoader(name);
  });
}
void SceneManagerControl::Reload() { Load(fh::Engine::Current().scenes().activeScene().name); }
void SceneManagerControl::ReloadWithoutLoader() {
  LoadWithoutLoader(fh::Engine::Current().scenes().activeScene().name);
}
void SceneManagerControl::Previous() { SceneManager::Previous(); }

}  // namespace Vantor
