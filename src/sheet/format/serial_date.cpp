/*
 * Converts between spreadsheet date serials and calendar fields, and computes date, time, weekday
 * and 360-day results from them. Years, months and days become a real Gregorian day count, which
 * is then shifted to the 1900 serial system, where a fictitious 1900-02-29 holds serial 60.
 * Building goes through `DateSerial` and reading through `SplitSerial`, so both must treat serials
 * up to 60 alike. 1904 dates use the same count less a fixed offset. Failure is an empty optional
 * or false.
 */
#include "sheet/format/serial_date.h"

#include <cmath>

#include "base/numbers/date_time.h"
#include "base/numbers/saturate.h"

namespace zq {
namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int64_t kMsPerDay = 86400000;

// Days from 1899-12-30 to a date of the proleptic Gregorian calendar (month 1-12).
int64_t CivilDays(int64_t year, int month, int day) {
  // Years run from March, so a leap day is the last day of its year and never shifts a later
  // month.
  const int64_t y = month <= 2 ? year - 1 : year;
  // Rounds down for negative years too, which keeps `yoe` within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;
  // `(153 * mp + 2) / 5` is the number of days before month `mp`, with March as 0: April (1) gives
  // 31, August (5) gives 153.
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 693899;  // day 0 of this count is 1899-12-30
}

// The reverse: a count of days from 1899-12-30 into year, month and day.
void CivilFromDays(int64_t n, int* year, int* month, int* day) {
  const int64_t z = n + 693899;  // days from 0000-03-01
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. Day 1460 is the 29 February closing the fourth
  // year: 1459 / 365 gives 3, where a plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (*month <= 2 ? 1 : 0));
}

// The 1900-system serial of the first of a month, counting the fictitious 1900-02-29.
int64_t FirstOfMonth(int64_t year, int month) {
  const int64_t real = CivilDays(year, month, 1);
  // 1900-03-01 is day 61 in both counts. Earlier dates sit one lower as serials, so 1900-01-01,
  // real day 2, becomes 1.
  return real < 61 ? real - 1 : real;
}

}  // namespace

// 1900 counts as a leap year here, so that day 29 of its February is valid and matches serial 60.
bool IsLeapYear1900(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 || year == 1900;
}

int DaysInMonth1900(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear1900(year) ? 29 : kMonthDays[month - 1];
}

// On failure `parts` is left at its defaults, not at its former content.
bool SplitSerial(double serial, bool date1904, SerialParts* parts) {
  *parts = SerialParts{};
  if (!std::isfinite(serial) || serial < 0) return false;
  const double limit = date1904 ? kLastSerial - kSerial1904Offset : kLastSerial;
  // The whole last day is valid, including its time fraction.
  if (serial >= limit + 1) return false;
  int64_t days = static_cast<int64_t>(serial);
  int64_t ms = std::llround((serial - static_cast<double>(days)) * static_cast<double>(kMsPerDay));
  // A fraction such as 0.9999999999 rounds up to a full day; it is held at 23:59:59.999 because
  // `days` has already been taken.
  if (ms >= kMsPerDay) ms = kMsPerDay - 1;  // a time never shows as 24:00:00
  parts->days = days;
  parts->hour = static_cast<int>(ms / 3600000);
  parts->minute = static_cast<int>(ms / 60000 % 60);
  parts->second = static_cast<int>(ms / 1000 % 60);
  parts->millisecond = static_cast<int>(ms % 1000);

  // `parts->days` stays in the caller's date system; only weekday and calendar date use the 1900
  // count.
  const int64_t n = date1904 ? days + kSerial1904Offset : days;
  // Serial 1 gives 0, Sunday. The fictitious day makes weekdays agree with the real calendar only
  // from serial 61 on.
  parts->weekday = static_cast<int>((n + 6) % 7);
  // Serial 0 has no calendar day and reads as day 0 of January 1900, which `DateSerial` turns back
  // into 0.
  if (n == 0) {
    parts->year = 1900, parts->month = 1, parts->day = 0;
  } else if (n == 60) {
    parts->year = 1900, parts->month = 2, parts->day = 29;
  } else {
    CivilFromDays(n < 60 ? n + 1 : n, &parts->year, &parts->month, &parts->day);
  }
  return true;
}

std::optional<double> DateSerial(int year, int month, int day, bool date1904) {
  int64_t y = year;
  int64_t m = int64_t{month} - 1;
  // Carries months outside 1 to 12 into the year, rounding down: month 14 of 2023 is February
  // 2024, month 0 is December 2022.
  y += m >= 0 ? m / 12 : -((11 - m) / 12);
  m -= (m >= 0 ? m / 12 : -((11 - m) / 12)) * 12;
  if (y < 1900 || y > 9999) return std::nullopt;
  // The day is simply added, so day 0 is the last day of the previous month and day 32 of January
  // is 1 February.
  int64_t serial = FirstOfMonth(y, static_cast<int>(m) + 1) + day - 1;
  if (date1904) serial -= kSerial1904Offset;
  if (serial < 0 || serial > static_cast<int64_t>(kLastSerial)) return std::nullopt;
  return static_cast<double>(serial);
}

std::optional<double> DateFunction(double year, double month, double day, bool date1904) {
  if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(day)) return std::nullopt;
  int y = Saturate(std::trunc(year));
  if (y < 0 || y >= 10000) return std::nullopt;
  // Years below 1900 are offsets: 24 means 1924, and 1899 means 3799.
  if (y < 1900) y += 1900;
  const double m = std::trunc(month), d = std::trunc(day);
  // Bounds both values before the casts to int, which are undefined for doubles out of range.
  if (std::fabs(m) > 1e6 || std::fabs(d) > 1e8) return std::nullopt;
  return DateSerial(y, static_cast<int>(m), static_cast<int>(d), date1904);
}

std::optional<double> TimeFunction(double hour, double minute, double second) {
  if (!std::isfinite(hour) || !std::isfinite(minute) || !std::isfinite(second)) return std::nullopt;
  // Parts may be negative as long as the total is not: 1 hour and -30 minutes is 1800 seconds.
  const double total = std::trunc(hour) * 3600 + std::trunc(minute) * 60 + std::trunc(second);
  if (total < 0 || total > 1e15) return std::nullopt;
  // Whole days are dropped, so 25 hours gives 1/24.
  return std::fmod(total, 86400.0) / 86400.0;
}

std::optional<double> DateTimeSerial(int year, int month, int day, int hour, int minute, int second,
                                     bool date1904) {
  const auto date = DateSerial(year, month, day, date1904);
  if (!date) return std::nullopt;
  return *date + (3600.0 * hour + 60.0 * minute + second) / 86400.0;
}

// Text with a "-" or "/" is read as a date with optional time, other text as a plain number. The
// fields share the cursor `i` and must be read in order; once the text ends, the remaining ones
// take their defaults, so "2024-5" is 1 May 2024 at midnight.
std::optional<double> DateTextSerial(std::span<const uint16_t> text, bool date1904) {
  size_t i = 0;
  auto is_digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  // One field: at most `digits` digits (none gives `absent`), then one of `ends` or the end.
  auto field = [&](int digits, int absent, const char* ends, int* out) {
    int n = 0, value = 0;
    for (; is_digit(i); ++i, ++n) value = value * 10 + (text[i] - '0');
    if (n > digits) return false;
    *out = n ? value : absent;
    if (i == text.size()) return true;
    for (const char* e = ends; *e; ++e) {
      if (text[i] == *e) {
        ++i;
        return true;
      }
    }
    return false;
  };
  bool dated = false;
  for (const uint16_t c : text) dated |= c == '-' || c == '/';
  if (!dated) {
    // A serial as a number: digits with an optional fraction.
    double value = 0, scale = 1;
    bool fraction = false, any = false;
    for (const uint16_t c : text) {
      if (c == '.' && !fraction) {
        fraction = true;
      } else if (c >= '0' && c <= '9') {
        any = true;
        if (fraction)
          value += (c - '0') * (scale /= 10);
        else
          value = value * 10 + (c - '0');
      } else {
        return std::nullopt;
      }
    }
    // Requires a digit: ".5" is 0.5, while "." and empty text fail.
    return any ? std::optional<double>(value) : std::nullopt;
  }
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!field(4, 1900, "-/", &year) || !field(2, 1, "-/", &month) || !field(2, 1, "/:- ", &day) ||
      !field(2, 0, ":", &hour) || !field(2, 0, ":", &minute) || !field(2, 0, "", &second) || i != text.size())
    return std::nullopt;
  // Unlike `DateSerial`, text dates don't roll over: month 13 is refused. An hour above 23 is
  // accepted and runs into the next day.
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth1900(year, month) || minute > 59 || second > 59)
    return std::nullopt;
  return DateTimeSerial(year, month, day, hour, minute, second, date1904);
}

std::optional<double> SerialOf(const _DateTime& time, bool date1904, bool with_time) {
  return with_time
             ? DateTimeSerial(time.year, time.month, time.day, time.hour, time.minute, time.second, date1904)
             : DateSerial(time.year, time.month, time.day, date1904);
}

std::optional<int> WeekdayOf(double serial, int type, bool date1904) {
  SerialParts p;
  if (!SplitSerial(serial, date1904, &p)) return std::nullopt;
  const int w = p.weekday;  // 0 Sunday
  if (type == 1) return w + 1;
  // Renumbers from Monday: Sunday (0) becomes 7, or 6 in type 3, which starts at 0.
  if (type == 2) return (w + 6) % 7 + 1;
  if (type == 3) return (w + 6) % 7;
  // 11-17: 1 for Monday .. Sunday as the week's first day.
  if (type >= 11 && type <= 17) {
    const int first = (type - 10) % 7;  // 11 Monday (1) .. 16 Saturday (6), 17 Sunday (0)
    // With type 13 the week starts on Wednesday (3), so Tuesday (2) gives (2 - 3 + 7) % 7 + 1 = 7.
    return (w - first + 7) % 7 + 1;
  }
  return std::nullopt;
}

std::optional<double> Days360(double start, double end, bool european, bool date1904) {
  SerialParts a, b;
  if (!SplitSerial(start, date1904, &a) || !SplitSerial(end, date1904, &b)) return std::nullopt;
  int sd = a.day, ed = b.day, em = b.month, ey = b.year;
  if (european) {
    if (sd == 31) sd = 30;
    if (ed == 31) ed = 30;
  } else {
    const bool last_of_feb = a.month == 2 && sd == DaysInMonth1900(a.year, 2);
    // Must come before the end day is adjusted, since that step tests the changed `sd`.
    if (sd == 31 || last_of_feb) sd = 30;
    if (ed == 31) {
      // An end on the 31st moves to the 1st of the next month unless the start counts as day 30.
      // 15 January to 31 March gives 76 days here and 75 by the European rule; from 31 January
      // both give 60.
      if (sd < 30) {
        ed = 1;
        if (++em > 12) em = 1, ++ey;
      } else {
        ed = 30;
      }
    }
  }
  return (360.0 * ey + 30.0 * em + ed) - (360.0 * a.year + 30.0 * a.month + sd);
}

}  // namespace zq
