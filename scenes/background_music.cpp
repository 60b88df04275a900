/*
 * Keeps one music object alive across scenes and fades it by the kind of scene that is open.
 * Awake() settles which object stays, OnSceneLoaded() sets _menu, and Update() moves the source's
 * volume towards full or silence.
 */
#include "scenes/background_music.h"

#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_system.h"
#include "platform/core/time.h"

namespace fh {

FH_DEFINE_TYPE(MenuMusicFader)
void MenuMusicFader::Reflect(TypeBuilder<MenuMusicFader>& t) {
  t.field("_menu", &MenuMusicFader::_menu).field("time", &MenuMusicFader::time);
}

void MenuMusicFader::Awake() {
  music = GetComponent<AudioSourceComponent>();
  DontDestroyOnLoad(&gameObject());
  // The search finds this object too, so a count of 1 means there is no other.
  if (FindObjectsOfType<MenuMusicFader>().size() < 2) {
    if (AudioSourceComponent* m = music.get()) {
      // The tune follows the music volume of the parents' settings, not the sounds one.
      m->SetMusic(true);
      if (!m->IsPlaying()) m->Play();
    }
  } else {
    Destroy(&gameObject());
  }
}

void MenuMusicFader::OnSceneLoaded(const SceneInfo& scene) {
  _menu = scene.buildIndex == 1 || scene.buildIndex == 2;
}

void MenuMusicFader::Update() {
  AudioSourceComponent* m = music.get();
  if (!m) return;
  float v = m->Volume();
  if (_menu) {
    if (v < 1) v += time * Time::deltaTime;
    if (v > 0.98f) v = 1;
    m->SetVolume(v);
    if (v > 0.1f && !m->IsPlaying()) m->Play();
  } else if (v > 0) {
    v -= time * Time::deltaTime;
    if (v < 0.1f) {
      // Exactly 0 fails the v > 0 test from the next frame on, so Stop() runs once a fade.
      v = 0;
      m->Stop();
    }
    m->SetVolume(v);
  }
}

}  // namespace fh
