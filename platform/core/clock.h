// Clock: wall-clock time, in UTC and in the device's local time.
//
// This is the calendar time of the real world (folk drain over hours, photo names, the debug log),
// not game time (that is fh::Time, which the engine advances frame by frame). Every reading goes
// through one replaceable source, so tests fix or step the wall clock with a ManualClock:
//
//   auto clock = std::make_shared<fh::ManualClock>(fh::DateTime::FromCivil(2024, 3, 5, 14, 7, 9));
//   fh::Clock::SetSource(clock);
//   clock->Advance(std::chrono::hours(2));
//   fh::Clock::SetSource(nullptr);   // back to the system clock
//
// A source belongs to the run it was set in (run_context.h): the next run reads the system clock.
//
// Times are std::chrono::system_clock points (UTC, since 1970). Local time is UTC plus the source's
// offset for that moment (the system source asks the C library, so daylight saving applies).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace fh {

using ClockTime = std::chrono::system_clock::time_point;

/// A moment broken into calendar fields, either in UTC (utcOffset 0) or in local time.
struct DateTime {
  ClockTime time;                     ///< The moment itself (UTC).
  std::chrono::seconds utcOffset{0};  ///< Local time minus UTC; 0 for a UTC reading.
  int year = 1970;
  int month = 1;        ///< 1..12
  int day = 1;          ///< 1..31
  int hour = 0;         ///< 0..23
  int minute = 0;       ///< 0..59
  int second = 0;       ///< 0..59
  int millisecond = 0;  ///< 0..999
  int dayOfWeek = 4;    ///< 0 = Sunday .. 6 = Saturday
  int dayOfYear = 1;    ///< 1..366

  /// The fields of `time` shifted by `utcOffset`.
  static DateTime From(ClockTime time, std::chrono::seconds utcOffset = std::chrono::seconds(0));
  /// The UTC moment of a calendar date and time of day (fields out of range roll over).
  static ClockTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int millisecond = 0);
  /// "2024-03-05T14:07:09.123Z" or "2024-03-05T15:07:09.123+01:00".
  std::string ToIsoString() const;
};

/// Where the clock's readings come from.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual ClockTime UtcNow() = 0;
  /// The same moment read cheaply, a few milliseconds coarse at most; exact unless overridden.
  virtual ClockTime UtcNowCoarse() { return UtcNow(); }
  /// Local time minus UTC at the moment `utc`.
  virtual std::chrono::seconds UtcOffset(ClockTime utc) = 0;
};

/// The operating system's clock and time zone.
class SystemClock final : public ClockSource {
 public:
  ClockTime UtcNow() override;
  /// The kernel's coarse real-time clock (its tick, about 1 to 4 ms) where there is one.
  ClockTime UtcNowCoarse() override;
  std::chrono::seconds UtcOffset(ClockTime utc) override;
};

/// A clock that stands still until told to move, with a fixed offset to local time.
class ManualClock final : public ClockSource {
 public:
  explicit ManualClock(ClockTime start = {}, std::chrono::seconds utcOffset = std::chrono::seconds(0))
      : now_(start), offset_(utcOffset) {}
  void Set(ClockTime utc) { now_ = utc; }
  void Advance(std::chrono::system_clock::duration by) { now_ += by; }
  void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

  ClockTime UtcNow() override { return now_; }
  std::chrono::seconds UtcOffset(ClockTime) override { return offset_; }

 private:
  ClockTime now_;
  std::chrono::seconds offset_;
};

class Clock {
 public:
  /// The current moment with UTC fields.
  static DateTime UtcNow();
  /// The current moment alone, without calendar fields, for measuring spans of seconds and more:
  /// the source's coarse reading (a few milliseconds at most), several times cheaper than UtcNow.
  static ClockTime UtcTimeCoarse();
  /// The current moment with local fields.
  static DateTime Now();
  /// Milliseconds since 1970-01-01 UTC.
  static std::int64_t UnixMilliseconds();
  /// Any moment with local fields, by the current source's offset.
  static DateTime ToLocal(ClockTime time);

  /// Replaces the source of every reading; nullptr restores the system clock.
  static void SetSource(std::shared_ptr<ClockSource> source);
};

}  // namespace fh
