/*
 * Takes an object out of play and returns it through delayed calls made by name, so nothing here
 * runs per frame. Start has to record the pose before Show and SpawnEffect can use it.
 * DoHideAndRespawn and ShowAfterTimeWithEffect queue Show and, 0.2 s earlier, an effect call that
 * ends in SpawnEffect, which keeps its copy in `_effect` for DeleteEffect.
 */
#include "scenes/hide_and_respawn.h"

#include "platform/anim/animator_component.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/core/scene_file.h"

namespace fh {

FH_DEFINE_TYPE(HideAndRespawn)
void HideAndRespawn::Reflect(TypeBuilder<HideAndRespawn>& t) {
  // The delayed calls below use these same name strings, so a renamed op must be changed there
  // too.
  t.field("_time", &HideAndRespawn::_time)
      .field("UseMagic", &HideAndRespawn::UseMagic)
      .field("StartAnimator", &HideAndRespawn::StartAnimator)
      .op("DoHideAndRespawn", &HideAndRespawn::DoHideAndRespawn)
      .op("ShowAfterTime", &HideAndRespawn::ShowAfterTime)
      .op("ShowAfterTimeWithEffect", &HideAndRespawn::ShowAfterTimeWithEffect)
      .op("CancelEffect", &HideAndRespawn::CancelEffect)
      .op("Show", &HideAndRespawn::Show)
      .op("ShowEffect", &HideAndRespawn::ShowEffect)
      .op("SmartShowEffect", &HideAndRespawn::SmartShowEffect)
      .op("DeleteEffect", &HideAndRespawn::DeleteEffect);
}

void HideAndRespawn::Start() {
  _initialPosition = transform().localPosition();
  _initialRotation = transform().localRotation();
}

void HideAndRespawn::DoHideAndRespawn() {
  gameObject().SetActive(false);
  Invoke("Show", _time);
  Invoke("ShowEffect", _time - 0.2f);
}

void HideAndRespawn::ShowAfterTime(float time) { Invoke("Show", time); }

// Does not hide the object itself: if it is still active 0.2 s before the end (at 2.8 s for a time
// of 3), SmartShowEffect spawns nothing.
void HideAndRespawn::ShowAfterTimeWithEffect(float time) {
  Invoke("SmartShowEffect", time - 0.2f);
  Invoke("Show", time);
}

// A pending Show is left in place, so the object still returns, just without the effect.
void HideAndRespawn::CancelEffect() {
  Log::Info("CANCEL");
  CancelInvoke("SmartShowEffect");
}

void HideAndRespawn::Show() {
  if (StartAnimator) {
    if (AnimatorComponent* a = GetComponent<AnimatorComponent>()) a->setEnabled(true);
  }
  // The pose is restored before activation, so the object does not become active at the place
  // where it was hidden.
  transform().setLocalPosition(_initialPosition);
  transform().setLocalRotation(_initialRotation);
  gameObject().SetActive(true);
}

void HideAndRespawn::ShowEffect() {
  if (UseMagic) SpawnEffect();
}

void HideAndRespawn::SmartShowEffect() {
  if (!gameObject().activeSelf()) SpawnEffect();
}

void HideAndRespawn::SpawnEffect() {
  std::shared_ptr<Template> effect = Resources::Load<Template>("appearing_effect");
  if (!effect) return;
  const Transform& t = transform();
  // Takes back the local movement since Start: at world x 5 with local x 2 and recorded x 1, the
  // effect goes to 5 - (2 - 1) = 4.
  const Vec3 at = t.position() - (t.localPosition() - _initialPosition);
  GameObject* e = effect->Instantiate(at, Quat(1, 0, 0, 0));
  if (!e) return;
  _effect = e;
  Invoke("DeleteEffect", 2);
}

void HideAndRespawn::DeleteEffect() {
  if (GameObject* e = _effect.get()) Destroy(e);
}

}  // namespace fh
