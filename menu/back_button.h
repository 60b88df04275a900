// BackButton: the play scenes' way home, a sprite in the top-left corner.
//
// When enabled, with `_backToMainScene` (the default) the target becomes the build's main scene
// (SceneManager::MainSceneName()) whatever `_sceneName` says. With `_returnToPrevious` the button
// goes back to the scene this one was opened from instead (SceneManager::Return), once per visit:
// the catalogue returns to the parents' area it was opened from. A touch that starts on
// `_backButton` plays the clip "BackButtonFadeOut" (when `_backButtonAnimation` is set), marks the
// button picked and loads the target through the loader at once, before the finger lifts; a simple
// tap on it does the same. Any touch up, once a touch of this visit started on the button, plays
// "BackButtonFadeIn". In development builds every touch start that picks an object, and every
// tap on the button, names that object in the log.
//
// Placement (with `_auto`, once, on the first frame): the button goes to the main camera's
// top-left screen corner at the camera's near plane + `_backButtonCameraDiff`, then is moved in
// by its own width ÷ `_offsetDivider` to the right and down (the default 2 puts its centre half a
// width in from both edges), at that depth.
#pragma once

#include <string>

#include "platform/anim/animation_component.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class BackButton : public fh::Component {
  FH_COMPONENT(BackButton, fh::Component)
 public:
  fh::Ref<fh::GameObject> _backButton;
  fh::Ref<fh::Animation> _backButtonAnimation;
  std::string _sceneName = "MainMenu";
  bool _backToMainScene = true;
  float _offsetDivider = 2;
  bool _isPlaced = false;
  bool _isButtonPicked = false;
  int _backButtonCameraDiff = 1;
  bool _auto = true;
  bool _returnToPrevious = false;

  BackButton();
  void OnEnable() override;
  void Update() override;
  /// Puts the button in the corner (see the top of this header).
  void Place();

 private:
  void GoBack(const fh::Gesture& g);
  void Leave();
  bool left_ = false;
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
