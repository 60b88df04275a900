// MenuController: the main scene's two places — the main screen at camera x = `MainPos` and the
// scene map at `ScenePos` — and the transitions between them, remembered across scene changes.
//
// Run state (kept for the whole run, i.e. the running engine): where the menu is (`State()`), the
// progress of the first trip to the map (`BirdState()`), the camera x to restore on the map
// (`SavedPosition()`, written when the menu scene ends and by the scene carousel), the recently
// played scene indexes (`LoadedScenes()`), the prizes won (`AchievedItems()`) and `LightVersion()`.
//
// When the menu scene starts: FirstRun → Menu, the animator plays its entry state; Menu → the map
// camera is switched off and the animator shows "Menu_main_screen"; Scene → the camera goes back
// to the saved x, may be dragged, and the animator shows "Menu_scene". The music starts at
// `MusicOffset` except on the very first start.
//
// ToScene() (the play button), unless a transition is under way or a trip is waiting: on the
// first trip, a "birdkicker" component on this object (if any) kicks the bird and the pan waits
// 2 s. The pan tweens the camera x to `ScenePos` over `TransitionTime` seconds; after the first
// trip ("first_start" stored) it always goes to −170 in 2 s. When it ends the map may be dragged;
// on the very first trip a light version opens `FirstTimeOpenScene` (through the loader) if set,
// and "first_start" = "false" is saved.
// ToMainMenu(): back to `MainPos` in 1 s, map locked and scrolled to its start.
// CanChange(): no animator transition on layer 0, not in "Menu_swap_screens", "Menu_swap_screens 1"
// or "StartCamera" (while the animator is enabled), and the camera not being tweened. Requests
// while it is false are ignored silently, with one exception: children tap Play at once, so a
// ToScene() while the menu is still opening (its entry state on the first start, until CanChange()
// first holds) is kept, and carried out once, as soon as the menu can change. A kept request is
// dropped if a window takes the touches before then (the parental gate over the menu).
#pragma once

#include <string>
#include <vector>

#include "framework/util/singleton.h"
#include "menu/menu_camera.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source_component.h"
#include "platform/ui/scrollbar.h"

namespace Vantor {

class MenuController : public Singleton<MenuController> {
  FH_COMPONENT(MenuController, fh::Component)
 public:
  enum class State { FirstRun = 0, Menu = 1, Scene = 2, Wait = 3 };

  static constexpr const char* kFirstStartKey = "first_start";

  float MainPos = 240;
  float ScenePos = -170;
  float TransitionTime = 5;
  fh::Ref<MenuCamera> Camera;
  fh::Ref<fh::Scrollbar> Scrollbar;
  fh::Ref<fh::AudioSourceComponent> Music;
  float MusicOffset = 0;
  bool ThisIsLightVersion = false;
  std::string FirstTimeOpenScene;
  /// The menu's animator; the one on this object when unset.
  fh::Ref<fh::AnimatorComponent> Animator;

  // -- Run state -------------------------------------------------------------------------------
  static State& MenuState();
  static State& BirdState();
  static float& SavedPosition();
  static std::vector<int>& LoadedScenes();
  static std::vector<std::string>& AchievedItems();
  static bool& LightVersion();

  void ToScene();
  void ToMainMenu();
  void SetScenePos(float value) { ScenePos = value; }
  void SetTransitionTime(float value) { TransitionTime = value; }
  bool CanChange();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void SecondStage();
  void PanEnded();
  fh::AnimatorComponent* animator();
  void SetMusicTime();

  float lastCameraX_ = 0;
  bool haveCameraX_ = false;
  // From the first start until CanChange() first holds; a ToScene() meanwhile is kept.
  bool opening_ = false;
  bool toSceneKept_ = false;
};

}  // namespace Vantor
