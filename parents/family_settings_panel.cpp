/*
 * Shows the family settings and changes them from buttons. The panel keeps no copy of a setting:
 * each button reads the current value from FamilySettings, works out the next one and hands it
 * back to be stored and applied. The buttons do not touch the labels; Update() rewrites them while
 * the form is open, which also picks up changes made elsewhere, such as full screen by F11.
 */
#include "parents/family_settings_panel.h"

#include <cmath>
#include <iterator>

#include "localization/localization.h"
#include "parents/family_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/input/gesture.h"
#include "platform/ui/text.h"

namespace Vantor {

namespace {

// Each language by its own name, so a parent finds theirs whatever the app shows now.
constexpr std::pair<std::string_view, std::string_view> kOwnNames[] = {
    {"German", "Deutsch"},  {"Dutch", "Nederlands"}, {"English", "English"},
    {"Spanish", "Español"}, {"French", "Français"},  {"Italian", "Italiano"},
    {"Japanese", "日本語"}, {"Korean", "한국어"},    {"Portuguese", "Português"},
    {"Russian", "Русский"}, {"Swedish", "Svenska"},  {"Chinese", "中文"},
    {"Thai", "ไทย"},        {"Arabic", "العربية"},
};

// The result is not clamped here: a press at full volume asks for more than 1, and the
// FamilySettings setter brings it back into range. With a step of 0.1, 0.34 lowered once is 0.24,
// which rounds to 0.2.
float Step(float volume, float by) {
  // Whole steps, so ten presses from full reach silence exactly.
  return std::round((volume + by) / FamilySettingsPanel::kVolumeStep) * FamilySettingsPanel::kVolumeStep;
}

// Rounds to the nearest percent: 0.256 shows as 26, where a plain cast would give 25.
std::string Percent(float volume) { return std::to_string(int(std::lround(volume * 100))) + " %"; }

std::string OnOff(bool on) { return fh::Localization::Get(on ? "settings_on" : "settings_off"); }

// A label that is unset or already destroyed is skipped.
void Show(const fh::Ref<fh::Text>& label, std::string text) {
  if (fh::Text* t = label.get()) t->SetText(std::move(text));
}

}  // namespace

FH_DEFINE_TYPE(FamilySettingsPanel)
void FamilySettingsPanel::Reflect(fh::TypeBuilder<FamilySettingsPanel>& t) {
  t.field("_form", &FamilySettingsPanel::_form)
      .field("_musicValue", &FamilySettingsPanel::_musicValue)
      .field("_soundValue", &FamilySettingsPanel::_soundValue)
      .field("_motionValue", &FamilySettingsPanel::_motionValue)
      .field("_fullScreenValue", &FamilySettingsPanel::_fullScreenValue)
      .field("_languageValue", &FamilySettingsPanel::_languageValue)
      .op("Open", &FamilySettingsPanel::Open)
      .op("Close", &FamilySettingsPanel::Close)
      .op("MusicDown", &FamilySettingsPanel::MusicDown)
      .op("MusicUp", &FamilySettingsPanel::MusicUp)
      .op("SoundDown", &FamilySettingsPanel::SoundDown)
      .op("SoundUp", &FamilySettingsPanel::SoundUp)
      .op("ToggleReducedMotion", &FamilySettingsPanel::ToggleReducedMotion)
      .op("ToggleFullScreen", &FamilySettingsPanel::ToggleFullScreen)
      .op("NextLanguage", &FamilySettingsPanel::NextLanguage);
}

void FamilySettingsPanel::Awake() {
  // Listens to taps anywhere and not just on its own object, because the button is recognised by
  // its object's name.
  touches_.On(fh::GestureEvent::SimpleTap, [this](const fh::Gesture& g) {
    fh::GameObject* picked = g.picked.gameObject();
    if (picked && picked->name() == "Settings") Open();
  });
}

void FamilySettingsPanel::Update() {
  if (_form && _form->activeSelf()) Refresh();
}

void FamilySettingsPanel::Open() {
  if (fh::GameObject* form = _form.get()) form->SetActive(true);
  // Fills the labels at once, so the form does not show old values until the next Update().
  Refresh();
}

void FamilySettingsPanel::Close() {
  if (fh::GameObject* form = _form.get()) form->SetActive(false);
}

void FamilySettingsPanel::MusicDown() {
  FamilySettings::SetMusicVolume(Step(FamilySettings::MusicVolume(), -kVolumeStep));
}
void FamilySettingsPanel::MusicUp() {
  FamilySettings::SetMusicVolume(Step(FamilySettings::MusicVolume(), kVolumeStep));
}
void FamilySettingsPanel::SoundDown() {
  FamilySettings::SetSoundVolume(Step(FamilySettings::SoundVolume(), -kVolumeStep));
}
void FamilySettingsPanel::SoundUp() {
  FamilySettings::SetSoundVolume(Step(FamilySettings::SoundVolume(), kVolumeStep));
}
void FamilySettingsPanel::ToggleReducedMotion() {
  FamilySettings::SetMotionReduced(!FamilySettings::MotionReduced());
}
void FamilySettingsPanel::ToggleFullScreen() { FamilySettings::SetFullScreen(!FamilySettings::FullScreen()); }
void FamilySettingsPanel::NextLanguage() {
  // LanguageAfter() returns either "" or a name from kLanguages, so SetLanguage() does not refuse
  // it.
  FamilySettings::SetLanguage(LanguageAfter(FamilySettings::Language()));
}

// Steps through a ring: "" (the device's language), then kLanguages in order, then "" again. With
// fourteen languages, fifteen presses lead back to the start.
std::string FamilySettingsPanel::LanguageAfter(const std::string& language) {
  if (language.empty()) return std::string(fh::kLanguages[0].name);
  for (auto it = std::begin(fh::kLanguages); it != std::end(fh::kLanguages); ++it) {
    if (it->name != language) continue;
    return std::next(it) == std::end(fh::kLanguages) ? std::string() : std::string(std::next(it)->name);
  }
  // A name that is not in the list returns to the device's language, from where the ring starts
  // afresh.
  return {};
}

std::string FamilySettingsPanel::LanguageLabel(const std::string& language) {
  // A language added to kLanguages needs a row in kOwnNames too; without one it falls through and
  // is labelled as the device's language, as "" is.
  for (const auto& [name, own] : kOwnNames)
    if (name == language) return std::string(own);
  return fh::Localization::Get("settings_device_language");
}

void FamilySettingsPanel::Refresh() {
  Show(_musicValue, Percent(FamilySettings::MusicVolume()));
  Show(_soundValue, Percent(FamilySettings::SoundVolume()));
  Show(_motionValue, OnOff(FamilySettings::MotionReduced()));
  Show(_fullScreenValue, OnOff(FamilySettings::FullScreen()));
  Show(_languageValue, LanguageLabel(FamilySettings::Language()));
}

}  // namespace Vantor
