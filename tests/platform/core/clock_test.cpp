/*
 * Checks calendar arithmetic and the clock's replaceable source. A test hands a ManualClock to
 * Clock::SetSource, moves time or the UTC offset through its own pointer, and reads the result
 * back through Clock's static calls. The source is shared by the whole process, so tests put the
 * system one back by passing null.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace fh {
namespace {

using namespace std::chrono;

struct ClockTest : ::testing::Test {
  // Runs even when an assertion ended the test early, so a manual clock cannot leak into the next
  // test.
  void TearDown() override { Clock::SetSource(nullptr); }
};

TEST_F(ClockTest, ManualClockGivesUtcAndLocalFields) {
  // 23:30 UTC on 31 December 2023 is already 2024 one hour east.
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2023, 12, 31, 23, 30, 15, 42), hours(1));
  Clock::SetSource(clock);

  const DateTime utc = Clock::UtcNow();
  EXPECT_EQ(utc.ToIsoString(), "2023-12-31T23:30:15.042Z");
  EXPECT_EQ(utc.dayOfWeek, 0);  // a Sunday
  EXPECT_EQ(utc.dayOfYear, 365);

  const DateTime local = Clock::Now();
  EXPECT_EQ(local.ToIsoString(), "2024-01-01T00:30:15.042+01:00");
  EXPECT_EQ(local.dayOfWeek, 1);
  EXPECT_EQ(local.dayOfYear, 1);
  EXPECT_EQ(local.time, utc.time);  // the same moment

  // 60 days on from 31 December: 31 in January and 29 in February, so both the date and day 60
  // depend on the leap year.
  clock->Advance(hours(24 * 60));
  EXPECT_EQ(Clock::UtcNow().ToIsoString(), "2024-02-29T23:30:15.042Z");  // leap day
  EXPECT_EQ(Clock::UtcNow().dayOfYear, 60);
  // 23:30:15 less 5:30 is 18:00:15 on the same day; the moment itself does not move.
  clock->SetUtcOffset(-hours(5) - minutes(30));
  EXPECT_EQ(Clock::Now().ToIsoString(), "2024-02-29T18:00:15.042-05:30");
  EXPECT_EQ(Clock::UnixMilliseconds(),
            duration_cast<milliseconds>(clock->UtcNow().time_since_epoch()).count());
}

TEST_F(ClockTest, CalendarEdges) {
  // Before 1970 the time of day is still in range.
  EXPECT_EQ(DateTime::From(DateTime::FromCivil(1969, 12, 31, 23, 59, 59, 999)).ToIsoString(),
            "1969-12-31T23:59:59.999Z");
  // A remainder that keeps its sign would give -1 here.
  EXPECT_EQ(DateTime::From(ClockTime{} - milliseconds(1)).millisecond, 999);
  // Out-of-range fields roll over.
  EXPECT_EQ(DateTime::FromCivil(2023, 13, 1), DateTime::FromCivil(2024, 1, 1));
  EXPECT_EQ(DateTime::FromCivil(2024, 0, 1), DateTime::FromCivil(2023, 12, 1));
  EXPECT_EQ(DateTime::FromCivil(2024, 2, 30), DateTime::FromCivil(2024, 3, 1));
}

TEST_F(ClockTest, SystemSourceUsesTheRealClockAndTimeZone) {
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const char* oldTz = std::getenv("TZ");
  const std::optional<std::string> saved = oldTz ? std::optional<std::string>(oldTz) : std::nullopt;
  setenv("TZ", "<+03>-3", 1);  // three hours east, no daylight saving
  tzset();

  // The two direct readings bracket the one under test, so no tolerance is needed.
  const auto before = system_clock::now();
  const DateTime local = Clock::Now();
  const auto after = system_clock::now();
  EXPECT_TRUE(local.time >= before && local.time <= after);
  EXPECT_EQ(local.utcOffset, hours(3));
  EXPECT_EQ(Clock::ToLocal(DateTime::FromCivil(2024, 6, 1, 22)).ToIsoString(),
            "2024-06-02T01:00:00.000+03:00");

  if (saved) {
    setenv("TZ", saved->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(Clock, TheCoarseReadingIsExactOnAManualClockAndWithinATickOfTheSystemOne) {
  auto manual = std::make_shared<ManualClock>(DateTime::FromCivil(2024, 3, 5, 14, 7, 9, 123));
  Clock::SetSource(manual);
  EXPECT_EQ(Clock::UtcTimeCoarse(), manual->UtcNow());
  Clock::SetSource(nullptr);
  const auto exact = system_clock::now();
  const auto coarse = Clock::UtcTimeCoarse();
  EXPECT_LT(std::chrono::abs(coarse - exact), milliseconds(50));
}

}  // namespace
}  // namespace fh
