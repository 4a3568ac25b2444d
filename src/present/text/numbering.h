// Automatic numbers of bulleted paragraphs and the texts of date fields.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

/// A numbering scheme of a paragraph: the style given to `_StdLib::number_format` and the
/// characters around the number (0 for none).
struct PptNumberScheme {
  int format;
  uint16_t prefix;
  uint16_t suffix;
};

/// The scheme of a paragraph's scheme code; plain digits for codes it does not know.
PptNumberScheme PptNumberSchemeOf(int scheme);
/// The text of `number` in `scheme`, measured before it is written. Numbers are held inside
/// the range a paragraph may start at.
Ref<_STRING> PptNumberString(void* app, int scheme, int number, int* err);

/// Numbering counters of one text box, one per outline level.
class PptNumbering {
 public:
  static constexpr int kLevels = 5;
  static constexpr int kMinStart = 1;
  static constexpr int kMaxStart = 32767;

  /// The number of the next numbered paragraph at `level` that starts at `start`.
  int Next(int level, int start);
  /// A paragraph without a bullet starts numbering again.
  void Restart();
  /// The last number was shown, so the next paragraph at the same level takes a new one.
  void Consume() { consumed_ = true; }

 private:
  int counters_[kLevels + 1] = {-1, -1, -1, -1, -1, -1};
  int last_level_ = -1;
  bool consumed_ = false;
};

/// The calendar fields a date text is made of.
struct PptDate {
  int year = 0, month = 1, day = 1, weekday = 1;  // weekday 1 is Sunday
  int hour = 0, minute = 0, second = 0;
};

/// A date format: placeholders 1 to 17 (see `PptExpandDate`), the words it uses and whether
/// hours count to 12.
struct PptDateFormat {
  const char16_t* pattern;
  bool twelve_hour;
  bool korean;
};

/// The Open XML format of `index` 10-22 in `language` (1033 takes the Korean words, as the
/// reader stores them); the year-month-day form for every other index.
PptDateFormat PptOpenXmlDateFormat(int language, int index);
/// The form of .ppt dates, whatever the file asks for.
PptDateFormat PptBinaryDateFormat();
/// Expands `format` for `date` into `buffer` (none only counts); answers the length.
int PptExpandDate(const PptDate& date, const PptDateFormat& format, uint16_t* buffer);
/// The expanded text as a new UTF-16 string.
Ref<_STRING> PptDateString(void* app, const PptDate& date, const PptDateFormat& format, int* err);
/// Today, from the device's clock.
PptDate PptToday(void* app, int* err);

}  // namespace zq
