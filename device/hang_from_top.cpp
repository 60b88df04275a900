#include "device/hang_from_top.h"

#include "device/screen_view.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace fh {

FH_DEFINE_TYPE(HangFromTop)
void HangFromTop::Reflect(TypeBuilder<HangFromTop>& t) {
  t.field("Top", &HangFromTop::Top).op("Hang", &HangFromTop::Hang);
}

void HangFromTop::Start() { Hang(); }

void HangFromTop::LateUpdate() { Hang(); }

void HangFromTop::Hang() {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const ScreenView view = ViewOf(camera);
  if (!(view.halfHeight > 0)) return;
  Transform& t = transform();
  const Vec3 p = t.position();
  const float y = camera->transform().position().y + view.halfHeight - Top;
  // Moved only when the edge did: a board at rest is not re-placed every frame.
  if (p.y != y) t.setPosition({p.x, y, p.z});
}

}  // namespace fh
