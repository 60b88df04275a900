#include "framework/scene/scene_manager_load.h"

#include "framework/scene/fade_out.h"
#include "framework/scene/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/page_packages.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"

namespace Vantor {

FH_DEFINE_TYPE(SceneManagerLoad)

void SceneManagerLoad::Reflect(fh::TypeBuilder<SceneManagerLoad>& t) {
  t.field("_allowSceneActivation", &SceneManagerLoad::_allowSceneActivation)
      .field("_unloadResources", &SceneManagerLoad::_unloadResources)
      .field("_minimumShowTime", &SceneManagerLoad::_minimumShowTime);
}

void SceneManagerLoad::Start() {
  started_ = fh::Time::time;
  if (fh::GameObject::Find("FadeOut")) FadeOut::FadeIn(false);
  StartRoutine(Work(), "Work");
}

fh::Routine SceneManagerLoad::Work() {
  const std::string levelName = SceneManager::LastLevel();
  if (_unloadResources) co_await MemoryStep();
  // The scene's sounds may still be on their way to the page: the spinner shows meanwhile.
  if (fh::PagePackagesPending()) {
    fh::Log::Infof("SceneManagerLoad: '{}' waits for the page's content", levelName);
    while (fh::PagePackagesPending()) co_await fh::NextFrame();
  }
  async = fh::Engine::Current().scenes().LoadSceneAsync(levelName);
  async->allowSceneActivation = _allowSceneActivation && _minimumShowTime <= 0;
  if (_minimumShowTime > 0) co_await MinimumShow();
  if (!_allowSceneActivation) co_await ActivationPoll();
  while (!async->isDone) co_await fh::NextFrame();
  // NOTE: a scene that cannot be loaded would leave the child on the spinner for good; the run
  // goes back to where it came from instead (the error names the scene).
  if (async->failed) {
    fh::Log::Infof("SceneManagerLoad: '{}' did not load; back to the previous scene", levelName);
    SceneManager::Previous();
  }
}

fh::Routine SceneManagerLoad::ActivationPoll() {
  for (;;) {
    if (async->isDone || async->progress >= 0.9f) {
      async->allowSceneActivation = true;
      co_return;
    }
    co_await fh::NextFrame();
  }
}

fh::Routine SceneManagerLoad::MinimumShow() {
  while (fh::Time::time - started_ < _minimumShowTime) co_await fh::NextFrame();
  if (_allowSceneActivation) async->allowSceneActivation = true;
}

fh::Routine SceneManagerLoad::MemoryStep() {
  co_await fh::WaitForSeconds(1.5);
  DoUnloadResources();
  // Nothing to collect in C++; what nothing holds any more is freed, over a frame.
  fh::Resources::UnloadUnused();
  co_await fh::NextFrame();
  co_await fh::WaitForSeconds(1.0);
}

}  // namespace Vantor

namespace Vantor {

FH_DEFINE_TYPE(AtlasSceneManagerLoad)

void AtlasSceneManagerLoad::Reflect(fh::TypeBuilder<AtlasSceneManagerLoad>&) {}

void AtlasSceneManagerLoad::DoUnloadResources() { fh::Resources::UnloadUnused(); }

}  // namespace Vantor
