/*
 * Turns a date and time picture, such as yyyy-MM-dd hh:mm, into text in two steps. Construct cuts
 * the picture into date and time segments and compiles them into one shared list of codes, in
 * which a segment is a first position and a count. A code below kToken is a literal character; one
 * above it is a token whose number has a meaning only together with the segment's kind. Format
 * then walks the segments in order and writes their codes for a given time, leaving the compiled
 * picture unchanged, so one object can format many times.
 */
#include "word/fields/date_time_picture.h"

#include <algorithm>

namespace zq {
namespace {

constexpr int kToken = 0x10000;  // above every UTF-16 unit

// Date and time tokens share numbers: 10 is an hour in a time segment and a two-digit year in a
// date segment. The segment's `time` flag tells them apart. No token is 0, because the lookup
// functions return 0 for "no token".
enum Token : int {
  kAmPm = 8,        // A/P or AM/PM
  kAmPmKorean = 9,  // AMPM
  kHour = 10,
  kHour2 = 11,
  kElapsedHours = 12,
  kMinute = 15,
  kMinute2 = 16,
  kElapsedMinutes = 17,
  kSecond = 20,
  kSecond2 = 21,
  kElapsedSeconds = 22,
  kHour24 = 23,
  kHour24_2 = 24,
  kAmPmLetter = 25,  // A/P: one letter
  // date segments
  kYear2 = 10,
  kYear4 = 11,
  kMonth = 13,
  kMonth2 = 14,
  kMonthShort = 15,
  kMonthFull = 16,
  kMonthInitial = 17,
  kDay = 18,
  kDay2 = 19,
  kWeekdayShort = 20,
  kWeekdayFull = 21,
  kWeekdayKorean = 22,
};

using Picture = std::span<const uint16_t>;

// Reading outside the picture gives 0, so tests that look ahead need no bounds checks: a picture
// ending in AM/ simply fails to match AM/PM.
int At(Picture p, int i) { return i >= 0 && i < static_cast<int>(p.size()) ? p[i] : 0; }
int Lower(int ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; }

// The length of an AM/PM token at `i` (3 for A/P, 5 for AM/PM, 4 for AMPM), 0 for none.
int AmPmLength(Picture p, int i) {
  if (Lower(At(p, i)) != 'a') return 0;
  if (At(p, i + 1) == '/' && Lower(At(p, i + 2)) == 'p') return 3;
  if (Lower(At(p, i + 1)) != 'm') return 0;
  if (At(p, i + 2) == '/' && Lower(At(p, i + 3)) == 'p' && Lower(At(p, i + 4)) == 'm') return 5;
  if (Lower(At(p, i + 2)) == 'p' && Lower(At(p, i + 3)) == 'm') return 4;
  return 0;
}

// `i` must lie inside the picture. Case matters: Hh is two runs of one, not one run of two.
int RunLength(Picture p, int i) {
  int n = 1;
  while (At(p, i + n) == At(p, i)) ++n;
  return n;
}

// The end of quoted text starting at `i` (past the closing quote); the picture's end when the
// quote is not closed.
int QuoteEnd(Picture p, int i) {
  const int size = static_cast<int>(p.size());
  for (int k = i + 1; k < size; ++k)
    if (p[k] == '\'') return k + 1;
  return size;
}

// A lowercase m is a minute wherever it stands. The capital M is left out because it is the month.
bool IsTimeLetter(int ch) { return ch == 'h' || ch == 'H' || ch == 'm' || ch == 's'; }

// An hour, minute or second, elapsed ones in brackets included, or an AM/PM token.
bool StartsTime(Picture p, int i) {
  const int ch = At(p, i);
  return IsTimeLetter(ch) || (ch == '[' && IsTimeLetter(At(p, i + 1))) || AmPmLength(p, i) > 0;
}

// Where a date segment from `at` ends.
int DateEnd(Picture p, int at) {
  const int size = static_cast<int>(p.size());
  int i = at;
  // In yyyy-MM-dd hh:mm the segment ends at 11, the first h, so the space before it still belongs
  // to the date.
  while (i < size) {
    const int ch = p[i];
    if (ch == '\'') {
      i = QuoteEnd(p, i);
    } else if (ch == 'a' && RunLength(p, i) == 3) {
      // Exactly three a's are a weekday token, taken before the next test would end the segment at
      // an a.
      i += 3;
    } else if (i > at && (ch == 'A' || ch == 'a' || StartsTime(p, i))) {
      break;
    } else {
      ++i;
    }
  }
  return i;
}

// Where a time segment from `at` ends.
int TimeEnd(Picture p, int at) {
  const int size = static_cast<int>(p.size());
  int i = at;
  while (i < size) {
    const int ch = p[i];
    if (ch == '\'') {
      i = QuoteEnd(p, i);
    } else if (const int n = AmPmLength(p, i)) {
      // AM/PM is matched before the single letters. Its A would otherwise end the segment and part
      // the hour from the token that makes it twelve-hour.
      i += n;
    } else if (i > at && (ch == 'M' || ch == 'd' || ch == 'y' || ch == 'A' || ch == 'a')) {
      break;
    } else {
      ++i;
    }
  }
  return i;
}

// Returns 0 when the run is no token and stays literal. Longer runs fall back to a wide form: yyy
// gives the four-digit year, and six M's give the full month name.
int DateToken(int letter, int count) {
  switch (letter) {
    case 'y':
      return count <= 2 ? kYear2 : kYear4;
    case 'M':
      return count == 1   ? kMonth
             : count == 2 ? kMonth2
             : count == 3 ? kMonthShort
             : count == 5 ? kMonthInitial
                          : kMonthFull;
    case 'd':
      return count == 1 ? kDay : count == 2 ? kDay2 : count == 3 ? kWeekdayShort : kWeekdayFull;
    case 'a':
      return count == 3 ? kWeekdayKorean : 0;
  }
  return 0;
}

// Two or more letters give the two-digit form, so hhh is one token and not hh followed by h.
int TimeToken(int letter, int count) {
  switch (letter) {
    case 'h':
      return count == 1 ? kHour : kHour2;
    case 'H':
      return count == 1 ? kHour24 : kHour24_2;
    case 'm':
      return count == 1 ? kMinute : kMinute2;
    case 's':
      return count == 1 ? kSecond : kSecond2;
  }
  return 0;
}

int ElapsedToken(int letter) {
  switch (letter) {
    case 'h':
    case 'H':
      return kElapsedHours;
    case 'm':
      return kElapsedMinutes;
    case 's':
      return kElapsedSeconds;
  }
  return 0;
}

// Pads with zeros to `min_digits`, which does not count the sign: with 2, 7 gives 07 and -5 gives
// -05. Digits are gathered from the last to the first and then read back.
void AddDigits(int64_t value, int min_digits, _TEXT_STR* out, int* err) {
  char digits[24];
  int n = 0;
  // Negating as unsigned also works for the lowest int64_t, whose positive value does not fit the
  // signed type.
  uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v && n < 20);
  while (n < min_digits) digits[n++] = '0';
  if (value < 0) out->Add('-', err);
  while (n > 0 && !*err) out->Add(digits[--n], err);
}

void AddName(std::span<const uint16_t> name, _TEXT_STR* out, int* err) {
  // An empty name ends the formatting with an error instead of leaving a gap in the text.
  if (name.empty()) return Fail(err, ERR_FAILED);
  out->AddUniStr(name.data(), err, static_cast<int>(name.size()));
}

}  // namespace

void _W_FORMAT_DATETIME::Construct(std::span<const uint16_t> picture, int* err) {
  segments_.SetApp(app());
  codes_.SetApp(app());
  int at = 0;
  while (at < static_cast<int>(picture.size()) && !*err) at = ParseSegment(picture, at, err);
}

// Compiles one segment, whose kind is decided by what stands at `at`, and returns where the next
// one begins.
int _W_FORMAT_DATETIME::ParseSegment(std::span<const uint16_t> p, int at, int* err) {
  Segment segment;
  segment.time = StartsTime(p, at);
  segment.first = codes_.Size();
  // At least one unit is taken, so the loop in Construct moves forward with each call.
  const int end = std::max(segment.time ? TimeEnd(p, at) : DateEnd(p, at), at + 1);
  int i = at;
  while (i < end && !*err) {
    const int ch = p[i];
    if (ch == '\'') {
      const int close = std::min(QuoteEnd(p, i), end);
      // Without the first test, an opening quote at the very end would count as its own closing
      // quote. Quoted text is added without its quotes, so 'at' adds two characters and two quotes
      // in a row add none.
      const bool closed = close - 1 > i && p[close - 1] == '\'';
      const int text_end = closed ? close - 1 : close;
      for (int k = i + 1; k < text_end && !*err; ++k) AddCode(p[k], err);
      i = close;
      continue;
    }
    if (segment.time && ch == '[' && ElapsedToken(At(p, i + 1))) {
      // [h], [hh] and [H] give the same token; the number of letters is not kept.
      const int letter = At(p, i + 1);
      int k = i + 1;
      while (k < end && p[k] == letter) ++k;
      // [h:mm] ends up here too, since the bracket must follow the repeated letter directly.
      if (k >= end || p[k] != ']') {
        AddCode(kToken + ElapsedToken(letter), err);
        i = end;  // no closing bracket: the rest is dropped
        continue;
      }
      AddCode(kToken + ElapsedToken(letter), err);
      i = k + 1;
      continue;
    }
    if (segment.time) {
      if (const int n = AmPmLength(p, i)) {
        AddCode(kToken + (n == 4 ? kAmPmKorean : n == 3 ? kAmPmLetter : kAmPm), err);
        // Set on the whole segment, so the hour in hh:mm AM/PM becomes twelve-hour although it was
        // compiled before the token. Hours in other segments keep their own setting.
        segment.twelve_hour = true;
        i += n;
        continue;
      }
      if (const int n = RunLength(p, i); TimeToken(ch, n)) {
        AddCode(kToken + TimeToken(ch, n), err);
        i += n;
        continue;
      }
    } else if (const int n = RunLength(p, i); DateToken(ch, n)) {
      AddCode(kToken + DateToken(ch, n), err);
      i += n;
      continue;
    }
    AddCode(ch, err);
    ++i;
  }
  segment.count = codes_.Size() - segment.first;
  segments_.Add(segment, err);
  return end;
}

// An error stops the writing midway and leaves what was already added in `out`.
void _W_FORMAT_DATETIME::Format(const CalendarTime& time, _TEXT_STR* out, int* err) const {
  for (const Segment& segment : segments_) {
    for (int i = 0; i < segment.count && !*err; ++i)
      WriteCode(segment, codes_[segment.first + i], time, out, err);
    if (*err) return;
  }
}

void _W_FORMAT_DATETIME::WriteCode(const Segment& segment, int code, const CalendarTime& t, _TEXT_STR* out,
                                   int* err) const {
  if (code < kToken) return out->Add(code, err);
  const int token = code - kToken;
  if (!segment.time) {
    switch (token) {
      case kYear2:
        // The second remainder keeps negative years within 0 to 99 as well: 2024 gives 24 and -5
        // gives 95.
        return AddDigits((t.year % 100 + 100) % 100, 2, out, err);
      case kYear4:
        return AddDigits(t.year, 4, out, err);
      case kMonth:
      case kMonth2:
        return AddDigits(t.month, token == kMonth2 ? 2 : 1, out, err);
      case kMonthShort:
        return AddName(MonthName(t.month, 0), out, err);
      case kMonthFull:
        return AddName(MonthName(t.month, 1), out, err);
      case kMonthInitial:
        return AddName(MonthName(t.month, 2), out, err);
      case kDay:
      case kDay2:
        return AddDigits(t.day, token == kDay2 ? 2 : 1, out, err);
      case kWeekdayShort:
        return AddName(WeekdayName(t.weekday, 0), out, err);
      case kWeekdayFull:
        return AddName(WeekdayName(t.weekday, 1), out, err);
      case kWeekdayKorean:
        return AddName(WeekdayName(t.weekday, 2), out, err);
    }
    return;
  }
  const bool pm = t.hour >= 12;
  // Elapsed time includes the whole days from SerialDay, not just the time since midnight: day 2
  // at 05:30 is 53 hours, or 3210 minutes.
  const int64_t hours = SerialDay(t.year, t.month, t.day) * 24 + t.hour;
  switch (token) {
    case kAmPm:
      return AddName(AmPmName(pm, false), out, err);
    case kAmPmLetter:
      return out->Add(AmPmName(pm, false)[0], err);
    case kAmPmKorean:
      return AddName(AmPmName(pm, true), out, err);
    case kHour:
    case kHour2: {
      // Hours 0 and 12 both print as 12, and 13 prints as 1. Without an AM/PM token in the segment
      // the hour is written unchanged.
      const int h = segment.twelve_hour ? (t.hour % 12 == 0 ? 12 : t.hour % 12) : t.hour;
      return AddDigits(h, token == kHour2 ? 2 : 1, out, err);
    }
    case kHour24:
    case kHour24_2:
      return AddDigits(t.hour, token == kHour24_2 ? 2 : 1, out, err);
    case kElapsedHours:
      return AddDigits(hours, 2, out, err);
    case kMinute:
    case kMinute2:
      return AddDigits(t.minute, token == kMinute2 ? 2 : 1, out, err);
    case kElapsedMinutes:
      return AddDigits(hours * 60 + t.minute, 2, out, err);
    case kSecond:
    case kSecond2:
      return AddDigits(t.second, token == kSecond2 ? 2 : 1, out, err);
    case kElapsedSeconds:
      return AddDigits((hours * 60 + t.minute) * 60 + t.second, 2, out, err);
  }
}

// A failure at any step returns null, so half-written text never reaches the caller.
Owned<_TEXT_STR> MakeDateTimeString(void* app, std::span<const uint16_t> picture, const CalendarTime& time,
                                    int* err) {
  Owned<_W_FORMAT_DATETIME> format = _W_FORMAT_DATETIME::New(app, picture, err);
  if (*err) return nullptr;
  Owned<_TEXT_STR> text = _TEXT_STR::New(app, _TEXT_STR::kUnicode, err);
  if (*err) return nullptr;
  format->Format(time, text.get(), err);
  if (*err) return nullptr;
  return text;
}

}  // namespace zq
