/*
 * Turns scheme codes and counters into paragraph numbers such as "(3)", and expands date patterns
 * into text. PptNumbering keeps the running count of each outline level, while PptNumberString
 * looks up a scheme and writes one number in it. Both kinds of text are made in two passes with
 * the same arguments: a first call without a buffer measures, a second one fills a buffer of that
 * size. A date format and a PptDate meet in PptExpandDate, which walks the pattern and replaces
 * its placeholder characters.
 */
#include "present/text/numbering.h"

#include <algorithm>
#include <array>

#include "base/numbers/date_names.h"
#include "base/numbers/date_time.h"
#include "base/numbers/std_lib.h"

namespace zq {

namespace {

struct SchemeRow {
  std::array<int8_t, 6> codes;  // scheme codes that share the row, -1 after the last
  PptNumberScheme scheme;
};

constexpr SchemeRow kSchemes[] = {
    {{0, -1}, {4, 0, '.'}},
    {{1, -1}, {3, 0, '.'}},
    {{2, 31, 34, 39, -1}, {0, 0, ')'}},
    {{3, 30, 33, 36, 37, 40}, {0, 0, '.'}},
    {{4, -1}, {2, '(', ')'}},
    {{5, -1}, {2, 0, ')'}},
    {{6, -1}, {2, 0, '.'}},
    {{7, -1}, {1, 0, '.'}},
    {{8, -1}, {4, '(', ')'}},
    {{9, -1}, {4, 0, ')'}},
    {{10, -1}, {3, '(', ')'}},
    {{11, -1}, {3, 0, ')'}},
    {{12, 32, 35, -1}, {0, '(', ')'}},
    {{13, 26, -1}, {0, 0, 0}},
    {{14, -1}, {1, '(', ')'}},
    {{15, -1}, {1, 0, ')'}},
    {{16, -1}, {1000, 0, 0}},
    {{17, -1}, {1000, 0, '.'}},
    {{18, 19, 20, -1}, {18, 0, 0}},
    {{21, -1}, {1002, 0, 0}},
    {{22, -1}, {1002, 0, '.'}},
    {{23, -1}, {46, 0, 0}},
    {{24, -1}, {48, 0, 0}},
    {{25, -1}, {47, 0, 0}},
    {{27, 38, -1}, {44, 0, '.'}},
    {{28, -1}, {19, 0, 0}},
    {{29, -1}, {19, 0, '.'}},
};

}  // namespace

PptNumberScheme PptNumberSchemeOf(int scheme) {
  // The row with six codes has no -1, so there the array's end stops the search. The sign is
  // tested before the comparison, so a scheme of -1 matches no row and gets plain digits.
  for (const SchemeRow& row : kSchemes)
    for (int8_t code : row.codes) {
      if (code < 0) break;
      if (code == scheme) return row.scheme;
    }
  return {0, 0, 0};
}

Ref<_STRING> PptNumberString(void* app, int scheme, int number, int* err) {
  const PptNumberScheme s = PptNumberSchemeOf(scheme);
  // The upper bound is 32767 + 65535 = 98302, the same ceiling at which PptNumbering::Next stops
  // counting.
  number = std::clamp(number, 0, PptNumbering::kMaxStart + 0xFFFF);
  // Without a buffer the call only measures. A negative answer counts as no digits, which leaves
  // just the prefix and suffix.
  const int digits = _StdLib::number_format(s.format, number, nullptr, 0);
  Ref<_STRING> text = _STRING::New(app, _TEXT_STR::kUnicode, err);
  if (*err) return nullptr;
  const int length = (s.prefix ? 1 : 0) + std::max(digits, 0) + (s.suffix ? 1 : 0);
  text->SetSize(length, err);
  if (*err) return nullptr;
  if (s.prefix) text->Add(s.prefix, err);
  if (digits > 0) {
    Array<uint16_t> buffer;
    buffer.SetApp(app);
    buffer.Resize(digits, err);
    if (*err) return nullptr;
    // The call is not told the buffer's size, so format and number must be those of the measuring
    // call. The smaller of the two lengths keeps the loop inside the buffer.
    const int n = std::min(_StdLib::number_format(s.format, number, buffer.Data(), 0), digits);
    for (int i = 0; i < n && !*err; ++i) text->Add(buffer[i], err);
  }
  if (s.suffix && !*err) text->Add(s.suffix, err);
  return *err ? nullptr : text;
}

// A level without a count (-1) takes `start`; a running one ignores it. The count rises when the
// level changed or the last number was consumed, otherwise the same number comes back. With start
// 1 and Consume after each call, levels 0, 1, 1, 0, 1 give 1, 1, 2, 2, 1: returning to level 0
// cleared level 1.
int PptNumbering::Next(int level, int start) {
  level = std::clamp(level, 0, kLevels - 1);
  start = std::clamp(start, kMinStart, kMaxStart);
  if (last_level_ >= 0 && level < last_level_) {
    for (int l = level + 1; l <= kLevels; ++l) counters_[l] = -1;
  } else if (last_level_ >= 0 && level > last_level_) {
    // Levels jumped over lose their counts; going from 0 to 3 clears 1 and 2.
    for (int l = last_level_ + 1; l < level; ++l) counters_[l] = -1;
  }
  int& counter = counters_[level];
  if (counter == -1)
    counter = start;
  else if (level != last_level_ || consumed_)
    counter = std::min(counter + 1, kMaxStart + 0xFFFF);
  last_level_ = level;
  consumed_ = false;
  return counter;
}

// The last level and the consumed mark may stay as they are, because a counter of -1 takes its
// start value before either is looked at.
void PptNumbering::Restart() { std::fill(std::begin(counters_), std::end(counters_), -1); }

// Dates. Placeholders are the characters 1 to 17 of a pattern; every other character stands.

namespace {

// The numbers 9 and 15 have no placeholder, so PptExpandDate would copy them like ordinary
// characters.
enum Placeholder : char16_t {
  kYear = 1,
  kYear2 = 2,
  kMonth2 = 3,
  kMonth = 4,
  kDay2 = 5,
  kDay = 6,
  kMonthName = 7,
  kWeekdayName = 8,
  kHour2 = 10,
  kHour = 11,
  kMinute2 = 12,
  kMinute = 13,
  kSecond = 14,
  kAmPm = 16,
  kKoreanYear = 17,
};

int Put(uint16_t* buffer, int pos, std::span<const uint16_t> word) {
  for (const uint16_t unit : word) {
    if (buffer) buffer[pos] = unit;
    ++pos;
  }
  return pos;
}

// Digits are gathered from the last to the first and written in reverse. `digits` is a minimum: 7
// with 2 gives "07", 2024 with 2 stays "2024", and -1 never pads. Negative values are written as
// 0.
int PutNumber(uint16_t* buffer, int pos, int value, int digits) {
  char text[16];
  int n = 0;
  unsigned v = static_cast<unsigned>(std::max(value, 0));
  do {
    text[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 12);
  for (int i = n; i < digits; ++i, ++pos)
    if (buffer) buffer[pos] = '0';
  for (int i = n - 1; i >= 0; --i, ++pos)
    if (buffer) buffer[pos] = static_cast<uint16_t>(text[i]);
  return pos;
}

}  // namespace

PptDateFormat PptBinaryDateFormat() { return {u"\x01-\x03-\x05", false, false}; }

PptDateFormat PptOpenXmlDateFormat(int language, int index) {
  struct Row {
    const char16_t* korean;
    bool korean_12;
    const char16_t* other;
    bool other_12;
  };
  // The first row is index 10 and the last is index 22. The escapes are hexadecimal: \x0B is
  // placeholder 11, \x10 is 16 and \x11 is 17.
  static constexpr Row kRows[] = {
      {u"\x01-\x03-\x05", false, u"\x04/\x06/\x01", false},
      {u"\x01년 \x04월 \x06일 \x08", false, u"\x08, \x07 \x05, \x01", false},
      {u"단기 \x11년 \x04월 \x06일", false, u"\x06 \x07 \x01", false},
      {u"\x01년 \x04월 \x06일", false, u"\x07 \x06, \x01", false},
      {u"\x01/\x04/\x06", false, u"\x06-\x07-\x02", false},
      {u"\x01년 \x04월", false, u"\x07 \x02", false},
      {u"단기 \x11년 \x04월", false, u"\x07-\x02", false},
      {u"\x02년 \x04월 \x06일 \x0B시 \x0D분 \x0E초", false, u"\x04/\x06/\x01 \x0B:\x0C \x10", true},
      {u"\x01년 \x04월 \x06일 \x10 \x0B시 \x0D분", true, u"\x04/\x06/\x01 \x0B:\x0C:\x0E \x10", true},
      {u"\x0B:\x0C", false, u"\x0B:\x0C", false},
      {u"\x0B:\x0C:\x0E", false, u"\x0B:\x0C:\x0E", false},
      {u"\x10 \x0B시 \x0D분", true, u"\x0B:\x0C \x10", true},
      {u"\x10 \x0B시 \x0D분 \x0E초", true, u"\x0B:\x0C:\x0E \x10", true},
  };
  const bool korean = language == 1033;
  if (index < 10 || index > 22) return {u"\x01-\x03-\x05", false, korean};
  const Row& row = kRows[index - 10];
  return korean ? PptDateFormat{row.korean, row.korean_12, true}
                : PptDateFormat{row.other, row.other_12, false};
}

int PptExpandDate(const PptDate& d, const PptDateFormat& format, uint16_t* buffer) {
  // On a 12-hour clock midnight and noon are 12, and seconds after a colon keep two digits.
  const int hour = format.twelve_hour ? (d.hour % 12 == 0 ? 12 : d.hour % 12) : d.hour;
  // On a 24-hour clock this stays false, so a pattern that shows the half of the day needs
  // `twelve_hour` set.
  const bool pm = format.twelve_hour && d.hour / 12 != 0;
  const bool korean = format.korean;
  int pos = 0;
  const char16_t* p = format.pattern;
  for (int i = 0; p[i]; ++i) {
    const char16_t c = p[i];
    // This looks at the pattern, not at the text written so far: 5 seconds become "05" after a
    // colon and "5" after a space.
    const bool after_colon = i > 0 && p[i - 1] == u':';
    switch (c) {
      case kYear:
        pos = PutNumber(buffer, pos, d.year, 4);
        break;
      case kYear2:
        pos = PutNumber(buffer, pos, d.year % 100, 2);
        break;
      case kMonth2:
        pos = PutNumber(buffer, pos, d.month, 2);
        break;
      case kMonth:
        pos = PutNumber(buffer, pos, d.month, -1);
        break;
      case kDay2:
        pos = PutNumber(buffer, pos, d.day, 2);
        break;
      case kDay:
        pos = PutNumber(buffer, pos, d.day, -1);
        break;
      case kMonthName:
        // A month outside 2 to 12 falls back to 1, so the name lookup stays within the year.
        pos = Put(buffer, pos, MonthName(d.month >= 2 && d.month <= 12 ? d.month : 1, 1));
        break;
      case kWeekdayName: {
        // PptDate counts weekdays from 1 and the name lookup is given 0 to 6; values outside 1 to
        // 7 become 0, Sunday.
        const int w = d.weekday >= 2 && d.weekday <= 7 ? d.weekday - 1 : 0;
        pos = Put(buffer, pos, WeekdayName(w, korean ? 2 : 1));
        break;
      }
      case kHour2:
        pos = PutNumber(buffer, pos, hour, 2);
        break;
      case kHour:
        pos = PutNumber(buffer, pos, hour, -1);
        break;
      case kMinute2:
        pos = PutNumber(buffer, pos, d.minute, 2);
        break;
      case kMinute:
        pos = PutNumber(buffer, pos, d.minute, -1);
        break;
      case kSecond:
        pos = PutNumber(buffer, pos, d.second, after_colon ? 2 : -1);
        break;
      case kAmPm:
        pos = Put(buffer, pos, AmPmName(pm, korean));
        break;
      case kKoreanYear:
        // The year 2024 is written as 4357.
        pos = PutNumber(buffer, pos, d.year + 2333, 4);
        break;
      default:
        if (buffer) buffer[pos] = static_cast<uint16_t>(c);
        ++pos;
        break;
    }
  }
  return pos;
}

Ref<_STRING> PptDateString(void* app, const PptDate& date, const PptDateFormat& format, int* err) {
  const int n = PptExpandDate(date, format, nullptr);
  Array<uint16_t> buffer;
  buffer.SetApp(app);
  // The spare unit keeps the buffer from being empty when the pattern expands to nothing; it is
  // not part of the string, which takes n units.
  buffer.Resize(n + 1, err);
  if (*err) return nullptr;
  PptExpandDate(date, format, buffer.Data());
  return _STRING::New(app, buffer.Data(), n, err);
}

PptDate PptToday(void* app, int* err) {
  PptDate date;
  Owned<_DateTime> now = _DateTime::GetDate(app, err);
  // Without a clock reading the result is the default date: year 0, month 1, day 1, at midnight.
  if (!now) return date;
  date.year = now->year;
  date.month = now->month;
  date.day = now->day;
  date.weekday = now->weekday;
  date.hour = now->hour;
  date.minute = now->minute;
  date.second = now->second;
  return date;
}

}  // namespace zq
