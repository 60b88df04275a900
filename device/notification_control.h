// NotificationControl: the reminder texts the app prepares when it goes to the background.
//
// Each group of `_notifications` names a prefix of localization keys (`GroupId`: the keys
// "<GroupId>_..."). Whenever the app is paused, loses focus or quits, one text per group is
// prepared, in list order: a key of the group chosen at random (uniformly), its text in the
// current language, and the group's delay (`DevTimePeriod` in a development build, else
// `TimePeriod`; minutes). In a development build each is logged as "<key> <text> <delay>".
//
// This app sends a child no reminders: the prepared texts are kept (`Prepared()`) and handed to
// no notification service. A group without keys prepares nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace fh {

struct Notification {
  FH_RECORD(Notification)
  std::string GroupId;
  int TimePeriod = 0;     ///< minutes, release builds
  int DevTimePeriod = 0;  ///< minutes, development builds
};

struct PreparedNotification {
  std::string key;
  std::string text;
  int delay = 0;  ///< minutes
};

class NotificationControl : public Component {
  FH_COMPONENT(NotificationControl, Component)
 public:
  std::vector<Notification> _notifications;
  bool _devMode = false;  ///< run-time: the build's development flag, read at start

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  /// Prepares one text per group now.
  void Prepare();
  /// Nothing to cancel: nothing was scheduled.
  void Cancel() {}
  /// The texts of the last preparation.
  const std::vector<PreparedNotification>& Prepared() const { return prepared_; }

 private:
  std::vector<PreparedNotification> prepared_;
};

}  // namespace fh
