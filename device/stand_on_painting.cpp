/*
 * Moves an object up or down by the change between the offset wanted now and the one already
 * applied, so shifts made by other code are kept.
 */
#include "device/stand_on_painting.h"

#include <algorithm>

#include "device/screen_view.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace fh {

FH_DEFINE_TYPE(StandOnPainting)
void StandOnPainting::Reflect(TypeBuilder<StandOnPainting>& t) {
  t.field("Ground", &StandOnPainting::Ground).field("DesignHeight", &StandOnPainting::DesignHeight);
}

float StandOnPainting::Offset(float ground, float centreY, float viewHeight, float designHeight) {
  // Written as negated comparisons so that a NaN height also gives 0.
  if (!(designHeight > 0) || !(viewHeight > designHeight)) return 0;
  // Ground -3, centre 0, view 10 and design 8 give -3 x 0.25 = -0.75, a move down.
  return (ground - centreY) * (viewHeight / designHeight - 1);
}

void StandOnPainting::Awake() { Follow(); }
void StandOnPainting::Update() { Follow(); }

void StandOnPainting::Reapply() {
  // Nothing is subtracted here, because the caller has already put the object back.
  applied_ = 0;
  Follow();
}

void StandOnPainting::Follow() {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const float offset =
      Offset(Ground, camera->transform().position().y, ViewOf(camera).halfHeight * 2, DesignHeight);
  if (offset == applied_) return;
  Vec3 p = transform().position();
  p.y += offset - applied_;
  transform().setPosition(p);
  applied_ = offset;
}

}  // namespace fh
