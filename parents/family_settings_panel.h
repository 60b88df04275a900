// FamilySettingsPanel: the parents' settings form of the parents' area (scene "ForParents").
//
// The world button "Settings" opens `_form` (a canvas, hidden until asked for); its buttons are
// bound to the operations below, which change a setting through FamilySettings (stored and applied
// at once) and show the new values in the form's value labels:
//   MusicDown / MusicUp     music volume by kVolumeStep, [0, 1]
//   SoundDown / SoundUp     sound volume by kVolumeStep, [0, 1]
//   ToggleReducedMotion     reduced motion on or off
//   ToggleFullScreen        the window fills the screen or not
//   NextLanguage            the device's language, then each of the fourteen in turn
//   Close                   hides the form
// The labels follow the settings each frame while the form is open, so a full screen changed by
// F11 shows too. The parents' area is behind the gate already; nothing here asks again.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {
class Text;
}

namespace Vantor {

class FamilySettingsPanel : public fh::Component {
  FH_COMPONENT(FamilySettingsPanel, fh::Component)
 public:
  static constexpr float kVolumeStep = 0.1f;

  fh::Ref<fh::GameObject> _form;
  fh::Ref<fh::Text> _musicValue;
  fh::Ref<fh::Text> _soundValue;
  fh::Ref<fh::Text> _motionValue;
  fh::Ref<fh::Text> _fullScreenValue;
  fh::Ref<fh::Text> _languageValue;

  void Open();
  void Close();
  void MusicDown();
  void MusicUp();
  void SoundDown();
  void SoundUp();
  void ToggleReducedMotion();
  void ToggleFullScreen();
  void NextLanguage();

  /// The language after `language` in the cycle "" (the device's), then kLanguages in order.
  static std::string LanguageAfter(const std::string& language);
  /// How the form names a language: its own name ("Deutsch"), or the localized "device" text.
  static std::string LanguageLabel(const std::string& language);

  void Awake() override;
  void Update() override;

 private:
  void Refresh();
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
