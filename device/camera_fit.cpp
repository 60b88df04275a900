/*
 * Recomputes the camera's orthographic size from its current aspect and the fields at Awake and
 * every frame, never from the previous size, so repeated calls do not drift.
 */
#include "device/camera_fit.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace fh {

FH_DEFINE_TYPE(CameraFit)
void CameraFit::Reflect(TypeBuilder<CameraFit>& t) {
  t.field("SafeSize", &CameraFit::SafeSize)
      .field("MaxSize", &CameraFit::MaxSize)
      .field("PortraitSafeSize", &CameraFit::PortraitSafeSize)
      .op("Fit", &CameraFit::Fit);
}

float CameraFit::SizeFor(Vec2 safe, Vec2 max, float aspect) {
  if (aspect <= 0) return safe.y / 2;
  // The larger half-height wins: at aspect 1 the default 10.67 x 8 gives max(4, 5.335) = 5.335,
  // which a MaxSize.y of 8.9 then cuts to 4.45.
  float size = std::max(safe.y / 2, safe.x / 2 / aspect);
  if (max.y > 0) size = std::min(size, max.y / 2);
  if (max.x > 0) size = std::min(size, max.x / 2 / aspect);
  return size;
}

// NOTE: fitted at Awake too, so that components that measure the view at start see the final size.
void CameraFit::Awake() { Fit(); }

void CameraFit::Update() { Fit(); }

void CameraFit::Fit() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  const float aspect = cam->aspect();
  // A square window counts as landscape here.
  const bool portrait = aspect < 1 && PortraitSafeSize.x > 0 && PortraitSafeSize.y > 0;
  cam->orthographicSize = SizeFor(portrait ? PortraitSafeSize : SafeSize, MaxSize, aspect);
}

}  // namespace fh
