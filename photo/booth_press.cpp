/*
 * Turns gestures on a collider into Pressed or PressedWhileOff, and supplies the booth's buttons,
 * which override Pressed to forward to the scene's SnapshotScript. The base picks the gesture
 * once, while the interactable flag is read at each press.
 */
#include "photo/booth_press.h"

#include "photo/snapshot_script.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_renderer.h"

namespace Vantor {

FH_DEFINE_TYPE(BoothPress)
void BoothPress::Reflect(fh::TypeBuilder<BoothPress>&) {}

void BoothPress::Awake() {
  // pressOnTap_ is read only here, so a subclass has to set it before Awake, as PhotoButton does
  // in its constructor.
  const fh::GestureEvent event = pressOnTap_ ? fh::GestureEvent::SimpleTap : fh::GestureEvent::TouchStart;
  touches_.OnMine(event, [this](const fh::Gesture&) {
    if (interactable_) {
      Pressed();
    } else {
      PressedWhileOff();
    }
  });
}

void BoothPress::SetInteractable(bool on) {
  interactable_ = on;
  if (auto* sprite = GetComponent<fh::SpriteRenderer>()) sprite->color.a = on ? 1.0f : 0.4f;
}

FH_DEFINE_TYPE(Snapshot)
void Snapshot::Reflect(fh::TypeBuilder<Snapshot>&) {}
void Snapshot::Pressed() {
  if (SnapshotScript* s = SnapshotScript::Instance()) s->SnapOnTexture();
}

FH_DEFINE_TYPE(SnapSave)
void SnapSave::Reflect(fh::TypeBuilder<SnapSave>&) {}
void SnapSave::Pressed() {
  fh::GameObject* booth = fh::GameObject::Find("PhotoGame");
  SnapshotScript* s = booth ? booth->GetComponent<SnapshotScript>() : nullptr;
  if (!s) {
    fh::Log::Error("SnapSave: no SnapshotScript on an object named \"PhotoGame\"");
    return;
  }
  // Started by the name that SnapshotScript::Reflect registers; renaming the routine there means
  // changing this string too.
  s->StartRoutine("SaveSnapPicture");
}

FH_DEFINE_TYPE(ChangeCam)
void ChangeCam::Reflect(fh::TypeBuilder<ChangeCam>&) {}
void ChangeCam::Start() {
  SnapshotScript* s = SnapshotScript::Instance();
  // With no booth, or with one camera, the button is off; two cameras turn it on.
  SetInteractable(s && s->CanChangeCamera());
}
void ChangeCam::Pressed() {
  if (SnapshotScript* s = SnapshotScript::Instance()) s->CameraChange();
}

FH_DEFINE_TYPE(Close)
void Close::Reflect(fh::TypeBuilder<Close>&) {}
void Close::Pressed() {
  if (SnapshotScript* s = SnapshotScript::Instance()) s->Exit();
}

}  // namespace Vantor
