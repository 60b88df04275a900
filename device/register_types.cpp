/*
 * Declares the device components, and the one record among them, by calling StaticType() on each
 * in turn; it keeps no state and tests no condition, so a single call covers the whole list.
 */
#include "device/register_types.h"

#include "device/adaptive_page.h"
#include "device/auto_stretch_bounds.h"
#include "device/bg_stretch.h"
#include "device/camera_fit.h"
#include "device/hang_from_top.h"
#include "device/notification_control.h"
#include "device/orthographic_camera_sort.h"
#include "device/performance_guards.h"
#include "device/portrait_place.h"
#include "device/quick_action_handler.h"
#include "device/resizer.h"
#include "device/screen_anchor.h"
#include "device/screen_ratio_position_fixer.h"
#include "device/shrink_to_view.h"
#include "device/stand_on_painting.h"

namespace fh {

void RegisterAppDeviceTypes() {
  QuickActionHandler::StaticType();
  // A record rather than a component, listed because NotificationControl has a field holding a
  // vector of it.
  Notification::StaticType();
  NotificationControl::StaticType();
  AndroidFpsChecker::StaticType();
  FrameRateSetter::StaticType();
  ScreenAnchor::StaticType();
  BGStretch::StaticType();
  AutoStretchBounds::StaticType();
  AutoStretchSprite::StaticType();
  Resizer::StaticType();
  // Declared in the same header as Resizer, yet it needs its own call.
  TextureResizer::StaticType();
  ScreenRatioPositionFixer::StaticType();
  CameraFit::StaticType();
  OrthographicCameraSort::StaticType();
  AdaptivePage::StaticType();
  ShrinkToView::StaticType();
  StandOnPainting::StaticType();
  PortraitPlace::StaticType();
  HangFromTop::StaticType();
}

}  // namespace fh
