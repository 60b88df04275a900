/*
 * Stretches an object to a toolkit camera's view, with Start finding the camera and Resize doing
 * the work. The virtual GetBounds is the one step that differs between the two components.
 */
#include "device/auto_stretch_bounds.h"

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/toolkit_camera.h"

namespace fh {

FH_DEFINE_TYPE(AutoStretchBounds)
void AutoStretchBounds::Reflect(TypeBuilder<AutoStretchBounds>& t) {
  t.field("_camera", &AutoStretchBounds::_camera).op("Resize", &AutoStretchBounds::Resize);
}
FH_DEFINE_TYPE(AutoStretchSprite)
void AutoStretchSprite::Reflect(TypeBuilder<AutoStretchSprite>&) {}

void AutoStretchBounds::Start() {
  // The camera found here is stored in _camera, so later calls to Resize use it too; before that,
  // Resize returns without effect.
  if (!_camera) {
    if (Camera* main = Camera::main()) _camera = main->GetComponent<ToolkitCamera>();
  }
  if (!_camera) return;
  Resize();
}

void AutoStretchBounds::Resize() {
  if (!_camera) return;
  const Bounds b = GetBounds();
  transform().setLocalScale({1, 1, 1});
  const Rect view = _camera->ScreenExtents();
  const Vec3 size = b.size();
  // Bounds of 2 x 4 in a view of 16 x 9 give a scale of (8, 2.25, 1).
  transform().setLocalScale({size.x > 0 ? view.width / size.x : 1, size.y > 0 ? view.height / size.y : 1, 1});
}

Bounds AutoStretchBounds::GetBounds() const {
  const BoxCollider* box = GetComponent<BoxCollider>();
  return box ? box->bounds() : Bounds{};
}

Bounds AutoStretchSprite::GetBounds() const {
  const SpriteRenderer* sr = GetComponent<SpriteRenderer>();
  return sr ? sr->bounds() : Bounds{};
}

}  // namespace fh
