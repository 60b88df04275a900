// The map's ways into the play scenes, each opening `Scene` through the loader
// (SceneManager::Load(Scene, true)):
//   MenuPin           a simple tap on the pin plays its animator's "Click" state; that animation
//                     calls LoadScene() when it ends, so the tap alone opens nothing. A pin with a
//                     SceneManagerControl loads through that one (with its FadeLoad, the screen
//                     fades out first and the loader fades it back in)
//   MenuCharacterTap  a simple tap on the character opens the scene at once
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class MenuPin : public fh::Component {
  FH_COMPONENT(MenuPin, fh::Component)
 public:
  std::string Scene;

  MenuPin();
  void LoadScene();

 private:
  fh::GestureSubscriptions touches_{*this};
};

class MenuCharacterTap : public fh::Component {
  FH_COMPONENT(MenuCharacterTap, fh::Component)
 public:
  std::string Scene;

  MenuCharacterTap();
  void LoadScene();

 private:
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
