// RecordedEvents: an event tracker for tests that keeps the names of the events it is given, so a
// test can ask whether a step was reported.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/tracking/event_tracker.h"

namespace fh::test {

struct RecordedEvents : Vantor::IEventTracker {
  std::vector<std::string> lines;
  void Log(const std::string& e) override { lines.push_back(e); }
  void Log(const std::string& e, const std::vector<std::string>&, bool) override { lines.push_back(e); }
  void LogTimed(const std::string&) override {}
  void EndTimed(const std::string&) override {}
  bool Has(const std::string& e) const { return std::find(lines.begin(), lines.end(), e) != lines.end(); }
};

}  // namespace fh::test
