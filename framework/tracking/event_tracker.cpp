/*
 * Hands usage events to a list of back ends held by the current engine, and implements the back
 * end that writes them to the log. The report calls go through FanOut, while Add and BackEnds use
 * the list directly.
 */
#include "framework/tracking/event_tracker.h"

#include "framework/config/build_config_util.h"
#include "framework/tracking/log_event_tracker.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Vantor {
namespace {

// Built on the first use of State(), even when that is an Add, so in a development build the log
// back end comes before the added ones.
struct Trackers : fh::EngineService {
  explicit Trackers(fh::Engine&) {
    if (BuildConfigUtil::DevelopmentBuild()) impl.push_back(std::make_shared<LogEventTracker>());
  }
  std::vector<std::shared_ptr<IEventTracker>> impl;
};

Trackers& State() { return fh::Engine::Current().Service<Trackers>(); }

// A back end registered during a report is reached from the next report on.
template <class F>
void FanOut(F&& call) {
  // The loop runs over a copy because a back end that calls Add during its report could reallocate
  // the vector and invalidate the iterators.
  const auto list = State().impl;
  for (const auto& t : list) call(*t);
}

}  // namespace

void EventTracker::Add(std::shared_ptr<IEventTracker> tracker) {
  // Null trackers are dropped here, since FanOut dereferences every entry without a check.
  if (tracker) State().impl.push_back(std::move(tracker));
}

void EventTracker::Log(const std::string& eventName) {
  FanOut([&](IEventTracker& t) { t.Log(eventName); });
}

void EventTracker::Log(const std::string& eventName, const std::vector<std::string>& keyVals, bool timed) {
  FanOut([&](IEventTracker& t) { t.Log(eventName, keyVals, timed); });
}

void EventTracker::LogTimed(const std::string& eventName) {
  FanOut([&](IEventTracker& t) { t.LogTimed(eventName); });
}

void EventTracker::EndTimed(const std::string& eventName) {
  FanOut([&](IEventTracker& t) { t.EndTimed(eventName); });
}

// The caller gets a copy of the list, so changing it registers nothing, but the back ends in it
// are the shared ones.
std::vector<std::shared_ptr<IEventTracker>> EventTracker::BackEnds() { return State().impl; }

void LogEventTracker::Log(const std::string& eventName) { fh::Log::Info("[EventTracker] Log: " + eventName); }

void LogEventTracker::Log(const std::string& eventName, const std::vector<std::string>& keyVals, bool timed) {
  std::string params;
  // Steps over pairs: {"id", "7", "page"} gives "id=7, page=". An empty list still prints "{}".
  for (size_t i = 0; i < keyVals.size(); i += 2) {
    if (!params.empty()) params += ", ";
    params += keyVals[i] + "=" + (i + 1 < keyVals.size() ? keyVals[i + 1] : std::string());
  }
  fh::Log::Info("[EventTracker] Log: " + eventName + " {" + params + "}" + (timed ? " timed" : ""));
}

void LogEventTracker::LogTimed(const std::string& eventName) {
  fh::Log::Info("[EventTracker] LogTimed: " + eventName);
}

void LogEventTracker::EndTimed(const std::string& eventName) {
  fh::Log::Info("[EventTracker] EndTimed: " + eventName);
}

}  // namespace Vantor
