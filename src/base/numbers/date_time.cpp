/*
 * Fills a `_DateTime` from the clock, a 64-bit file time or calendar fields. All three sources are
 * reduced to seconds since 1970 and pass through `FromSeconds`, which splits them in the local
 * time zone. The fields are set to the default date before a conversion is tried, so a failure
 * leaves that date and not a partial one.
 */
#include "base/numbers/date_time.h"

#include <time.h>

#include <limits>

namespace zq {
namespace {

/// 100 ns units between 1601-01-01 and 1970-01-01.
constexpr uint64_t kUnixEpochInFileTime = 116444736000000000ull;
constexpr uint64_t kFileTimePerSecond = 10000000;

// Out-of-range years stop at the limits of `int` instead of wrapping.
int ClampInt(int64_t v) {
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace

Owned<_DateTime> _DateTime::GetDate(void* app, int* err) {
  Owned<_DateTime> date = Make<_DateTime>(app, err);
  if (date) date->getTime();
  return date;
}

Owned<_DateTime> _DateTime::FileTime(void* app, uint32_t high, uint32_t low, int* err) {
  Owned<_DateTime> date = Make<_DateTime>(app, err);
  // The half-made object is released here and `err` keeps the success that `Make` reported.
  if (date && !date->fromFileTime(high, low)) return nullptr;
  return date;
}

Owned<_DateTime> _DateTime::FileTime(void* app, int year, int month, int day, int hour, int minute,
                                     int second, int* err) {
  Owned<_DateTime> date = Make<_DateTime>(app, err);
  if (date && !date->fromFileTime(year, month, day, hour, minute, second)) return nullptr;
  return date;
}

void _DateTime::SetDefault() {
  year = 1900;
  // Weekday 1 is Sunday, the day that `WeekdayOfSerial` gives serial 1.
  month = day = weekday = 1;
  hour = minute = second = 0;
}

int _DateTime::FromSeconds(int64_t seconds) {
  SetDefault();
  // Matters where `time_t` is narrower than 64 bits: the cast below would turn a far date into a
  // wrong one.
  if (seconds < std::numeric_limits<time_t>::min() || seconds > std::numeric_limits<time_t>::max()) return 0;
  const time_t when = static_cast<time_t>(seconds);
  tm fields;
  if (!localtime_r(&when, &fields)) return 0;
  // `tm` counts years from 1900, months from 0 and weekdays from 0 for Sunday.
  year = ClampInt(int64_t{fields.tm_year} + 1900);
  month = fields.tm_mon + 1;
  day = fields.tm_mday;
  weekday = fields.tm_wday + 1;
  hour = fields.tm_hour;
  minute = fields.tm_min;
  second = fields.tm_sec;
  return 1;
}

void _DateTime::getTime() {
  if (!FromSeconds(time(nullptr))) SetDefault();
}

int _DateTime::fromFileTime(uint32_t high, uint32_t low) {
  const uint64_t file_time = uint64_t{high} << 32 | low;
  // The subtraction is unsigned, so each branch takes the smaller from the larger and the sign is
  // added afterwards. File time 0 gives -11644473600. Fractions of a second are dropped towards
  // 1970.
  const int64_t seconds =
      file_time >= kUnixEpochInFileTime
          ? static_cast<int64_t>((file_time - kUnixEpochInFileTime) / kFileTimePerSecond)
          : -static_cast<int64_t>((kUnixEpochInFileTime - file_time) / kFileTimePerSecond);
  return FromSeconds(seconds);
}

int _DateTime::fromFileTime(int year_in, int month_in, int day_in, int hour_in, int minute_in,
                            int second_in) {
  SetDefault();
  tm fields = {};
  // Widened before subtracting, so that an extreme year cannot overflow `int`.
  fields.tm_year = ClampInt(int64_t{year_in} - 1900);
  fields.tm_mon = ClampInt(int64_t{month_in} - 1);
  fields.tm_mday = day_in;
  fields.tm_hour = hour_in;
  fields.tm_min = minute_in;
  fields.tm_sec = second_in;
  // The zone's own rule says whether summer time holds on that day: taken as winter time, a
  // summer date would come back an hour late.
  fields.tm_isdst = -1;
  // -1 is also the last second of 1969 in UTC: only a weekday left unset marks a failure.
  fields.tm_wday = -1;
  // `mktime` carries fields that are out of range: month 13 arrives as `tm_mon` 12 and becomes
  // January of the next year.
  const time_t when = mktime(&fields);
  if (when == static_cast<time_t>(-1) && fields.tm_wday == -1) return 0;
  return FromSeconds(when);
}

}  // namespace zq
