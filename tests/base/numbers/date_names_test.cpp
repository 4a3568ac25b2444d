/*
 * Pins spreadsheet serial days, the weekday derived from them, and month, weekday and AM/PM names
 * by form number, with an empty result outside the range.
 */
#include "base/numbers/date_names.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

std::u16string Str(std::span<const uint16_t> s) { return std::u16string(s.begin(), s.end()); }

TEST(DateNames, SerialDaysKeepTheSpreadsheetCalendar) {
  struct Case {
    int year, month, day;
    int64_t serial;
  };
  // The step from 59 to 61 leaves serial 60 for a 29 February 1900 that the real calendar lacks.
  // Months and days out of range roll over: month 13 of 2023 is January 2024, and day 0 of March
  // 2024 is 29 February, 45351.
  const Case cases[] = {
      {1900, 1, 1, 1},     {1900, 2, 28, 59},     {1900, 3, 1, 61},
      {2024, 3, 5, 45356}, {1999, 12, 31, 36525}, {2023, 13, 1, 45292},
      {2024, 0, 1, 45261}, {2024, 3, 0, 45351},   {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SerialDay(c.year, c.month, c.day), c.serial) << c.year << "-" << c.month << "-" << c.day;
}

TEST(DateNames, WeekdaysFollowTheSerial) {
  EXPECT_EQ(WeekdayOfSerial(SerialDay(2024, 3, 5)), 2);    // a Tuesday
  EXPECT_EQ(WeekdayOfSerial(SerialDay(2000, 1, 1)), 6);    // a Saturday
  EXPECT_EQ(WeekdayOfSerial(SerialDay(2026, 12, 27)), 0);  // a Sunday
}

TEST(DateNames, NamesByFormAndEmptyOutOfRange) {
  EXPECT_EQ(Str(MonthName(3, 0)), u"Mar");
  EXPECT_EQ(Str(MonthName(3, 1)), u"March");
  EXPECT_EQ(Str(MonthName(3, 2)), u"M");
  EXPECT_EQ(Str(WeekdayName(0, 1)), u"Sunday");
  EXPECT_EQ(Str(WeekdayName(6, 0)), u"Sat");
  EXPECT_EQ(Str(WeekdayName(1, 2)), u"\uC6D4");
  EXPECT_EQ(Str(AmPmName(true, false)), u"PM");
  EXPECT_EQ(Str(AmPmName(false, true)), u"\uC624\uC804");
  // Months count from 1 but weekdays from 0, so 0 is out of range only for months.
  EXPECT_TRUE(MonthName(0, 0).empty());
  EXPECT_TRUE(MonthName(13, 1).empty());
  EXPECT_TRUE(WeekdayName(7, 0).empty());
  EXPECT_TRUE(WeekdayName(-1, 0).empty());
  EXPECT_TRUE(MonthName(1, 3).empty());
}

}  // namespace
}  // namespace zq
