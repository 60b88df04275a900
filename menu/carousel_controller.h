// CarouseleController: the next-scene wheel, shown when a play scene is finished (the prize chest
// activates its object). One per scene (Vantor::Singleton).
//
// When it starts it chooses the next scene among `Scenes` (the play scenes; index i names scene i
// everywhere, with its picture `Faces[i]` and the menu camera x `MainMenuCameraPositionFix[i]` at
// which its map pin is seen):
//   1. MenuController::LoadedScenes() (the recently played indexes) is emptied when it holds more
//      than 5 entries;
//   2. the current scene's index (the last entry naming the loaded scene; 0 when none does) is
//      appended to it;
//   3. the candidates are the indexes not in the list, in increasing order; when the list holds
//      every index (fewer play scenes than the recent rule needs) they are the indexes other than
//      the current one, and with a single play scene that one;
//   4. ShuffleUtil::RandomGet picks one (seeded from the clock's milliseconds). The candidates and
//      the pick go to the log.
// Face 2 (the one the spin ends on) shows the chosen scene; faces 0, 1, 3, 4, 5 show the others
// (not current, not chosen) in increasing order, repeated from the first when there are fewer
// than five, or the chosen scene's face when there are none.
//
// While shown, the scene's carousel interface replaces its normal one (SceneUI), and a hint hand
// (`Helper`, trigger "help on") waves every 4 s until the first touch. Any touch sets the wheel's
// trigger "rotate"; the spin animation ends on face 2 and calls LoadLevel(): the menu's saved
// camera x becomes the chosen scene's, the fanfare (the sound source on `Axis`) plays 0.5 s later,
// `Particles` burst at 20 per second, and the scene opens through the loader 1 s later.
// Exit() plays "exit", hides the wheel after 2 s, puts the menu's camera x back and cancels a
// pending load.
//
// Click sound, every frame: with a the z angle of `Axis` (degrees, 0..360), sector = a / 60
// rounded half to even, 6 for 0; the own sound source clicks when the sector differs from the last
// clicked one and |a − sector × 60| <= 5. The sixth sector is thus heard only from 355 to 360.
#pragma once

#include <string>
#include <vector>

#include "framework/util/singleton.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"
#include "platform/render/sprite.h"

namespace fh {
class AnimatorComponent;
class AudioSourceComponent;
class ParticleSystem;
class SpriteRenderer;
}  // namespace fh

namespace Vantor {

class CarouselController : public Singleton<CarouselController> {
  FH_COMPONENT_NAMED(CarouselController, fh::Component, "CarouseleController")
 public:
  static constexpr int kFaces = 6;
  static constexpr int kChosenFace = 2;

  std::vector<std::string> Scenes;
  std::vector<fh::SpritePtr> Faces;
  std::vector<float> MainMenuCameraPositionFix;
  std::vector<fh::Ref<fh::SpriteRenderer>> _choosenFaces;
  fh::Ref<fh::GameObject> Axis;
  fh::Ref<fh::AnimatorComponent> Helper;
  fh::Ref<fh::ParticleSystem> Particles;

  void LoadLevel();
  void Exit();
  void HideAfterTime(float time);

  /// The sector 1..6 for an axis angle in degrees (any angle; it is brought into 0..360 first).
  static int SectorOf(float degrees);
  /// Whether an axis angle clicks, given the sector that clicked last.
  static bool Clicks(float degrees, int lastSector);

  const std::string& sceneToLoadName() const { return _sceneToLoadName; }
  int sceneToLoadIndex() const { return _sceneToLoadIndex; }
  const std::vector<std::string>& choosenScenes() const { return _choosenScenes; }

  CarouselController();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  void ChooseScene();
  void PutOnFace(int face, int scene);
  void Hint();
  void Fanfare();
  void LoadChosenScene();
  void Hide();

  std::vector<std::string> _choosenScenes;
  std::vector<float> _choosenCamFix;
  std::string _sceneToLoadName;
  int _sceneToLoadIndex = -1;
  float _camfixfixer = 0;
  int _currentClickSector = 0;
  bool _maxSpeedAchieved = false;
  bool _levelFanfared = false;
  fh::Ref<fh::AudioSourceComponent> click_;
  fh::GestureSubscriptions touches_{*this};
};

/// CarouselDisabler: its bound Disable() switches the carousel interface off and closes the wheel.
class CarouselDisabler : public fh::Component {
  FH_COMPONENT(CarouselDisabler, fh::Component)
 public:
  void Disable();
};

}  // namespace Vantor
