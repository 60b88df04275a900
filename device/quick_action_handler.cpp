#include "device/quick_action_handler.h"

#include <algorithm>

#include "framework/scene/scene_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/launcher_shortcuts.h"

namespace fh {

FH_DEFINE_TYPE(QuickActionHandler)
void QuickActionHandler::Reflect(TypeBuilder<QuickActionHandler>& t) {
  t.field("_scenes", &QuickActionHandler::_scenes);
}

void QuickActionHandler::Awake() {
  if (Exist) {
    Destroy(&gameObject());
    return;
  }
  live_ = true;
  DontDestroyOnLoad(&gameObject());
  Check();
  Exist = true;
}

// NOTE: the flag belongs to the run; a new engine (the next test) starts without a handler.
void QuickActionHandler::OnDestroy() {
  if (live_) Exist = false;
}

void QuickActionHandler::OnApplicationFocus(bool focused) {
  if (focused && live_) Check();
}

void QuickActionHandler::Check() {
  const std::optional<QuickAction> action = LauncherShortcuts::Current();
  const std::string name = action ? action->type : "none";
  LauncherShortcuts::Clear();
  if (name == "none") return;
  // The name comes from outside the app (a launcher, a command line): only the listed scenes.
  if (std::find(_scenes.begin(), _scenes.end(), name) == _scenes.end()) {
    Log::Warningf("quickActionHandler: the shortcut names no play scene: \"{}\"", name);
    return;
  }
  if (Engine::Current().scenes().BuildIndexOf(name) < 0) {
    Log::Warningf("quickActionHandler: the shortcut names no scene of the build: \"{}\"", name);
    return;
  }
  Log::Infof("quickActionHandler: opening from a shortcut\n{}", action->ToString());
  Vantor::SceneManager::Load(name, true);
}

}  // namespace fh
