// SceneManagerControl: navigation operations for buttons and other triggers in scene data.
//
// Load("Main") stands for the build's main scene. With `FadeLoad` set, every load is preceded by
// the fade step: OnFadeEvent(true) (the overlay fades to opaque), 1.0 s of game time, then the
// load. `OnFadeEvent` is a static event; raising it with no listener does nothing.
#pragma once

#include <string>

#include "framework/util/event.h"
#include "platform/core/component.h"

namespace Vantor {

class SceneManagerControl : public fh::Component {
  FH_COMPONENT(SceneManagerControl, fh::Component)
 public:
  bool FadeLoad = false;

  /// true: fade the screen to opaque; false: back to clear. FadeOut listens.
  static Event<bool>& OnFadeEvent();

  void Load(std::string name);
  void LoadWithoutLoader(std::string name);
  /// LoadWithoutLoader(name) once the parental gate is passed (ParentalGateHook); nothing loads
  /// if the gate is closed without a correct answer.
  void LockerLoadWithoutLoader(std::string name);
  void Reload();
  void ReloadWithoutLoader();
  void Previous();

 private:
  void load(std::string name, bool enableLoader);
  fh::Routine FadeStep(std::string name, bool enableLoader);
};

}  // namespace Vantor
