/*
 * Moves the camera and animator between the main screen and the map, and keeps in an engine
 * service whatever must outlive the controller when its scene unloads. Start() resumes from that
 * service and OnDestroy() writes the camera's x back to it. A trip to the map takes three steps
 * spread over time: ToScene() checks and schedules it, SecondStage() starts the tween, and
 * PanEnded() unlocks the map. A second ToScene() is refused by BirdState() being Wait until
 * SecondStage() runs, and by CanChange() while the tween lasts.
 */
#include "menu/menu_controller.h"

#include <utility>

#include "framework/scene/scene_manager.h"
#include "menu/detail/touch_input.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"

FH_ENUM_NAMES(Vantor::MenuController::State, {{"FirstRun", 0}, {"Menu", 1}, {"Scene", 2}, {"Wait", 3}})

namespace Vantor {
namespace {

struct MenuRunState : fh::EngineService {
  explicit MenuRunState(fh::Engine&) {}
  MenuController::State state = MenuController::State::FirstRun;
  // FirstRun until the first trip, Wait from an accepted ToScene() until SecondStage(), then Menu.
  MenuController::State birdState = MenuController::State::FirstRun;
  float savedPosition = 0;
  std::vector<int> loadedScenes;
  std::vector<std::string> achievedItems;
  bool lightVersion = false;
};

MenuRunState& Run() { return fh::Engine::Current().Service<MenuRunState>(); }

constexpr float kBirdDelay = 2;
constexpr float kReturnTime = 1;
constexpr float kLaterScenePos = -170;
constexpr float kLaterTransitionTime = 2;

}  // namespace

FH_DEFINE_TYPE(MenuController)
void MenuController::Reflect(fh::TypeBuilder<MenuController>& t) {
  // SecondStage is bound although it is private, because ToScene() starts it by name through
  // Invoke().
  t.field("MainPos", &MenuController::MainPos)
      .field("ScenePos", &MenuController::ScenePos)
      .field("TransitionTime", &MenuController::TransitionTime)
      .field("Camera", &MenuController::Camera)
      .field("Scrollbar", &MenuController::Scrollbar)
      .field("Music", &MenuController::Music)
      .field("MusicOffset", &MenuController::MusicOffset)
      .field("ThisIsLightVersion", &MenuController::ThisIsLightVersion)
      .field("FirstTimeOpenScene", &MenuController::FirstTimeOpenScene)
      .field("Animator", &MenuController::Animator)
      .op("ToScene", &MenuController::ToScene)
      .op("ToMainMenu", &MenuController::ToMainMenu)
      .op("SetScenePos", &MenuController::SetScenePos)
      .op("SetTransitionTime", &MenuController::SetTransitionTime)
      .op("SecondStage", &MenuController::SecondStage);
}

MenuController::State& MenuController::MenuState() { return Run().state; }
MenuController::State& MenuController::BirdState() { return Run().birdState; }
float& MenuController::SavedPosition() { return Run().savedPosition; }
std::vector<int>& MenuController::LoadedScenes() { return Run().loadedScenes; }
std::vector<std::string>& MenuController::AchievedItems() { return Run().achievedItems; }
bool& MenuController::LightVersion() { return Run().lightVersion; }

// Looks the component up when first needed and caches it in the Animator field, so a reference set
// in scene data wins. The result can be null, so callers test it.
fh::AnimatorComponent* MenuController::animator() {
  if (!Animator) Animator = GetComponent<fh::AnimatorComponent>();
  return Animator.get();
}

void MenuController::SetMusicTime() {
  if (Music) Music->SetTime(MusicOffset);
}

void MenuController::Awake() { animator(); }

void MenuController::Start() {
  LightVersion() = ThisIsLightVersion;
  fh::AnimatorComponent* anim = animator();
  switch (MenuState()) {
    case State::FirstRun:
      MenuState() = State::Menu;
      if (anim) anim->setEnabled(true);
      // From here Update() waits for the opening to finish, and ToScene() keeps an early request
      // instead of dropping it.
      opening_ = true;
      return;
    case State::Menu:
      if (Camera) Camera->setEnabled(false);
      if (anim) {
        anim->setEnabled(true);
        anim->SetBool("Scene", false);
        anim->Play("Menu_main_screen");
      }
      SetMusicTime();
      break;
    case State::Scene:
      if (Camera) {
        Camera->SetX(SavedPosition());
        // PanEnded() normally unlocks the map, but no pan runs on this path, so it is done here.
        Camera->Operable = true;
      }
      if (anim) {
        anim->setEnabled(true);
        anim->SetBool("Scene", true);
        anim->Play("Menu_scene");
      }
      SetMusicTime();
      break;
    case State::Wait:
      break;
  }
}

void MenuController::Update() {
  if (!opening_) return;
  // A window that came up over the opening menu (the parental gate) has the child's attention
  // now: a tap on Play before it must not move the map behind it, nor once it has gone.
  if (!detail::TouchInputEnabled()) toSceneKept_ = false;
  if (!CanChange()) return;
  // Cleared before ToScene() is called, so a request refused from now on is dropped and not kept
  // again.
  opening_ = false;
  if (std::exchange(toSceneKept_, false)) ToScene();
}

void MenuController::LateUpdate() {
  // The camera may go before the controller when the scene unloads; keep its last place.
  if (Camera) {
    lastCameraX_ = Camera->x();
    haveCameraX_ = true;
  }
}

// Prefers the live camera and falls back on the copy from LateUpdate(). If neither exists, the
// saved position stays as it was.
void MenuController::OnDestroy() {
  if (Camera) {
    SavedPosition() = Camera->x();
  } else if (haveCameraX_) {
    SavedPosition() = lastCameraX_;
  }
}

// A missing or disabled animator cannot block a change, and neither can a missing camera; each
// check applies only when its component is there.
bool MenuController::CanChange() {
  fh::AnimatorComponent* anim = animator();
  if (anim && anim->enabled()) {
    if (anim->IsInTransition(0)) return false;
    const fh::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    for (const char* busy : {"Menu_swap_screens", "Menu_swap_screens 1", "StartCamera"}) {
      if (info.IsName(busy)) return false;
    }
  }
  return !(Camera && fh::Tweens::IsTweening(Camera->transform()));
}

void MenuController::ToScene() {
  if (BirdState() == State::Wait) return;
  if (!CanChange()) {
    // Once the opening is over this stores false, so a late refused tap is forgotten.
    toSceneKept_ = opening_;
    return;
  }
  MenuState() = State::Scene;
  float delay = 0;
  if (BirdState() == State::FirstRun) {
    // The component is found by its registered name, so no bird header is needed here. If the type
    // or the component is missing, the delay stays 0.
    const fh::TypeInfo* kicker = fh::Registry::Find("birdkicker");
    if (fh::Component* bird = kicker ? gameObject().GetComponent(*kicker) : nullptr) {
      fh::CallOperation(*bird, "KickBird");
      delay = kBirdDelay;
    }
  }
  Invoke("SecondStage", delay);
  BirdState() = State::Wait;
}

void MenuController::SecondStage() {
  // PanEnded() stores the key, so its presence means that a trip was completed before, in this run
  // or an earlier one. The values then replace those from scene data.
  if (fh::Prefs::HasKey(kFirstStartKey)) {
    ScenePos = kLaterScenePos;
    TransitionTime = kLaterTransitionTime;
  }
  // Releases the wait just before the tween takes over the job of blocking further requests.
  BirdState() = State::Menu;
  if (fh::AnimatorComponent* anim = animator()) anim->SetBool("Scene", true);
  if (!Camera) return;
  // The callback holds a Ref and tests it, since the controller may be destroyed before the tween
  // completes.
  fh::Tweens::MoveX(Camera->transform(), ScenePos, TransitionTime)
      .OnComplete([self = fh::Ref<MenuController>(this)] {
        if (self) self->PanEnded();
      });
}

void MenuController::PanEnded() {
  if (Camera) Camera->Operable = true;
  // Must be read before the key is written below, or the first trip would look like a later one.
  const bool veryFirstTrip = fh::Prefs::GetString(kFirstStartKey) != "false";
  if (veryFirstTrip && LightVersion() && !FirstTimeOpenScene.empty())
    SceneManager::Load(FirstTimeOpenScene, true);
  fh::Prefs::SetString(kFirstStartKey, "false");
  fh::Prefs::Save();
}

void MenuController::ToMainMenu() {
  if (!CanChange()) return;
  MenuState() = State::Menu;
  if (fh::AnimatorComponent* anim = animator()) anim->SetBool("Scene", false);
  // Locked at once, whereas the way out unlocks the map only after its pan has ended.
  if (Camera) Camera->Operable = false;
  // NOTE: the handle goes home without telling the camera: a notified scrollbar would put the
  // camera at the map's far end first, and the pan home would start from there.
  if (Scrollbar) Scrollbar->SetValueWithoutNotify(0);
  if (Camera) fh::Tweens::MoveX(Camera->transform(), MainPos, kReturnTime);
}

}  // namespace Vantor
