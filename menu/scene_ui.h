// SceneUI: the play scene's interface switch (one per scene, found as the singleton instance).
//
//   SetUIEnabled(v)     every `UIElements` object active = v, every `CamUIElements` object = !v
//                       (true: the normal interface; false: the photo booth's)
//   SetCarUIEnabled(v)  every `UIElements` object active = !v, every `CarouselUIElements` = v
//                       (true: the scene carousel's interface instead of the normal one)
// The two switches touch different lists, so the carousel interface stays up when the normal one
// comes back with SetUIEnabled(true). Empty (or destroyed) entries are skipped. Bound operations:
// "UIEnabled" and "CarUIEnabled", each with a bool.
#pragma once

#include <vector>

#include "framework/util/singleton.h"
#include "platform/core/game_object.h"

namespace Vantor {

class SceneUI : public Singleton<SceneUI> {
  FH_COMPONENT(SceneUI, fh::Component)
 public:
  std::vector<fh::Ref<fh::GameObject>> UIElements;
  std::vector<fh::Ref<fh::GameObject>> CamUIElements;
  std::vector<fh::Ref<fh::GameObject>> CarouselUIElements;

  void SetUIEnabled(bool v);
  void SetCarUIEnabled(bool v);
};

/// ReturnButtonController: a screen-space menu's return button; OnClick() goes back to the build's
/// main scene through the loader.
class ReturnButtonController : public fh::Component {
  FH_COMPONENT(ReturnButtonController, fh::Component)
 public:
  void OnClick();
};

}  // namespace Vantor
