/*
 * Turns the configured groups into ready texts each time the app leaves the foreground. Pausing,
 * losing focus and quitting all end in Prepare, which rebuilds prepared_ from scratch, so one
 * departure that raises several of these events leaves only the last draw. Start has to run first
 * for the delays to follow the build's flag.
 */
#include "device/notification_control.h"

#include "framework/config/build_config_util.h"
#include "localization/localization.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"

namespace fh {

FH_DEFINE_TYPE(Notification)
void Notification::Reflect(TypeBuilder<Notification>& t) {
  t.field("GroupId", &Notification::GroupId)
      .field("TimePeriod", &Notification::TimePeriod)
      .field("DevTimePeriod", &Notification::DevTimePeriod);
}

FH_DEFINE_TYPE(NotificationControl)
void NotificationControl::Reflect(TypeBuilder<NotificationControl>& t) {
  t.field("_notifications", &NotificationControl::_notifications).op("Cancel", &NotificationControl::Cancel);
}

void NotificationControl::Start() { _devMode = Vantor::BuildConfigUtil::DevelopmentBuild(); }

void NotificationControl::OnApplicationPause(bool paused) {
  if (paused) Prepare();
}
void NotificationControl::OnApplicationFocus(bool focused) {
  if (!focused) Prepare();
}
void NotificationControl::OnApplicationQuit() { Prepare(); }

void NotificationControl::Prepare() {
  prepared_.clear();
  const std::vector<std::string> keys = Localization::Keys();
  for (const Notification& group : _notifications) {
    // The underscore keeps a group "cat" from also taking a key such as "cats_1".
    const std::string prefix = group.GroupId + "_";
    // These point into keys, which must stay unchanged until the draw below.
    std::vector<const std::string*> candidates;
    for (const std::string& k : keys) {
      if (k.starts_with(prefix)) candidates.push_back(&k);
    }
    // Comes before the draw, which needs at least one element to index.
    if (candidates.empty()) continue;
    const std::string& key = *candidates[size_t(Random::Range(0, int(candidates.size())))];
    PreparedNotification n{key, Localization::Get(key), _devMode ? group.DevTimePeriod : group.TimePeriod};
    if (_devMode) Log::Infof("{} {} {}", n.key, n.text, n.delay);
    prepared_.push_back(std::move(n));
  }
}

}  // namespace fh
