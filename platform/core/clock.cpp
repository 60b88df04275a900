/*
 * Converts between moments and calendar fields with the std::chrono calendar types, and serves
 * readings from the run's ClockSource. Now, UtcNow and ToLocal all end in DateTime::From and
 * differ in the moment and offset they give it. Readings dereference Source() without a test, so
 * it must never be null; ClockOfRun's initialiser and SetSource keep it that way.
 */
#include "platform/core/clock.h"

#include <fmt/format.h>
#include <time.h>  // Required for: localtime_r(), tm_gmtoff and clock_gettime()

#include "platform/core/run_context.h"

namespace fh {
namespace {

using namespace std::chrono;

// The run's (run_context.h): a clock a test or a run put in place does not outlive it.
struct ClockOfRun {
  std::shared_ptr<ClockSource> source = std::make_shared<SystemClock>();
};
std::shared_ptr<ClockSource>& Source() { return RunContext::Get<ClockOfRun>().source; }

}  // namespace

DateTime DateTime::From(ClockTime time, seconds utcOffset) {
  DateTime d;
  d.time = time;
  d.utcOffset = utcOffset;
  // The offset is added before the day is split off, so the date moves too: 23:30 UTC at +3600 s
  // reads 00:30 on the next day.
  const auto local = floor<milliseconds>(time) + utcOffset;
  // floor, not truncation, so moments before 1970 still get a time of day in range.
  const auto dayPoint = floor<days>(local);
  const year_month_day ymd{dayPoint};
  const hh_mm_ss hms{local - dayPoint};
  d.year = int(ymd.year());
  d.month = int(unsigned(ymd.month()));
  d.day = int(unsigned(ymd.day()));
  d.hour = int(hms.hours().count());
  d.minute = int(hms.minutes().count());
  d.second = int(hms.seconds().count());
  d.millisecond = int(hms.subseconds().count());
  d.dayOfWeek = int(weekday{dayPoint}.c_encoding());
  const sys_days newYear{ymd.year() / January / 1};
  // 2024-03-05 lies 64 days after New Year, so it is day 65.
  d.dayOfYear = int((dayPoint - newYear).count()) + 1;
  return d;
}

ClockTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                              int millisecond) {
  // Normalise the month first so that month 13 or 0 rolls into the neighbouring year.
  int y = year + (month - 1) / 12;
  int m = (month - 1) % 12;
  // Division truncates toward zero, so month 0 gives m = -1 and y unchanged; this turns it into
  // December of the year before.
  if (m < 0) {
    m += 12;
    y -= 1;
  }
  const sys_days first{std::chrono::year{y} / std::chrono::month{unsigned(m + 1)} / 1};
  // Day and time are added as durations, so April 31 becomes May 1.
  const auto t =
      first + days{day - 1} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{millisecond};
  return time_point_cast<system_clock::duration>(t);
}

std::string DateTime::ToIsoString() const {
  std::string zone = "Z";
  if (utcOffset.count() != 0) {
    const long long total = utcOffset.count();
    const long long a = total < 0 ? -total : total;
    // The sign is written apart from the absolute value, so -12600 s gives "-03:30".
    zone = fmt::format("{}{:02}:{:02}", total < 0 ? '-' : '+', a / 3600, a / 60 % 60);
  }
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}", year, month, day, hour, minute, second,
                     millisecond, zone);
}

ClockTime SystemClock::UtcNow() { return system_clock::now(); }

ClockTime SystemClock::UtcNowCoarse() {
#ifdef CLOCK_REALTIME_COARSE
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME_COARSE, &ts) == 0) {
    return ClockTime(duration_cast<system_clock::duration>(seconds(ts.tv_sec) + nanoseconds(ts.tv_nsec)));
  }
#endif
  return system_clock::now();
}

seconds SystemClock::UtcOffset(ClockTime utc) {
  const time_t t = system_clock::to_time_t(utc);
  tm local{};
  if (!localtime_r(&t, &local)) return seconds(0);
  return seconds(local.tm_gmtoff);
}

DateTime Clock::UtcNow() { return DateTime::From(Source()->UtcNow()); }
ClockTime Clock::UtcTimeCoarse() { return Source()->UtcNowCoarse(); }

DateTime Clock::Now() {
  // Read once, so the offset and the fields belong to the same moment even across a daylight
  // saving change.
  const ClockTime t = Source()->UtcNow();
  return DateTime::From(t, Source()->UtcOffset(t));
}

std::int64_t Clock::UnixMilliseconds() {
  return duration_cast<milliseconds>(Source()->UtcNow().time_since_epoch()).count();
}

DateTime Clock::ToLocal(ClockTime time) { return DateTime::From(time, Source()->UtcOffset(time)); }

void Clock::SetSource(std::shared_ptr<ClockSource> source) {
  Source() = source ? std::move(source) : std::make_shared<SystemClock>();
}

}  // namespace fh
