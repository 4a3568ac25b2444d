/*
 * Checks the conversions between calendar dates, times, date texts and serial day numbers in both
 * directions, mostly with tables of known pairs. Functions that can refuse their input return an
 * empty optional, or false in the case of SplitSerial, and the tests cover both sides of those
 * limits. The 1900 system with its 29 February 1900 as serial 60 runs through all the tables; a
 * flag selects the 1904 system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "sheet/format/serial_date.h"

namespace zq {
namespace {

// Months and days out of range roll over instead of failing: month 13 of 2020 is January 2021,
// month 0 is December 2019, and day 0 of March 2021 is 28 February. Only a result outside the
// calendar, before 1900 or after 9999, is empty.
TEST(SerialDateTest, DatesToSerials) {
  struct Row {
    int year, month, day;
    std::optional<double> serial;
  };
  const Row rows[] = {
      {1900, 1, 1, 1},         {1900, 2, 28, 59},           {1900, 2, 29, 60},
      {1900, 3, 1, 61},        {2023, 3, 15, 45000},        {1900, 1, 0, 0},
      {2020, 13, 1, 44197},    {2020, 24, 1, 44531},        {2020, 1, 32, 43862},
      {2020, 0, 1, 43800},     {2020, -1, 1, 43770},        {2021, 3, 0, 44255},
      {9999, 12, 31, 2958465}, {10000, 1, 1, std::nullopt}, {1899, 12, 31, std::nullopt},
  };
  for (const Row& r : rows)
    EXPECT_EQ(DateSerial(r.year, r.month, r.day, false), r.serial)
        << r.year << "-" << r.month << "-" << r.day;
  // An empty optional never equals 0, so this also proves that a value came back.
  EXPECT_EQ(DateSerial(1904, 1, 1, true), 0);
  EXPECT_EQ(DateSerial(1903, 12, 31, true), std::nullopt);
  // DateFunction adds 1900 to a small year, so 108 means 2008.
  EXPECT_EQ(DateFunction(108, 1, 1, false), DateSerial(2008, 1, 1, false));
  EXPECT_EQ(DateFunction(-1, 1, 1, false), std::nullopt);
  EXPECT_EQ(DateFunction(NAN, 1, 1, false), std::nullopt);
}

// Unlike DateSerial, a text must name a real date: "2023-02-29" and minute 60 are refused, not
// rolled over. "1900-02-29" passes because the 1900 system has that day. For 06:30:36 the fraction
// is 23436 / 86400 = 0.27125.
TEST(SerialDateTest, DateTexts) {
  struct Row {
    const char16_t* text;
    std::optional<double> serial;
  };
  const Row rows[] = {
      {u"2023-03-15", 45000},
      // The writer reads a space between the date and the time as a date-time separator.
      {u"2023/3/15 18:00", 45000.75},
      {u"2023-03-15 06:30:36", 45000 + (6 * 3600 + 30 * 60 + 36) / 86400.0},
      {u"2023-3", 44986},  // the first of the month
      {u"45000.25", 45000.25},
      {u"1900-02-29", 60},
      {u"2023-02-29", std::nullopt},
      {u"2023-13-01", std::nullopt},
      {u"12023-01-01", std::nullopt},
      {u"1899-12-31", std::nullopt},
      {u"2023-03-15 10:60", std::nullopt},
      {u"2023-03-15x", std::nullopt},
      {u"March 2023", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Row& r : rows) {
    const std::u16string text(r.text);
    const std::optional<double> got =
        DateTextSerial({reinterpret_cast<const uint16_t*>(text.data()), text.size()}, false);
    // Must be fatal, because the comparison below reads both optionals.
    ASSERT_EQ(got.has_value(), r.serial.has_value()) << std::string(text.begin(), text.end());
    if (got) {
      EXPECT_NEAR(*got, *r.serial, 1e-9) << std::string(text.begin(), text.end());
    }
  }
}

// Weekday 0 is Sunday, and the rows follow (serial - 1) % 7: 44999 % 7 is 3, a Wednesday. The
// extra day in 1900 takes a weekday too, so 28 February, 29 February and 1 March are 2, 3 and 4.
TEST(SerialDateTest, SerialsToDates) {
  struct Row {
    double serial;
    int year, month, day, weekday;
  };
  const Row rows[] = {
      {1, 1900, 1, 1, 0},      {59, 1900, 2, 28, 2},    {60, 1900, 2, 29, 3},       {61, 1900, 3, 1, 4},
      {45000, 2023, 3, 15, 3}, {44957, 2023, 1, 31, 2}, {2958465, 9999, 12, 31, 5},
  };
  for (const Row& r : rows) {
    SerialParts p;
    ASSERT_TRUE(SplitSerial(r.serial, false, &p)) << r.serial;
    EXPECT_EQ(p.year, r.year) << r.serial;
    EXPECT_EQ(p.month, r.month) << r.serial;
    EXPECT_EQ(p.day, r.day) << r.serial;
    EXPECT_EQ(p.weekday, r.weekday) << r.serial;
  }
  SerialParts p;
  EXPECT_FALSE(SplitSerial(2958466, false, &p));
  EXPECT_FALSE(SplitSerial(-0.5, false, &p));
  EXPECT_FALSE(SplitSerial(INFINITY, false, &p));
  // The limit has to be tested on the double, as converting a value this large to int is
  // undefined.
  EXPECT_FALSE(SplitSerial(1e300, false, &p));
  ASSERT_TRUE(SplitSerial(0.5 + 1.0 / 86400 * 0.25, false, &p));
  // Packs the three fields into one number, so 12:00:00 reads as 120000.
  EXPECT_EQ(p.hour * 10000 + p.minute * 100 + p.second, 120000);
  EXPECT_EQ(p.millisecond, 250);
  // Less than a millisecond before midnight, the time is cut to 23:59:59.999 and does not roll
  // over into a day that the date part would lack.
  ASSERT_TRUE(SplitSerial(1 - 1e-10, false, &p));  // never 24:00:00
  EXPECT_EQ(p.hour, 23);
  EXPECT_EQ(p.millisecond, 999);
}

TEST(SerialDateTest, Times) {
  // Whole days drop out of the result, but a negative total, as in the check for second -1, is
  // refused. Single parts may be negative if the total is not: 1 hour less 30 minutes is half an
  // hour.
  EXPECT_EQ(TimeFunction(25, 0, 0), TimeFunction(1, 0, 0));
  EXPECT_DOUBLE_EQ(*TimeFunction(12, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(*TimeFunction(0, 90, 0), 1.5 / 24);
  EXPECT_DOUBLE_EQ(*TimeFunction(1, -30, 0), 0.5 / 24);
  EXPECT_EQ(TimeFunction(0, 0, -1), std::nullopt);
  SerialParts p;
  // 30 / 86400 has no exact binary form, so the split must not lose a second to the rounding.
  ASSERT_TRUE(SplitSerial(*TimeFunction(0, 0, 30), false, &p));
  EXPECT_EQ(p.second, 30);
  EXPECT_DOUBLE_EQ(*DateTimeSerial(2023, 3, 15, 18, 0, 0, false), 45000.75);
}

TEST(SerialDateTest, WeekdaysAndDays360) {
  // The type sets the first day of the week and its number: type 1 counts Sunday as 1, type 3
  // counts Monday as 0, and types 11 to 17 start at 1 on Monday to Sunday in turn.
  const std::pair<int, int> types[] = {{1, 4},  {2, 3},  {3, 2},  {11, 3}, {12, 2},
                                       {13, 1}, {14, 7}, {15, 6}, {16, 5}, {17, 4}};
  for (auto [type, expected] : types)
    EXPECT_EQ(WeekdayOf(45000, type, false), expected) << type;  // a Wednesday
  EXPECT_EQ(WeekdayOf(45000, 4, false), std::nullopt);
  EXPECT_EQ(WeekdayOf(-1, 1, false), std::nullopt);

  // The third argument selects the European rule, where a 31st becomes the 30th: 15 January to 31
  // March is 2 * 30 + 15 = 75. The other rule moves that end to 1 April, 3 * 30 - 14 = 76, unless
  // the start is a month's end.
  const double jan31 = *DateSerial(2023, 1, 31, false), mar31 = *DateSerial(2023, 3, 31, false);
  EXPECT_EQ(Days360(jan31, mar31, true, false), 60);
  EXPECT_EQ(Days360(jan31, mar31, false, false), 60);
  const double jan15 = *DateSerial(2023, 1, 15, false);
  EXPECT_EQ(Days360(jan15, mar31, false, false), 76);  // the end moves to April 1
  EXPECT_EQ(Days360(jan15, mar31, true, false), 75);
  const double feb28 = *DateSerial(2023, 2, 28, false);
  EXPECT_EQ(Days360(feb28, mar31, false, false), 30);  // last of February counts as the 30th
  // The European rule leaves 28 February alone, giving 30 + 30 - 28 = 32.
  EXPECT_EQ(Days360(feb28, mar31, true, false), 32);
}

}  // namespace
}  // namespace zq
