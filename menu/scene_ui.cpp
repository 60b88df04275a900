/*
 * Switches groups of scene objects between interface modes and takes the player back to the main
 * scene. Both switches walk whole lists and keep no record of the current mode, so what is visible
 * depends on the calls made so far.
 */
#include "menu/scene_ui.h"

#include "framework/scene/scene_manager.h"
#include "platform/core/reflect.h"

namespace Vantor {
namespace {
void SetAll(const std::vector<fh::Ref<fh::GameObject>>& list, bool active) {
  for (const auto& go : list) {
    if (go) go->SetActive(active);
  }
}
}  // namespace

FH_DEFINE_TYPE(SceneUI)
void SceneUI::Reflect(fh::TypeBuilder<SceneUI>& t) {
  t.field("UIElements", &SceneUI::UIElements)
      .field("CamUIElements", &SceneUI::CamUIElements)
      .field("CarouselUIElements", &SceneUI::CarouselUIElements)
      .op("UIEnabled", &SceneUI::SetUIEnabled)
      .op("CarUIEnabled", &SceneUI::SetCarUIEnabled);
}

void SceneUI::SetUIEnabled(bool v) {
  SetAll(UIElements, v);
  // An object in both lists ends up as !v, because this pass runs last.
  SetAll(CamUIElements, !v);
}

void SceneUI::SetCarUIEnabled(bool v) {
  SetAll(UIElements, !v);
  SetAll(CarouselUIElements, v);
}

FH_DEFINE_TYPE(ReturnButtonController)
void ReturnButtonController::Reflect(fh::TypeBuilder<ReturnButtonController>& t) {
  t.op("OnClick", &ReturnButtonController::OnClick);
}

void ReturnButtonController::OnClick() { SceneManager::Load(SceneManager::MainSceneName(), true); }

}  // namespace Vantor
