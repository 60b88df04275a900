/*
 * Start records the position and scale as laid out, and Update derives x and scale from those
 * records, not from the current values, so repeated shrinking does not compound and a widened
 * window restores the layout.
 */
#include "device/shrink_to_view.h"

#include <algorithm>

#include "device/screen_view.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace fh {

FH_DEFINE_TYPE(ShrinkToView)
void ShrinkToView::Reflect(TypeBuilder<ShrinkToView>& t) {
  t.field("CentreX", &ShrinkToView::CentreX).field("Width", &ShrinkToView::Width);
}

float ShrinkToView::Factor(float viewWidth, float width) {
  // Written as negated comparisons so that NaN, like zero or a negative size, leaves the picture
  // unscaled.
  if (!(width > 0) || !(viewWidth > 0)) return 1;
  return std::min(1.0f, viewWidth / width);
}

void ShrinkToView::Start() {
  position_ = transform().position();
  scale_ = transform().localScale();
  Update();
}

void ShrinkToView::Update() {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const float f = Factor(ViewOf(camera).width, Width);
  // The initial -1 is no possible factor, so the first run with a camera writes the transform.
  if (f == applied_) return;
  applied_ = f;
  const Vec3 p = transform().position();
  // With CentreX 240, a start x of 340 and f = 0.5, x becomes 290.
  transform().setPosition({CentreX + (position_.x - CentreX) * f, p.y, p.z});
  transform().setLocalScale({scale_.x * f, scale_.y * f, scale_.z});
}

}  // namespace fh
