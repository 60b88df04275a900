/*
 * The position setters read the whole vector, replace one component and write it back through the
 * transform, while the size setters assign straight into the collider's size field.
 */
#include "framework/util/transform_util.h"

#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"

namespace Vantor {
namespace {
// Changing p alone moves nothing; the new coordinate takes effect at setPosition. The axis must be
// 0, 1 or 2 for x, y or z, as the callers below pass.
void SetWorld(fh::Transform& t, int axis, float v) {
  fh::Vec3 p = t.position();
  p[axis] = v;
  t.setPosition(p);
}
void SetLocal(fh::Transform& t, int axis, float v) {
  fh::Vec3 p = t.localPosition();
  p[axis] = v;
  t.setLocalPosition(p);
}
}  // namespace

void TransformUtil::SetX(fh::Transform& t, float x) { SetWorld(t, 0, x); }
void TransformUtil::SetY(fh::Transform& t, float y) { SetWorld(t, 1, y); }
void TransformUtil::SetZ(fh::Transform& t, float z) { SetWorld(t, 2, z); }
void TransformUtil::SetLocalX(fh::Transform& t, float x) { SetLocal(t, 0, x); }
void TransformUtil::SetLocalY(fh::Transform& t, float y) { SetLocal(t, 1, y); }
void TransformUtil::SetLocalZ(fh::Transform& t, float z) { SetLocal(t, 2, z); }
void TransformUtil::SetSizeX(fh::BoxCollider& c, float x) { c.size.x = x; }
void TransformUtil::SetSizeY(fh::BoxCollider& c, float y) { c.size.y = y; }
void TransformUtil::SetSizeZ(fh::BoxCollider& c, float z) { c.size.z = z; }

}  // namespace Vantor
