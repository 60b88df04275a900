/*
 * Keeps a family's choices in the preference store and pushes them into audio, motion, window and
 * language. The store is the only state here: getters read it anew and correct bad values in what
 * they return, without writing the correction back. Setters write and save first, then change the
 * running app. Apply sends the getters' results to the same targets, which is how a choice
 * survives a restart.
 */
#include "parents/family_settings.h"

#include <algorithm>
#include <cmath>

#include "framework/settings/reduced_motion.h"
#include "localization/localization.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/render/renderer.h"

namespace Vantor {

namespace {

using fh::Prefs;

// A stored 1.7 reads as 1 and -0.2 as 0. NaN needs its own test, since clamp would hand it back
// unchanged.
float Volume(const char* key) {
  const float v = Prefs::GetFloat(key, 1.0f);
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

bool Known(const std::string& language) {
  return std::any_of(std::begin(fh::kLanguages), std::end(fh::kLanguages),
                     [&](const fh::LanguageInfo& l) { return l.name == language; });
}

void ApplyLanguage(const std::string& language) {
  const std::string wanted = language.empty() ? fh::Application::systemLanguage() : language;
  if (fh::Localization::Current() != wanted) fh::Localization::SetCurrent(wanted);
}

void ApplyFullScreen(bool on) {
  // Without a backend there is no window to change, and a window already in the wanted state is
  // left alone.
  fh::RenderBackend* b = fh::Renderer::Current().backend();
  if (b && b->fullscreen() != on) b->SetFullscreen(on);
}

}  // namespace

float FamilySettings::MusicVolume() { return Volume(kMusicVolumeKey); }
float FamilySettings::SoundVolume() { return Volume(kSoundVolumeKey); }
bool FamilySettings::MotionReduced() { return Prefs::GetInt(kReducedMotionKey, 0) != 0; }
bool FamilySettings::FullScreen() { return Prefs::GetInt(kFullScreenKey, 0) != 0; }

std::string FamilySettings::Language() {
  std::string language = Prefs::GetString(kLanguageKey);
  if (!language.empty() && !Known(language)) {
    fh::Log::Warningf(
        "FamilySettings: the stored language \"{}\" is not one of the app's; using the device's", language);
    return {};
  }
  return language;
}

void FamilySettings::SetMusicVolume(float volume) {
  Prefs::SetFloat(kMusicVolumeKey, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
  Prefs::Save();
  // Read back through the getter, so audio gets the same checked value that Apply would send.
  fh::Audio::Current().SetMusicVolume(MusicVolume());
}

void FamilySettings::SetSoundVolume(float volume) {
  Prefs::SetFloat(kSoundVolumeKey, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
  Prefs::Save();
  fh::Audio::Current().SetSoundVolume(SoundVolume());
}

void FamilySettings::SetMotionReduced(bool on) {
  Prefs::SetInt(kReducedMotionKey, on ? 1 : 0);
  Prefs::Save();
  Vantor::ReducedMotion::Set(on);
}

void FamilySettings::SetFullScreen(bool on) {
  RecordFullScreen(on);
  ApplyFullScreen(on);
}

void FamilySettings::RecordFullScreen(bool on) {
  Prefs::SetInt(kFullScreenKey, on ? 1 : 0);
  Prefs::Save();
}

bool FamilySettings::SetLanguage(const std::string& language) {
  if (!language.empty() && !Known(language)) return false;
  // The empty name is stored as it is, so the device's language is looked up afresh at each Apply.
  Prefs::SetString(kLanguageKey, language);
  Prefs::Save();
  ApplyLanguage(language);
  return true;
}

void FamilySettings::Apply() {
  fh::Audio::Current().SetMusicVolume(MusicVolume());
  fh::Audio::Current().SetSoundVolume(SoundVolume());
  Vantor::ReducedMotion::Set(MotionReduced());
  ApplyFullScreen(FullScreen());
  ApplyLanguage(Language());
}

}  // namespace Vantor
