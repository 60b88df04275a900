// LogEventTracker: the development builds' tracking back end; it writes each report as an info line:
//   "[EventTracker] Log: <name>"
//   "[EventTracker] Log: <name> {key=value, ...}"   (" timed" appended for the start of a timed event)
//   "[EventTracker] LogTimed: <name>"
//   "[EventTracker] EndTimed: <name>"
// An odd trailing key gets an empty value. Nothing leaves the device.
#pragma once

#include "framework/tracking/event_tracker.h"

namespace Vantor {

class LogEventTracker : public IEventTracker {
 public:
  void Log(const std::string& eventName) override;
  void Log(const std::string& eventName, const std::vector<std::string>& keyVals, bool timed) override;
  void LogTimed(const std::string& eventName) override;
  void EndTimed(const std::string& eventName) override;
};

}  // namespace Vantor
