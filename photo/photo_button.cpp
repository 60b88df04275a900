/*
 * Opens the photo booth once the camera may be used, and shakes when pressed while off. Start
 * decides whether the button is interactable; a tap runs OnClick, which starts the Open routine
 * that waits for authorization and then calls Init.
 */
#include "photo/photo_button.h"

#include "photo/snapshot_script.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_source_component.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/camera_authorization.h"
#include "platform/device/permissions.h"

namespace Vantor {

FH_DEFINE_TYPE(PhotoButton)
void PhotoButton::Reflect(fh::TypeBuilder<PhotoButton>& t) { t.op("OnClick", &PhotoButton::OnClick); }

void PhotoButton::Start() {
  using fh::Permissions;
  if (!Permissions::HasUserAuthorizedPermission(fh::Permission::kCamera)) {
    Permissions::RequestUserPermission(fh::Permission::kCamera);
  }
  // Checked again because the request may have been granted at once; otherwise the interactable
  // state is left alone.
  if (!Permissions::HasUserAuthorizedPermission(fh::Permission::kCamera)) return;
  SnapshotScript* booth = SnapshotScript::Instance();
  const bool can = booth && booth->CanPhoto();
  if (!can) fh::Log::Info("No devices found.");
  SetInteractable(can);
}

void PhotoButton::OnClick() {
  using fh::Permissions;
  if (!Permissions::HasUserAuthorizedPermission(fh::Permission::kCamera)) {
    Permissions::RequestUserPermission(fh::Permission::kCamera);
    return;
  }
  // Both calls use the same routine name, so at most one wait is running and repeated taps do not
  // stack up.
  StopRoutine("Open");
  StartRoutine(Open(), "Open");
}

void PhotoButton::PressedWhileOff() {
  fh::Transform& t = transform();
  // A second shake would take a half-turned angle as its rest and leave the button tilted.
  if (fh::Tweens::IsTweening(gameObject())) return;  // one shake at a time
  const fh::Vec3 rest = t.localEulerAngles();
  fh::Tweens::LocalRotate(t, rest + fh::Vec3(0, 0, 14), 0.08f)
      .SetLoops(4, fh::LoopType::Yoyo)
      .OnComplete([&t, rest] { t.setLocalEulerAngles(rest); });
  if (auto* sound = GetComponent<fh::AudioSourceComponent>()) sound->Play();
}

fh::Routine PhotoButton::Open() {
  const fh::AuthorizationRequest request = fh::CameraAuthorization::Request();
  co_await fh::Until([request] { return request.isDone(); });
  // An answered request may still be a refusal, so the wait goes on until authorization is really
  // there.
  co_await fh::Until([] { return fh::CameraAuthorization::Has(); });
  if (SnapshotScript* booth = SnapshotScript::Instance()) booth->Init();
}

}  // namespace Vantor
