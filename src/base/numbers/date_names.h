// Calendar names and day numbers shared by every family that writes dates: month, weekday and
// AM/PM names in their short, full and initial forms, and the serial day count of spreadsheet
// dates (day 1 is 1900-01-01, with the fictitious 1900-02-29 as day 60).
#pragma once

#include <cstdint>
#include <span>

namespace zq {

/// A local date and time of day split into fields.
struct CalendarTime {
  int year = 1900;
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int weekday = 0;  // 0 Sunday - 6 Saturday
  int hour = 0;     // 0-23
  int minute = 0;
  int second = 0;
};

/// Name forms: 0 short ("Jan", "Sun"), 1 full ("January", "Sunday"), 2 initial for months ("J")
/// and the Korean one-syllable form for weekdays. Empty for a month outside 1-12, a weekday
/// outside 0-6 or an unknown form.
std::span<const uint16_t> MonthName(int month, int form);
std::span<const uint16_t> WeekdayName(int weekday, int form);
/// "AM" or "PM"; with `korean` the Korean forms.
std::span<const uint16_t> AmPmName(bool pm, bool korean);

/// The serial day of a calendar date (1900-01-01 is 1, 1900-03-01 is 61); months and days out of
/// range carry over. Dates before 1900 give 0 or less.
int64_t SerialDay(int year, int month, int day);
/// The weekday (0 Sunday) of a serial day.
int WeekdayOfSerial(int64_t serial);

}  // namespace zq
