/*
 * Corrects the rotation, opacity or position of scene objects, mostly by writing them anew every
 * frame. The components do not depend on each other. TopAnchorPlacer alone works from enable to
 * disable: OnEnable finds and activates the camera and places the target, LateUpdate places it
 * again when the remembered view no longer matches, and OnDisable acts on the flag that OnEnable
 * left.
 */
#include "scenes/placement_fixers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/gyroscope.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/toolkit_camera.h"

namespace fh {

FH_DEFINE_TYPE(RotationResetter)
void RotationResetter::Reflect(TypeBuilder<RotationResetter>&) {}
FH_DEFINE_TYPE(LateRotationLock)
void LateRotationLock::Reflect(TypeBuilder<LateRotationLock>& t) {
  t.field("Angles", &LateRotationLock::Angles);
}
FH_DEFINE_TYPE(Gyrotator)
void Gyrotator::Reflect(TypeBuilder<Gyrotator>& t) {
  t.field("k", &Gyrotator::k).field("Minimum", &Gyrotator::Minimum);
}
FH_DEFINE_TYPE(DistanceAlphaFade)
void DistanceAlphaFade::Reflect(TypeBuilder<DistanceAlphaFade>& t) {
  t.field("Cam", &DistanceAlphaFade::Cam)
      .field("Max", &DistanceAlphaFade::Max)
      .field("Min", &DistanceAlphaFade::Min);
}
FH_DEFINE_TYPE(TopAnchorPlacer)
void TopAnchorPlacer::Reflect(TypeBuilder<TopAnchorPlacer>& t) {
  t.field("TopAnchor", &TopAnchorPlacer::TopAnchor)
      .field("Target", &TopAnchorPlacer::Target)
      .field("MainCam", &TopAnchorPlacer::MainCam);
}

// The quaternion takes w first, so this is the identity.
void RotationResetter::Update() { transform().setRotation(Quat{1, 0, 0, 0}); }

void LateRotationLock::LateUpdate() { transform().setEulerAngles(Angles); }

void Gyrotator::Start() {
  if (Gyroscope::supported()) Gyroscope::setEnabled(true);
  gyro = Gyroscope::supported();
}
void Gyrotator::Update() {
  if (!gyro) return;
  const Vec3 rate = Gyroscope::rotationRateUnbiased();
  // With k 0.1 and Minimum 0.04, a rate of 0.03 gives 0, 0.07 stays 0.07 and -2 gives -0.1. k must
  // not be negative, since std::clamp needs its lower bound not above the upper one.
  auto tame = [this](float v) { return std::abs(v) < Minimum ? 0.0f : std::clamp(v, -k, k); };
  const Quat aim = EulerToQuat({tame(rate.x), tame(rate.y), 0});
  // A frame of 0.02 s moves 0.06 of the way. From a third of a second on the factor is held at 1,
  // so a long frame cannot overshoot the aim.
  transform().setRotation(glm::slerp(transform().rotation(), aim, std::min(1.0f, 3 * Time::deltaTime)));
}

float DistanceAlphaFade::Alpha(float d) const {
  if (d <= Min) return 1;
  if (d >= Max) return 0;
  // With the defaults a distance of 5 gives 0.75. Update passes an absolute distance, and here it
  // is below Max, so the divisor is above 0.
  return (Max - d) / Max;
}
void DistanceAlphaFade::Update() {
  GameObject* cam = Cam.get();
  auto* sprite = GetComponent<SpriteRenderer>();
  if (!cam || !sprite) return;
  const float d = std::abs(transform().position().x - cam->transform().position().x);
  // The whole colour is written, so a tint set elsewhere is replaced by white.
  sprite->color = Color{1, 1, 1, Alpha(d)};
}

void TopAnchorPlacer::OnEnable() {
  // A camera set in the scene is kept; the search by name only fills an empty reference.
  if (!MainCam) {
    if (GameObject* go = GameObject::Find("Main Camera")) MainCam = go->GetComponent<Camera>();
  }
  Camera* cam = MainCam.get();
  if (!cam) return;
  // Read before SetActive below, so the flag records the camera as it was found.
  if (!cam->enabled()) disable = true;
  cam->gameObject().SetActive(true);
  Place();
}
void TopAnchorPlacer::LateUpdate() {
  // A window turned or resized (and the camera refitted to it) moves the top edge.
  Camera* cam = MainCam.get();
  if (!cam || placedFor_ == ViewOf(*cam)) return;
  Place();
}
TopAnchorPlacer::View TopAnchorPlacer::ViewOf(const Camera& cam) {
  return {cam.pixelWidth(), cam.pixelHeight(), cam.orthographicSize};
}
void TopAnchorPlacer::Place() {
  Camera* cam = MainCam.get();
  auto* toolkit = cam ? cam->GetComponent<ToolkitCamera>() : nullptr;
  // placedFor_ is written only past this check, so after an early return LateUpdate sees a view
  // that does not match and tries again.
  if (!cam || Camera::main() != cam || !toolkit || !TopAnchor || !Target) return;
  placedFor_ = ViewOf(*cam);
  _startPos = TopAnchor->position();
  // The top edge in screen pixels is the camera's pixel height; the toolkit's extents are in world
  // units, so their height as a screen y would name a point near the bottom of the window.
  const Vec3 screenTop{float(cam->pixelWidth()) / 2, float(cam->pixelHeight()), 0};
  top = cam->ScreenToWorldPoint(screenTop);
  top.z = _startPos.z;
  // With the anchor at y 2 and the top edge at y 6, the target goes to y 4.
  calc = {top.x, (_startPos.y + top.y) * 0.5f, _startPos.z};
  Target->setPosition(calc);
}
void TopAnchorPlacer::OnDisable() {
  if (disable && MainCam) MainCam->gameObject().SetActive(false);
}

}  // namespace fh
