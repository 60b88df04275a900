// FamilySettings: the settings a parent makes behind the gate, kept in the preference store and
// applied at once and at every start.
//
//   key                        type    default   applied to
//   "SettingsMusicVolume"      float   1         the music group's volume (Audio), [0, 1]
//   "SettingsSoundVolume"      float   1         the sounds group's volume (Audio), [0, 1]
//   "SettingsReducedMotion"    int     0         ReducedMotion (no shakes, no flashes, fewer particles)
//   "SettingsFullScreen"       int     0         the window fills the screen (nothing headless)
//   "SettingsLanguage"         string  ""        "" = the device's language, else one of kLanguages
//
// Each setter clamps or checks its value, stores it, saves the store and applies it. `Apply`
// (called by the app after the window and the sound exist) applies them all. A stored value out of
// range is clamped; a stored language that is not one of the fourteen is logged and the device's
// language is used. F11 changes full screen without the settings, so `Apply` runs on the
// stored choice only, and `SetFullScreen` records what the window did (`RecordFullScreen`).
#pragma once

#include <string>

namespace Vantor {

class FamilySettings {
 public:
  static constexpr const char* kMusicVolumeKey = "SettingsMusicVolume";
  static constexpr const char* kSoundVolumeKey = "SettingsSoundVolume";
  static constexpr const char* kReducedMotionKey = "SettingsReducedMotion";
  static constexpr const char* kFullScreenKey = "SettingsFullScreen";
  static constexpr const char* kLanguageKey = "SettingsLanguage";

  static float MusicVolume();
  static void SetMusicVolume(float volume);
  static float SoundVolume();
  static void SetSoundVolume(float volume);
  static bool MotionReduced();
  static void SetMotionReduced(bool on);
  static bool FullScreen();
  static void SetFullScreen(bool on);
  /// Stores the window's full-screen state as the setting without changing the window (F11).
  static void RecordFullScreen(bool on);
  /// "" for the device's language, else a language name of kLanguages.
  static std::string Language();
  /// False (nothing changes) for a name that is neither "" nor one of kLanguages.
  static bool SetLanguage(const std::string& language);

  /// Applies every stored setting: volumes, reduced motion, full screen, language.
  static void Apply();
};

}  // namespace Vantor
