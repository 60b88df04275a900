#include "menu/menu_pin.h"

#include "framework/scene/scene_manager.h"
#include "framework/scene/scene_manager_control.h"
#include "platform/anim/animator_component.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(MenuPin)
void MenuPin::Reflect(fh::TypeBuilder<MenuPin>& t) {
  t.field("Scene", &MenuPin::Scene).op("LoadScene", &MenuPin::LoadScene);
}

MenuPin::MenuPin() {
  touches_.OnMine(fh::GestureEvent::SimpleTap, [this](const fh::Gesture&) {
    if (auto* anim = GetComponent<fh::AnimatorComponent>()) anim->Play("Click");
  });
}

// NOTE: a pin with a SceneManagerControl of its own loads through it, so that the scene data can
// send the trip through the fade overlay (its FadeLoad) instead of cutting straight to the loader.
void MenuPin::LoadScene() {
  if (auto* control = GetComponent<SceneManagerControl>()) {
    control->Load(Scene);
  } else {
    SceneManager::Load(Scene, true);
  }
}

FH_DEFINE_TYPE(MenuCharacterTap)
void MenuCharacterTap::Reflect(fh::TypeBuilder<MenuCharacterTap>& t) {
  t.field("Scene", &MenuCharacterTap::Scene).op("LoadScene", &MenuCharacterTap::LoadScene);
}

MenuCharacterTap::MenuCharacterTap() {
  touches_.OnMine(fh::GestureEvent::SimpleTap, [this](const fh::Gesture&) { LoadScene(); });
}

void MenuCharacterTap::LoadScene() { SceneManager::Load(Scene, true); }

}  // namespace Vantor
