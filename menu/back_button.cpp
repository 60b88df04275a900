/*
 * Turns touches on one sprite into a scene change and pins that sprite to a screen corner. The
 * gesture handlers registered in the constructor all leave through Leave(), which either loads
 * `_sceneName` or steps back to the previous scene. OnEnable() may overwrite `_sceneName`, so the
 * name set in the scene counts only when `_backToMainScene` is off. Placement runs separately:
 * Update() keeps calling Place() until it succeeds.
 */
#include "menu/back_button.h"

#include "framework/scene/scene_manager.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"

namespace Vantor {

FH_DEFINE_TYPE(BackButton)
void BackButton::Reflect(fh::TypeBuilder<BackButton>& t) {
  t.field("_backButton", &BackButton::_backButton)
      .field("_backButtonAnimation", &BackButton::_backButtonAnimation)
      .field("_sceneName", &BackButton::_sceneName)
      .field("_backToMainScene", &BackButton::_backToMainScene)
      .field("_offsetDivider", &BackButton::_offsetDivider)
      .field("_backButtonCameraDiff", &BackButton::_backButtonCameraDiff)
      .field("_auto", &BackButton::_auto)
      .field("_returnToPrevious", &BackButton::_returnToPrevious);
}

namespace {
// Touches on nothing are most touches of a child; naming only hits keeps the log readable.
void LogPicked(const fh::Gesture& g) {
  if (const fh::GameObject* picked = g.picked.gameObject()) fh::Log::Dev(picked->name());
}
}  // namespace

BackButton::BackButton() {
  using fh::GestureEvent;
  touches_.On(GestureEvent::TouchStart, [this](const fh::Gesture& g) {
    if (_backButton && g.picked.Is(_backButton.get())) {
      if (_backButtonAnimation) _backButtonAnimation->Play("BackButtonFadeOut");
      _isButtonPicked = true;
      Leave();
    }
    LogPicked(g);
  });
  touches_.On(GestureEvent::TouchUp, [this](const fh::Gesture&) {
    if (_isButtonPicked && _backButtonAnimation) _backButtonAnimation->Play("BackButtonFadeIn");
  });
  touches_.On(GestureEvent::SimpleTap, [this](const fh::Gesture& g) {
    if (_backButton && g.picked.Is(_backButton.get())) GoBack(g);
  });
}

void BackButton::GoBack(const fh::Gesture& g) {
  if (_backButtonAnimation) _backButtonAnimation->Play("BackButtonFadeOut");
  Leave();
  LogPicked(g);
}

void BackButton::Leave() {
  if (!_returnToPrevious) {
    SceneManager::Load(_sceneName, true);
    return;
  }
  // A touch start and its tap both leave; the stack is stepped down once.
  if (left_) return;
  // Not cleared again in this class, so one component steps back at most once however many touches
  // follow.
  left_ = true;
  SceneManager::Return();
}

void BackButton::OnEnable() {
  if (_backToMainScene) _sceneName = SceneManager::MainSceneName();
}

void BackButton::Update() {
  if (_auto && !_isPlaced) Place();
}

void BackButton::Place() {
  const fh::Camera* cam = fh::Camera::main();
  // `_isPlaced` stays false here, so Update() tries again next frame until both the button and a
  // main camera exist.
  if (!_backButton || !cam) return;
  fh::Transform& t = _backButton->transform();
  const auto* renderer = _backButton->GetComponent<fh::RenderComponent>();
  const float w = renderer ? renderer->bounds().size().x : 0.0f;
  const float depth = cam->nearClipPlane + float(_backButtonCameraDiff);
  // Screen y grows upwards, so x 0 with y at the screen height is the top-left corner. Setting the
  // world position first lets the transform work out the matching local position, from which the
  // inset is then taken.
  t.setPosition(cam->ScreenToWorldPoint({0.0f, float(fh::Application::screenHeight()), depth}));
  const fh::Vec3 local = t.localPosition();
  // A width of 3 with a divider of 2 gives 1.5, moving the centre 1.5 right and 1.5 down. A
  // divider of 0 means no inset, as does a button without a renderer, whose width counts as 0.
  const float inset = _offsetDivider != 0 ? w / _offsetDivider : 0.0f;
  t.setLocalPosition({local.x + inset, local.y - inset, depth});
  _isPlaced = true;
}

}  // namespace Vantor
