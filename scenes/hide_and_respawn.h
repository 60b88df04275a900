// HideAndRespawn: hides its object and brings it back at its recorded place after a while, with an
// appearing effect.
//
// The local position and rotation are recorded at Start. DoHideAndRespawn() deactivates the
// object and schedules Show after `_time` seconds and ShowEffect 0.2 s before that (delayed calls
// run although the object is inactive). Show() switches the own Animator on (with
// `StartAnimator`), restores the recorded local position and rotation and activates the object.
// ShowAfterTime(t) schedules Show after t; ShowAfterTimeWithEffect(t) schedules SmartShowEffect at
// t - 0.2 and Show at t; CancelEffect() logs "CANCEL" and cancels a pending SmartShowEffect.
//
// The effect is a copy of the resource template "appearing_effect", put at the world position
// where the object will reappear, as a root object, and destroyed 2 s later (DeleteEffect).
// ShowEffect spawns it only with `UseMagic`; SmartShowEffect only while the object is still
// hidden. Without the resource nothing is spawned.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace fh {

class HideAndRespawn : public Component {
  FH_COMPONENT(HideAndRespawn, Component)
 public:
  /// Seconds until the object shows again.
  float _time = 3;
  Ref<GameObject> _effect;
  Vec3 _initialPosition{0};
  Quat _initialRotation{1, 0, 0, 0};
  bool UseMagic = true;
  bool StartAnimator = false;

  void DoHideAndRespawn();
  void ShowAfterTime(float time);
  void ShowAfterTimeWithEffect(float time);
  void CancelEffect();
  void Show();
  void ShowEffect();
  void SmartShowEffect();
  void DeleteEffect();

  void Start() override;

 private:
  void SpawnEffect();
};

}  // namespace fh
