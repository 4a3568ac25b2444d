// Spreadsheet serial dates: a day count with the time of day as its fraction. Day 1 is
// 1900-01-01 and 1900 counts as a leap year (day 60 is the fictitious 1900-02-29), so serials
// agree with a count of days from 1899-12-30 from 1900-03-01 on. The 1904 system counts from
// 1904-01-01 and is 1462 days smaller. A day has 86400 seconds.
//
// Used by the cell-text formatter, the formula evaluator's date functions and Word date fields.
// Nothing here allocates or fails; values outside 1900-01-00 .. 9999-12-31 answer "no value".
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zq {

class _DateTime;

/// The last serial of the calendar, 9999-12-31 in the 1900 system.
inline constexpr double kLastSerial = 2958465.0;
/// What the 1904 system subtracts.
inline constexpr int kSerial1904Offset = 1462;

/// A serial split into calendar fields.
struct SerialParts {
  int year = 1900;
  int month = 1;     // 1-12
  int day = 0;       // 0-31; day 0 only for serial 0 of the 1900 system ("1900-01-00")
  int weekday = 0;   // 0 Sunday .. 6 Saturday
  int64_t days = 0;  // whole days of the value itself (not shifted by the 1904 system)
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;  // 0-999, rounded to the nearest; never reaches the next day
};

/// The Gregorian rule, with 1900 counted as a leap year as spreadsheets do.
bool IsLeapYear1900(int year);
/// The days of `month` (1-12) of `year` by that rule.
int DaysInMonth1900(int year, int month);

/// The fields of `serial`; false for a value that is not finite, is negative, or lies past
/// 9999-12-31.
bool SplitSerial(double serial, bool date1904, SerialParts* parts);

/// The serial of a calendar date with months and days carried over in both directions (month 0
/// is December of the year before, day 0 the last day of the month before). No value for a year
/// outside 1900-9999 after carrying, or a date before the system's first day.
std::optional<double> DateSerial(int year, int month, int day, bool date1904);
/// DATE of the formula language: a year below 1900 is an offset from 1900 (no value below 0 or
/// from 10000), then `DateSerial`.
std::optional<double> DateFunction(double year, double month, double day, bool date1904);
/// TIME of the formula language: the fraction of a day, hours wrapping at 24; no value when the
/// total is negative.
std::optional<double> TimeFunction(double hour, double minute, double second);
/// Date and time together, as `DateSerial` plus the time of day.
std::optional<double> DateTimeSerial(int year, int month, int day, int hour, int minute, int second,
                                     bool date1904);
/// The serial of a date text "year-month-day hour:minute:second" ("/" also parts the date;
/// missing fields are 1900, 1, 1 and 0; the hour is not limited). A text without a date
/// separator is read as a serial number. No value for any other text, a field with too many
/// digits, or a date that does not exist.
std::optional<double> DateTextSerial(std::span<const uint16_t> text, bool date1904);
/// The serial of a clock reading.
std::optional<double> SerialOf(const _DateTime& time, bool date1904, bool with_time);

/// WEEKDAY: return types 1, 2, 3 and 11-17; no value for another type or a bad serial.
std::optional<int> WeekdayOf(double serial, int type, bool date1904);
/// DAYS360 by the US rule (a start on the last day of February or the 31st counts as the 30th; an
/// end on the 31st counts as the 30th when the start is on the 30th, else as the 1st of the next
/// month) or the European one (every 31st counts as the 30th).
std::optional<double> Days360(double start, double end, bool european, bool date1904);

}  // namespace zq
