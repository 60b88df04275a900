/*
 * Checks how event reports fan out from the static EventTracker to its registered back ends. A
 * report runs through the back ends one after another on the caller's stack, so order and
 * exceptions are visible to the caller. With none registered reports vanish, and a development
 * build set in the user configuration brings in a back end that writes to the log.
 */
#include "framework/tracking/event_tracker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "framework/register_types.h"
#include "framework/tracking/log_event_tracker.h"
#include "platform/core/resources.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Vantor::EventTracker;
using Lines = std::vector<std::string>;

// A back end that writes what it receives into a shared list.
class ListTracker : public Vantor::IEventTracker {
 public:
  // The list is held by reference, so it must outlive the last report sent to this tracker.
  ListTracker(std::string name, Lines& out, bool failing = false)
      : name_(std::move(name)), out_(out), failing_(failing) {}
  void Log(const std::string& e) override { note("Log " + e); }
  void Log(const std::string& e, const std::vector<std::string>& kv, bool timed) override {
    // The key and value strings arrive as one flat list and are joined as they come, without
    // pairing.
    std::string s = "Log " + e;
    for (const auto& v : kv) s += " " + v;
    note(s + (timed ? " timed" : ""));
  }
  void LogTimed(const std::string& e) override { note("LogTimed " + e); }
  void EndTimed(const std::string& e) override { note("EndTimed " + e); }

 private:
  void note(const std::string& s) {
    // Throws before writing, so a failing back end leaves no line in the list.
    if (failing_) throw std::runtime_error("back end down");
    out_.push_back(name_ + ": " + s);
  }
  std::string name_;
  Lines& out_;
  bool failing_;
};

class Tracking : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFrameworkTypes(); }
  Harness h;
};

TEST_F(Tracking, ShippedBuildHasNoBackEndAndDropsEveryReport) {
  EventTracker::Log("Math Answer Success");
  EventTracker::Log("Banner", {"id", "7"}, false);
  EventTracker::LogTimed("View Math Unlocker");
  EventTracker::EndTimed("View Math Unlocker");
  // Checked after the reports, so sending one must not register a back end by itself in this
  // configuration.
  EXPECT_TRUE(EventTracker::BackEnds().empty());
  EXPECT_FALSE(h.LogContains("[EventTracker]"));
}

TEST_F(Tracking, EveryBackEndGetsEveryReportInRegistrationOrder) {
  Lines got;
  EventTracker::Add(std::make_shared<ListTracker>("first", got));
  EventTracker::Add(std::make_shared<ListTracker>("second", got));
  EventTracker::Log("App Rated");
  EventTracker::Log("Banner", {"id", "b7"}, true);
  EventTracker::LogTimed("View Subscribe Window");
  EventTracker::EndTimed("View Subscribe Window");
  EXPECT_EQ(got, (Lines{"first: Log App Rated", "second: Log App Rated", "first: Log Banner id b7 timed",
                        "second: Log Banner id b7 timed", "first: LogTimed View Subscribe Window",
                        "second: LogTimed View Subscribe Window", "first: EndTimed View Subscribe Window",
                        "second: EndTimed View Subscribe Window"}));
}

TEST_F(Tracking, AFailingBackEndStopsTheFanOutAndReachesTheCaller) {
  Lines got;
  EventTracker::Add(std::make_shared<ListTracker>("first", got));
  EventTracker::Add(std::make_shared<ListTracker>("broken", got, true));
  EventTracker::Add(std::make_shared<ListTracker>("third", got));
  EXPECT_THROW(EventTracker::Log("Subscribed"), std::runtime_error);
  // The exception leaves the loop at "broken": "first" has its line already, and "third" is not
  // reached.
  EXPECT_EQ(got, (Lines{"first: Log Subscribed"}));
}

TEST_F(Tracking, DevelopmentBuildsWriteTheEventsToTheLog) {
  TempDir root;
  // The temporary stream closes here, so the configuration is complete on disk before the first
  // report.
  std::ofstream(root / "UserConfig.json") << R"({"DevelopmentBuild": true})";
  // Dropping the other roots leaves this UserConfig.json as the one that can be found.
  Resources::ClearRoots();
  Resources::AddRoot(root.path());
  EventTracker::Log("Redirect To Privacy Page");
  // Three strings make one pair and a key without a value, which is written as "odd=".
  EventTracker::Log("Banner", {"id", "b7", "odd"}, true);
  EventTracker::LogTimed("View Math Unlocker");
  EventTracker::EndTimed("View Math Unlocker");
  // Nothing was added by hand, and four reports must not register the log back end more than once.
  ASSERT_EQ(EventTracker::BackEnds().size(), 1u);
  Lines lines;
  for (const auto& l : h.log()) {
    // rfind with position 0 matches at the start alone, which makes it a prefix test.
    if (l.text.rfind("[EventTracker]", 0) == 0) lines.push_back(l.text);
  }
  EXPECT_EQ(
      lines,
      (Lines{"[EventTracker] Log: Redirect To Privacy Page", "[EventTracker] Log: Banner {id=b7, odd=} timed",
             "[EventTracker] LogTimed: View Math Unlocker", "[EventTracker] EndTimed: View Math Unlocker"}));
}

}  // namespace
}  // namespace fh::test
