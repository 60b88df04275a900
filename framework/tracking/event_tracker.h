// EventTracker: the app's one entry point for usage events ("Math Answer Success", ...).
//
//   Vantor::EventTracker::Log("Banner Clicked: " + id);
//   Vantor::EventTracker::Log("Banner", {"id", id}, false);   // names and values alternate
//   Vantor::EventTracker::LogTimed("View Math Unlocker");
//   Vantor::EventTracker::EndTimed("View Math Unlocker");
//
// Each report goes to every registered back end (IEventTracker), in registration order; with none,
// it is dropped. An exception thrown by a back end stops the fan-out and reaches the caller.
//
// This is a children's app: no analytics service is attached. The only back end is LogEventTracker
// (log_event_tracker.h), registered by itself when the tracker is first used in a development build
// (BuildConfigUtil::DevelopmentBuild), so that the events can be seen in the log. Back ends are
// kept for the run (one fh::Engine); there is no removal. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class IEventTracker {
 public:
  virtual ~IEventTracker() = default;
  virtual void Log(const std::string& eventName) = 0;
  /// `keyVals`: parameter names and values, alternately. `timed`: the start of a timed event.
  virtual void Log(const std::string& eventName, const std::vector<std::string>& keyVals, bool timed) = 0;
  virtual void LogTimed(const std::string& eventName) = 0;
  virtual void EndTimed(const std::string& eventName) = 0;
};

class EventTracker {
 public:
  static void Add(std::shared_ptr<IEventTracker> tracker);
  static void Log(const std::string& eventName);
  static void Log(const std::string& eventName, const std::vector<std::string>& keyVals, bool timed);
  static void LogTimed(const std::string& eventName);
  static void EndTimed(const std::string& eventName);
  /// The registered back ends, in order.
  static std::vector<std::shared_ptr<IEventTracker>> BackEnds();
};

}  // namespace Vantor
