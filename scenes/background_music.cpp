/*
 * Keeps a single music source alive between scenes and moves its volume towards full or silent.
 * Awake settles which copy survives, OnSceneLoaded only sets _menu, and Update does the fading
 * from that flag.
 */
#include "scenes/background_music.h"

#include "platform/audio/audio_source_component.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_system.h"
#include "platform/core/time.h"

namespace fh {

FH_DEFINE_TYPE(fix)
void fix::Reflect(TypeBuilder<fix>& t) { t.field("_menu", &fix::_menu).field("time", &fix::time); }

void fix::Awake() {
  music = GetComponent<AudioSourceComponent>();
  DontDestroyOnLoad(&gameObject());
  // The count includes this object, so 1 means it is the first.
  if (FindObjectsOfType<fix>().size() < 2) {
    if (AudioSourceComponent* m = music.get()) {
      // The tune follows the music volume of the parents' settings, not the sounds one.
      m->SetMusic(true);
      if (!m->IsPlaying()) m->Play();
    }
  } else {
    Destroy(&gameObject());
  }
}

void fix::OnSceneLoaded(const SceneInfo& scene) { _menu = scene.buildIndex == 1 || scene.buildIndex == 2; }

void fix::Update() {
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
      // Zero ends the fade: the v > 0 test fails from the next frame on, so Stop is called once
      // per fade.
      v = 0;
      m->Stop();
    }
    m->SetVolume(v);
  }
}

}  // namespace fh
