/*
 * Waits out a delay set in scene data, then makes one switch through SceneManager.
 */
#include "framework/scene/splash.h"

#include "framework/scene/scene_manager.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(Splash)

void Splash::Reflect(fh::TypeBuilder<Splash>& t) {
  t.field("_delay", &Splash::_delay)
      .field("_goToDefaultScene", &Splash::_goToDefaultScene)
      .field("_scene", &Splash::_scene)
      .op("Switch", &Splash::Switch);
}

void Splash::Start() { Invoke("Switch", _delay); }

void Splash::Switch() {
  // `_scene` is passed on as it stands: "Main" is not resolved here, unlike in
  // SceneManagerControl.
  SceneManager::Load(_goToDefaultScene ? SceneManager::MainSceneName() : _scene, false);
}

}  // namespace Vantor
