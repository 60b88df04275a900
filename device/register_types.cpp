#include "device/register_types.h"

#include "device/notification_control.h"
#include "device/performance_guards.h"
#include "device/quick_action_handler.h"

namespace fh {

void RegisterDeviceServicesTypes() {
  // The screen-adaptation components join here as they are built.
  // launcher shortcuts and reminder texts
  quickActionHandler::StaticType();
  Notification::StaticType();
  NotificationControl::StaticType();
  // frame-rate guards
  AndroidFpsChecker::StaticType();
  framerate::StaticType();
}

}  // namespace fh
