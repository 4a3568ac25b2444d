// Lengths of VML objects and DrawingML paragraphs in the units of the Word model, and the serial
// dates of ISO date texts.
#include <algorithm>
#include <optional>
#include <string_view>

#include "ooxml/values/number_text.h"
#include "ooxml/values/word_value.h"

namespace zq {

using namespace xml_number;

namespace {

// A VML pixel is 0.7825 point for line widths, as for the other twips lengths; text-box insets
// take a pixel as 1/96 inch and count 900000 to the inch.
constexpr LengthScale kEmu = {914400, 9937.75};
constexpr LengthScale kInsetUnits = {900000, 9375};
constexpr int64_t kEmuPerTwip = 635;
// Listed lengths take a pixel as 15 twips and a round 567 twips to the centimetre.
constexpr LengthScale kListTwips = {.per_inch = 1440, .per_pixel = 15, .per_cm = 567};

}  // namespace

int _XML_W_Value::ToLineWidth(AttrText text, int dflt) {
  if (!text) return dflt;
  const NumberText number = SplitNumber(*text);
  const std::optional<double> emu = ScaleLength(number.value, UnitOf(number.suffix), kEmu);
  return emu ? TruncateLength(*emu) : dflt;
}

int _XML_W_Value::ToTxbxMargin(AttrText piece) {
  if (!piece) return 0;
  const NumberText number = SplitNumber(*piece);
  return TruncateLength(ScaleLength(number.value, UnitOf(number.suffix), kInsetUnits).value_or(0));
}

void _XML_W_Value::ToTxbxMargins(AttrText list, std::array<int, 4>& insets) {
  if (!list) return;
  std::string_view rest = *list;
  for (int& inset : insets) {
    const size_t comma = rest.find(',');
    // The unit is read where the number stops: a comma there is no unit, so only the last piece
    // may go without one. An empty piece leaves the inset as it was, as the authoring program
    // takes the default for it.
    if (comma != 0 && !rest.empty()) inset = ToTxbxMargin(rest);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
}

int _XML_W_Value::ToUnit(AttrText text) { return static_cast<int>(ToInt(text, 0) / kEmuPerTwip); }

int _XML_W_Value::ToUnit(AttrText text, int start, int end) {
  if (!text) return 0;
  const std::string_view all = *text;
  const size_t from = start > 0 ? static_cast<size_t>(start) : 0;
  if (from >= all.size()) return 0;
  const size_t stop = end > 0 ? std::min(static_cast<size_t>(end), all.size()) : 0;
  size_t at = from;
  if (at < stop && (all[at] == '+' || all[at] == '-')) ++at;
  while (at < stop && (IsDigit(all[at]) || all[at] == '.')) ++at;
  const double number = LeadingNumber(all.substr(from, at - from));
  // The unit is looked for where the number stopped: a comma there is no unit, the text's end is.
  return TruncateLength(ScaleLength(number, UnitOf(all.substr(at)), kListTwips).value_or(0));
}

// ---- dates

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days from the start of the year 1 of the counting below to the sheets' day 0.
constexpr int64_t kSerialZero = 693959;
// Seconds to a fraction of a day, rounded as the sheets round it.
constexpr double kDayPerSecond = 1.1574e-05;

// Leap years as the sheets count them: 1900 is one.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0 || year == 1900); }

int DaysInMonth(int year, int month) { return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1]; }

// Reads the digits of `text` from `*at` up to the first of `ends` or the end: at most
// `max_digits` of them, every one a digit. Empty gives `missing`; nullopt a bad field.
std::optional<int> DateField(std::string_view text, size_t* at, std::string_view ends, int max_digits,
                             int missing) {
  const size_t start = *at;
  size_t end = start;
  while (end < text.size() && ends.find(text[end]) == std::string_view::npos) ++end;
  *at = end;
  if (end == start) return missing;
  if (end - start > static_cast<size_t>(max_digits)) return std::nullopt;
  int value = 0;
  for (size_t i = start; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

double _XML_W_Value::DateTimeValue(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12) return 0.0;
  int64_t days = int64_t{365} * year + year / 4 - year / 100 + year / 400;
  if (month <= 2 && IsLeapYear(year)) --days;
  for (int m = 1; m < month; ++m) days += kMonthDays[m - 1];
  days += day - kSerialZero;
  const double seconds = static_cast<double>(int64_t{hour} * 3600 + int64_t{minute} * 60 + second);
  return static_cast<double>(days) + seconds * kDayPerSecond;
}

double _XML_W_Value::ToDate(AttrText text, double dflt) {
  if (!text) return dflt;
  const std::string_view t = *text;
  size_t at = 0;
  // Each field ends at its separator; the one after it starts past that separator.
  auto next = [&](char separator) {
    if (at < t.size() && t[at] == separator) ++at;
  };
  const std::optional<int> year = DateField(t, &at, "-", 4, 1900);
  if (!year || *year < 1900 || *year > 9999) return dflt;
  next('-');
  const std::optional<int> month = DateField(t, &at, "-", 2, 1);
  if (!month || *month < 1 || *month > 12) return dflt;
  next('-');
  const std::optional<int> day = DateField(t, &at, "-T", 2, 1);
  if (!day || *day < 1 || *day > DaysInMonth(*year, *month)) return dflt;
  int time[3] = {0, 0, 0};
  if (at < t.size()) {
    ++at;  // the "T" or "-" that ends the day
    for (int i = 0; i < 3; ++i) {
      const std::optional<int> part = DateField(t, &at, ":", 2, 0);
      if (!part || (i > 0 && *part > 59)) return dflt;
      time[i] = *part;
      if (at >= t.size()) break;
      ++at;               // the ":"
      if (i == 2) break;  // what follows the seconds is not read
    }
  }
  return DateTimeValue(*year, *month, *day, time[0], time[1], time[2]);
}

}  // namespace zq
