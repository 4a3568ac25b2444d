/*
 * Supplies calendar names as views of constant tables, and converts between calendar dates and
 * spreadsheet serial days. `SerialDay` first brings the month into range, then counts real days
 * from 1970 and shifts them to the serial scale, where a leap day that never existed takes number
 * 60. `WeekdayOfSerial` works on that same scale, so the two must agree about the extra day.
 */
#include "base/numbers/date_names.h"

#include <string_view>

namespace zq {
namespace {

using Name = std::u16string_view;
constexpr Name kMonthsShort[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                   u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr Name kMonthsFull[12] = {u"January",   u"February", u"March",    u"April",
                                  u"May",       u"June",     u"July",     u"August",
                                  u"September", u"October",  u"November", u"December"};
constexpr Name kMonthsInitial[12] = {u"J", u"F", u"M", u"A", u"M", u"J", u"J", u"A", u"S", u"O", u"N", u"D"};
constexpr Name kWeekdaysShort[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr Name kWeekdaysFull[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                   u"Thursday", u"Friday", u"Saturday"};
constexpr Name kWeekdaysKorean[7] = {u"\uC77C", u"\uC6D4", u"\uD654", u"\uC218",
                                     u"\uBAA9", u"\uAE08", u"\uD1A0"};
constexpr Name kAmPm[2] = {u"AM", u"PM"};
constexpr Name kAmPmKorean[2] = {u"\uC624\uC804", u"\uC624\uD6C4"};

// The view points at static text, so callers may keep it and must not free it; the terminator is
// not counted.
std::span<const uint16_t> Units(Name name) {
  return {reinterpret_cast<const uint16_t*>(name.data()), name.size()};
}

// Days from 1970-01-01 of a proleptic Gregorian date (months already in 1-12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // The year is taken to begin in March, which puts the leap day last: January and February belong
  // to the year before.
  y -= m <= 2;
  // Rounds down for negative years as well, so `yoe` stays within 0-399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days; 719468 is the count from 0000-03-01 to 1970-01-01.
  return era * 146097 + doe - 719468;
}

constexpr int64_t kDay1900March1 = -25508;  // 1900-03-01 from 1970-01-01
constexpr int64_t kSerialMarch1 = 61;

}  // namespace

std::span<const uint16_t> MonthName(int month, int form) {
  if (month < 1 || month > 12) return {};
  switch (form) {
    case 0:
      return Units(kMonthsShort[month - 1]);
    case 1:
      return Units(kMonthsFull[month - 1]);
    case 2:
      return Units(kMonthsInitial[month - 1]);
  }
  return {};
}

std::span<const uint16_t> WeekdayName(int weekday, int form) {
  if (weekday < 0 || weekday > 6) return {};
  switch (form) {
    case 0:
      return Units(kWeekdaysShort[weekday]);
    case 1:
      return Units(kWeekdaysFull[weekday]);
    case 2:
      return Units(kWeekdaysKorean[weekday]);
  }
  return {};
}

std::span<const uint16_t> AmPmName(bool pm, bool korean) { return Units((korean ? kAmPmKorean : kAmPm)[pm]); }

int64_t SerialDay(int year, int month, int day) {
  // Carry months over first, then let days run on through the day count.
  int64_t y = year + (month - 1) / 12;
  int m = (month - 1) % 12;
  // The remainder keeps the sign in C++: month 0 gives -1, which becomes December of the year
  // before.
  if (m < 0) {
    m += 12;
    --y;
  }
  // Day 0 is thus the last day of the month before.
  const int64_t days = DaysFromCivil(y, m + 1, 1) + (int64_t{day} - 1);
  // 1900-03-01 gives 61. The day before gives 60 here and is returned as 59, so no date yields 60.
  const int64_t serial = days - kDay1900March1 + kSerialMarch1;
  // Before March 1900 the count lacks the fictitious leap day.
  return serial < kSerialMarch1 ? serial - 1 : serial;
}

int WeekdayOfSerial(int64_t serial) {
  // Serial 1 (1900-01-01) was a Sunday by the fictitious calendar; from day 61 on it is real.
  const int64_t k = (serial % 7 + 7) % 7;
  return static_cast<int>(k == 0 ? 6 : k - 1);
}

}  // namespace zq
