/*
 * Exposes a scene name and a loader flag to scene data and forwards both to SceneManager::Load.
 */
#include "framework/scene/scene_loader.h"

#include "framework/scene/scene_manager.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(SceneLoader)

void SceneLoader::Reflect(fh::TypeBuilder<SceneLoader>& t) {
  t.field("Name", &SceneLoader::Name)
      .field("UsePreload", &SceneLoader::UsePreload)
      .op("Load", &SceneLoader::Load);
}

// Both fields are read at the call, so a changed Name counts from the next Load.
void SceneLoader::Load() { SceneManager::Load(Name, UsePreload); }

}  // namespace Vantor
