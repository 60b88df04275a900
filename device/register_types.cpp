#include "device/register_types.h"

#include "device/notification_control.h"
#include "device/performance_guards.h"
#include "device/quick_action_handler.h"

namespace fh {

void RegisterAppDeviceTypes() {
  quickActionHandler::StaticType();
  Notification::StaticType();
  NotificationControl::StaticType();
  AndroidFpsChecker::StaticType();
  framerate::StaticType();
}

}  // namespace fh
