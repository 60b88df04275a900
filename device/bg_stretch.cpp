/*
 * Recomputes a background sprite's scale every frame from the camera's orthographic size and the
 * screen's shape.
 */
#include "device/bg_stretch.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

FH_DEFINE_TYPE(BGStretch)
void BGStretch::Reflect(TypeBuilder<BGStretch>& t) {
  t.field("camera", &BGStretch::camera).field("Cover", &BGStretch::Cover).op("Resize", &BGStretch::Resize);
}

void BGStretch::Start() { Resize(); }

void BGStretch::Update() { Resize(); }

void BGStretch::Resize() {
  const SpriteRenderer* sr = GetComponent<SpriteRenderer>();
  if (!sr || !sr->sprite) return;
  // The main camera, once found, is kept in the field and used in later frames.
  if (!camera) camera = Camera::main();
  if (!camera) return;
  transform().setLocalScale({1, 1, 1});
  Vec2 lo, hi;
  sr->LocalRect(lo, hi);
  const float sw = hi.x - lo.x, sh = hi.y - lo.y;
  if (sw <= 0 || sh <= 0) return;
  const float s = camera->orthographicSize;
  const float screen = float(Application::screenWidth()) / float(std::max(1, Application::screenHeight()));
  // With orthographic size 5, a 16:9 screen and a 10 x 10 sprite, x is 1.78 and y is 1; Cover uses
  // 1.78 for both.
  float x = 2 * s * screen / sw, y = 2 * s / sh;
  if (Cover) x = y = std::max(x, y);
  transform().setLocalScale({x, y, 1});
}

}  // namespace fh
