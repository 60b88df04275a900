/*
 * Picks the next play scene, paints the wheel's faces with it and its neighbours, and opens it
 * once the spin is over. ChooseScene() runs once from Start() and fills the state the rest depends
 * on: the scene to load, the camera x of each face and the saved camera x to restore. LoadLevel()
 * then schedules the fanfare and the load as delayed calls by name, which Exit() can still cut
 * short. Update() handles only the waiting hint and the click sound.
 */
#include "menu/carousel_controller.h"

#include <algorithm>
#include <cmath>

#include "framework/scene/scene_manager.h"
#include "framework/util/shuffle_util.h"
#include "menu/menu_controller.h"
#include "menu/scene_ui.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

namespace Vantor {

FH_DEFINE_TYPE(CarouselController)
void CarouselController::Reflect(fh::TypeBuilder<CarouselController>& t) {
  t.field("Scenes", &CarouselController::Scenes)
      .field("Faces", &CarouselController::Faces)
      .field("MainMenuCameraPositionFix", &CarouselController::MainMenuCameraPositionFix)
      .field("_choosenFaces", &CarouselController::_choosenFaces)
      .field("Axis", &CarouselController::Axis)
      .field("Helper", &CarouselController::Helper)
      .field("Particles", &CarouselController::Particles)
      .op("LoadLevel", &CarouselController::LoadLevel)
      .op("Exit", &CarouselController::Exit)
      .op("HideAfterTime", &CarouselController::HideAfterTime)
      .op("Hint", &CarouselController::Hint)
      .op("Fanfare", &CarouselController::Fanfare)
      .op("LoadChosenScene", &CarouselController::LoadChosenScene)
      .op("Hide", &CarouselController::Hide);
}

CarouselController::CarouselController() {
  // The first touch sets the flag for good, which keeps Update() from scheduling another hint; the
  // cancel drops one already waiting.
  touches_.On(fh::GestureEvent::TouchStart, [this](const fh::Gesture&) {
    _maxSpeedAchieved = true;
    CancelInvoke("Hint");
    if (fh::AnimatorComponent* a = GetComponent<fh::AnimatorComponent>()) a->SetTrigger("rotate");
  });
}

void CarouselController::OnEnable() {
  touches_.Subscribe();
  if (SceneUI* ui = SceneUI::Instance()) ui->SetCarUIEnabled(true);
  // This is the wheel's own source, used for clicks; the fanfare comes from the separate source on
  // `Axis`.
  click_ = GetComponent<fh::AudioSourceComponent>();
}

void CarouselController::OnDisable() { touches_.Unsubscribe(); }
void CarouselController::OnDestroy() { touches_.Unsubscribe(); }

void CarouselController::Start() { ChooseScene(); }

void CarouselController::ChooseScene() {
  // Held by reference, so clearing and appending here change the menu's own list and carry over to
  // the next wheel.
  std::vector<int>& loaded = MenuController::LoadedScenes();
  // The check comes before the append, so the list can reach six entries; the next wheel then
  // empties it and starts again with just the current scene.
  if (loaded.size() > 5) loaded.clear();
  const int count = int(Scenes.size());
  const std::string& active = fh::Engine::Current().scenes().activeScene().name;
  int current = 0;
  for (int i = 0; i < count; ++i) {
    if (Scenes[size_t(i)] == active) current = i;
  }
  loaded.push_back(current);

  std::vector<int> candidates;
  for (int i = 0; i < count; ++i) {
    if (std::find(loaded.begin(), loaded.end(), i) == loaded.end()) candidates.push_back(i);
  }
  // NOTE: with fewer play scenes than the recent rule needs, every index can be recent; the wheel
  // still offers a scene other than this one (or this one, when it is the only play scene).
  if (candidates.empty()) {
    for (int i = 0; i < count; ++i) {
      if (i != current) candidates.push_back(i);
    }
  }
  if (candidates.empty() && count > 0) candidates.push_back(current);
  if (candidates.empty()) {
    // Leaving here keeps `_sceneToLoadName` and `_choosenCamFix` empty, which LoadChosenScene()
    // and LoadLevel() check before using them.
    fh::Log::Error("CarouseleController on '" + gameObject().name() + "': no scenes to choose from");
    return;
  }
  std::string line;
  for (int c : candidates) line += std::to_string(c) + " ";
  fh::Log::Dev(line);
  const int chosen = ShuffleUtil::RandomGet(candidates);
  fh::Log::Dev(std::to_string(chosen));

  // Remembered before LoadLevel() can overwrite the menu's value, so that HideAfterTime() can put
  // it back.
  _camfixfixer = MenuController::SavedPosition();
  _sceneToLoadName = Scenes[size_t(chosen)];
  _sceneToLoadIndex = chosen;

  _choosenScenes.assign(kFaces, std::string());
  _choosenCamFix.assign(kFaces, 0.0f);
  PutOnFace(kChosenFace, chosen);
  std::vector<int> others;
  for (int i = 0; i < count; ++i) {
    if (i != current && i != chosen) others.push_back(i);
  }
  size_t next = 0;
  // With five scenes, current 1 and chosen 3, the others are 0, 2, 4 and these faces show 0, 2, 4,
  // 0, 2. The empty check also keeps the remainder from dividing by zero.
  for (int face : {0, 1, 3, 4, 5}) {
    PutOnFace(face, others.empty() ? chosen : others[next++ % others.size()]);
  }
}

// `Faces` and `MainMenuCameraPositionFix` may be shorter than `Scenes`: a missing camera x counts
// as 0 and a missing picture leaves the face's sprite as it was. `scene` itself must be a valid
// index into `Scenes`.
void CarouselController::PutOnFace(int face, int scene) {
  _choosenScenes[size_t(face)] = Scenes[size_t(scene)];
  _choosenCamFix[size_t(face)] =
      size_t(scene) < MainMenuCameraPositionFix.size() ? MainMenuCameraPositionFix[size_t(scene)] : 0.0f;
  if (size_t(face) < _choosenFaces.size() && _choosenFaces[size_t(face)] && size_t(scene) < Faces.size()) {
    _choosenFaces[size_t(face)]->sprite = Faces[size_t(scene)];
  }
}

int CarouselController::SectorOf(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // std::nearbyint rounds halves to even in the default rounding mode (30 degrees -> 0 -> 6).
  int sector = int(std::nearbyint(a / 60.0f));
  // Both ends of the circle fold into sector 6: 350 degrees rounds to 6, becomes 0 and then 6
  // again, and 20 degrees rounds to 0 and becomes 6.
  if (sector >= 6) sector -= 6;
  if (sector <= 0) sector += 6;
  return sector;
}

bool CarouselController::Clicks(float degrees, int lastSector) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  const int sector = SectorOf(a);
  // At 56 degrees the sector is 1 and the distance 4, so it clicks; at 66 the distance is 6 and it
  // stays silent. Comparing with the last sector stops a wheel resting near a boundary from
  // clicking every frame.
  return sector != lastSector && std::abs(a - float(sector) * 60.0f) <= 5.0f;
}

void CarouselController::Update() {
  if (!_maxSpeedAchieved) {
    // Invoke runs once, so the hint repeats because this line schedules it anew after each one.
    // The IsInvoking check keeps the waiting call from being added again every frame.
    if (!IsInvoking("Hint")) Invoke("Hint", 4);
  } else {
    CancelInvoke("Hint");
  }
  if (!Axis) return;
  const float a = Axis->transform().localEulerAngles().z;
  if (click_ && Clicks(a, _currentClickSector)) {
    click_->Play();
    _currentClickSector = SectorOf(a);
  }
}

void CarouselController::Hint() {
  if (Helper) Helper->SetTrigger("help on");
  CancelInvoke("Hint");
}

// Both delays count from this call, so the fanfare starts half a second before the scene load is
// asked for.
void CarouselController::LoadLevel() {
  if (_choosenCamFix.size() > size_t(kChosenFace))
    MenuController::SavedPosition() = _choosenCamFix[kChosenFace];
  Invoke("Fanfare", 0.5f);
  if (Particles) {
    Particles->SetEmissionRate(20);
    Particles->SetEmission(true);
    if (!Particles->isPlaying()) Particles->Play();
  }
  Invoke("LoadChosenScene", 1);
  _levelFanfared = true;
}

void CarouselController::Fanfare() {
  if (!Axis) return;
  if (fh::AudioSourceComponent* s = Axis->GetComponent<fh::AudioSourceComponent>()) s->Play();
}

void CarouselController::LoadChosenScene() {
  if (!_sceneToLoadName.empty()) SceneManager::Load(_sceneToLoadName, true);
}

void CarouselController::Exit() {
  if (fh::AnimatorComponent* a = GetComponent<fh::AnimatorComponent>()) a->SetTrigger("exit");
  HideAfterTime(2);
}

void CarouselController::HideAfterTime(float time) {
  Invoke("Hide", time);
  // The camera x is restored and the load cancelled at once, not when the wheel disappears;
  // otherwise a load due within the hiding time would still open the scene.
  MenuController::SavedPosition() = _camfixfixer;
  CancelInvoke("LoadChosenScene");
}

void CarouselController::Hide() { gameObject().SetActive(false); }

FH_DEFINE_TYPE(CarouselDisabler)
void CarouselDisabler::Reflect(fh::TypeBuilder<CarouselDisabler>& t) {
  t.op("Disable", &CarouselDisabler::Disable);
}

void CarouselDisabler::Disable() {
  // The interface is switched off even when no wheel exists, and the wheel is closed even when the
  // scene has no SceneUI.
  if (SceneUI* ui = SceneUI::Instance()) ui->SetCarUIEnabled(false);
  if (CarouselController* c = CarouselController::Instance()) c->Exit();
}

}  // namespace Vantor
