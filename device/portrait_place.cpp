/*
 * Awake records the landscape place, scale and ground height, and Follow then swaps between them
 * and the portrait fields whenever the main camera's view changes orientation. The recorded place
 * excludes the floor's shift, so a switch writes an unshifted place first and has StandOnPainting
 * reapply itself last.
 */
#include "device/portrait_place.h"

#include "device/screen_view.h"
#include "device/stand_on_painting.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"

namespace fh {

FH_DEFINE_TYPE(PortraitPlace)
void PortraitPlace::Reflect(TypeBuilder<PortraitPlace>& t) {
  t.field("Position", &PortraitPlace::Position)
      .field("Scale", &PortraitPlace::Scale)
      .field("Ground", &PortraitPlace::Ground);
}

void PortraitPlace::Awake() {
  landscapePosition_ = transform().localPosition();
  // Whichever woke first, the laid-out place is the one before the floor moved it.
  if (const StandOnPainting* floor = GetComponent<StandOnPainting>()) {
    // A y laid out at -100 and already moved by 8 reads -92 here; subtracting 8 stores -100.
    landscapePosition_.y -= floor->applied();
    landscapeGround_ = floor->Ground;
  }
  landscapeScale_ = transform().localScale();
  Follow();
}

void PortraitPlace::Update() { Follow(); }

void PortraitPlace::Follow() {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const ScreenView view = ViewOf(camera);
  if (!(view.width > 0)) return;
  const int portrait = view.halfHeight * 2 > view.width ? 1 : 0;
  // The initial -1 matches neither orientation, so the first call with a usable view writes even
  // in landscape.
  if (portrait == applied_) return;
  applied_ = portrait;
  Transform& t = transform();
  if (!portrait) {
    t.setLocalPosition(landscapePosition_);
    t.setLocalScale(landscapeScale_);
  } else {
    t.setLocalPosition({Position.x, Position.y, landscapePosition_.z});
    if (Scale.x != 0 && Scale.y != 0) t.setLocalScale({Scale.x, Scale.y, landscapeScale_.z});
  }
  if (StandOnPainting* floor = GetComponent<StandOnPainting>()) {
    floor->Ground = portrait && Ground != 0 ? Ground : landscapeGround_;
    floor->Reapply();
  }
}

}  // namespace fh
