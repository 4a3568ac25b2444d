// Number formats: a code such as `#,##0.00;[Red]-#,##0.00` or `yyyy-mm-dd h:mm`, split into
// sections and parsed once into small templates. The formatter (`cell_text.h`) asks a format for
// the section of a value and lets it write.
//
// Codes are kept in reader form: `MakeFormatString` turns a code read from a file into it ("/"
// outside quotes and escapes becomes U+0001, the fraction and date slash); a plain "/" is then
// literal text. A backslash always makes the next character literal, and so does a double-quoted
// run. Parsed sections never change, so any number of formatters may read one format at once.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"

namespace zq {

/// The slash of fractions and dates in reader form.
inline constexpr uint16_t kFormatSlash = 0x0001;

/// The reader form of a code read from a workbook, appended to `out`.
void MakeFormatString(std::span<const uint16_t> file_code, Array<uint16_t>* out, int* err);

/// The comparison of a section's condition bracket, such as `[>=100]`.
struct FormatCondition {
  enum Op : uint8_t {
    kNone = 0,
    kEqual = 1,
    kGreater = 2,
    kLess = 3,
    kGreaterEqual = 4,
    kLessEqual = 5,
    kNotEqual = 6
  };
  Op op = kNone;
  double value = 0;

  bool Holds(double x) const;
  /// True when no value of 0 or more passes, so the section's own text stands for the sign.
  bool OnlyNegatives() const;
};

/// Entries of a number template; any other value is that character written as it stands.
enum NumberEntry : int32_t {
  kDigitZero = 1,      // "0": a digit, or 0
  kDigitHash = 2,      // "#": a digit, or nothing
  kDigitSpace = 3,     // "?": a digit, or a space
  kFillMark = 5,       // "*x": where the fill goes
  kExponentSign = 6,   // "+" or "-" after "E": the sign of the exponent
  kSpaceOf = 0x80000,  // plus a character: a space as wide as that character ("_x")
};

/// The digit layout of a section's number: integer, decimal and exponent templates, or a
/// fraction's whole, numerator and denominator templates.
struct NumberPart {
  enum Kind : uint8_t { kDecimal, kScientific, kFraction };
  Kind kind = kDecimal;
  bool thousands = false;
  int decimal_places = 0;      // placeholders after the point (or in the numerator)
  int integer_places = 0;      // placeholders before the point (scientific: the exponent step)
  int denominator_places = 0;  // fraction: placeholders of the denominator
  int fixed_denominator = 0;   // fraction: a written denominator such as the 4 of ?/4
  bool whole = false;          // fraction: has a whole-number part
  uint16_t fill = ' ';         // the character of a kFillMark entry
  Array<int32_t> integer;      // also the whole-number part of a fraction
  Array<int32_t> decimal;      // begins with its "." literal; also the numerator of a fraction
  Array<int32_t> exponent;     // also the denominator of a fraction (after its "/")
};

/// Date and time fields of a date-time section.
enum DateField : uint8_t {
  kYear2,
  kYear4,
  kMonth1,
  kMonth2,
  kMonthShort,
  kMonthFull,
  kMonthInitial,
  kDay1,
  kDay2,
  kWeekShort,
  kWeekFull,
  kHour1,
  kHour2,
  kElapsedHours,
  kMinute1,
  kMinute2,
  kElapsedMinutes,
  kSecond1,
  kSecond2,
  kElapsedSeconds,
  kTenths,
  kHundredths,
  kMilliseconds,
  kAmPm,
  kEraLetter,
  kEraFirst,
  kEraName,
  kEraYear,
  kBuddhist2,
  kBuddhist4,
};

/// One item of a section, in writing order.
struct FormatItem {
  enum Type : uint8_t {
    kGeneral,  // the value in General style
    kNumber,   // the section's number part
    kLiteral,  // text from the section's pool: `at`, `length`
    kSpace,    // a space as wide as `ch`
    kFill,     // repeat `ch` to fill the cell, here
    kText,     // "@": the cell's text
    kField,    // a date or time field, `field`
  };
  Type type = kLiteral;
  DateField field = kYear2;
  uint16_t ch = ' ';
  int at = 0;
  int length = 0;  // kField: the least digits of an elapsed-time field
};

/// One section of a format.
class _NUM_FORMAT_ITEM final : public _REF_CLASS {
 public:
  enum Kind : int { kNumber = 1, kText = 2, kDateTime = 3 };

  /// Parses `code` [start, start + length) as one section; `text_slot` marks the fourth section,
  /// which serves text whatever it holds.
  static Ref<_NUM_FORMAT_ITEM> New(void* app, std::span<const uint16_t> code, int start, int length,
                                   bool text_slot, int* err) {
    return Make<_NUM_FORMAT_ITEM>(app, err, code, start, length, text_slot);
  }
  void Construct(std::span<const uint16_t> code, int start, int length, bool text_slot, int* err);

  int Type() const { return kind_; }
  bool Empty() const { return items_.Empty(); }
  const FormatCondition& Condition() const { return condition_; }
  void SetCondition(FormatCondition c) { condition_ = c; }
  bool HasOwnCondition() const { return own_condition_; }
  /// 0x00BBGGRR, or -1 for the cell font's colour.
  int Colour() const { return colour_; }
  /// What the value is multiplied by before its digits are written (percent, trailing commas).
  double Scale() const { return scale_; }
  /// The locale of a `[$-411]` bracket, or -1.
  int CountryCode() const { return country_; }
  bool TwelveHour() const { return twelve_hour_; }
  /// Whether the minus of a negative value is written (not when the condition takes the sign).
  bool WritesMinus() const { return !condition_.OnlyNegatives(); }

  std::span<const FormatItem> Items() const { return items_.Span(); }
  const NumberPart& Number() const { return number_; }
  /// Literal text of an item (and the AM and PM texts at 0 and 1 of `AmPm`).
  std::span<const uint16_t> Literal(const FormatItem& item) const {
    return pool_.Span().subspan(static_cast<size_t>(item.at), static_cast<size_t>(item.length));
  }
  std::span<const uint16_t> AmPm(bool pm) const;

 private:
  friend class SectionParser;
  int kind_ = kNumber;
  bool own_condition_ = false;
  bool twelve_hour_ = false;
  FormatCondition condition_;
  int colour_ = -1;
  double scale_ = 1;
  int country_ = -1;
  int am_at_ = -1, am_length_ = 0, pm_at_ = -1, pm_length_ = 0;
  Array<FormatItem> items_;
  Array<uint16_t> pool_;
  NumberPart number_;
};

/// A number format of a workbook: its id, its code and its sections.
class _XLS_NUM_FORMAT final : public _REF_CLASS {
 public:
  /// `code` in reader form (see `MakeFormatString`).
  static Ref<_XLS_NUM_FORMAT> New(void* app, int id, std::span<const uint16_t> code, int* err) {
    return Make<_XLS_NUM_FORMAT>(app, err, id, code);
  }
  /// A NUL-terminated code, such as a built-in one.
  static Ref<_XLS_NUM_FORMAT> New(void* app, int id, const char16_t* code, int* err);
  void Construct(int id, std::span<const uint16_t> code, int* err);

  int Id() const { return id_; }
  std::span<const uint16_t> Code() const { return code_.Span(); }
  int SectionCount() const { return sections_.Size(); }
  const _NUM_FORMAT_ITEM* Section(int index) const {
    const auto* s = sections_.At(index);
    return s ? s->get() : nullptr;
  }
  /// The section that writes a number; null when none applies (the caller writes General). A
  /// text section may answer, in which case the number is written in General style as text.
  const _NUM_FORMAT_ITEM* ForNumber(double value) const;
  /// The section that writes a text cell; null when the text is shown as it stands.
  const _NUM_FORMAT_ITEM* ForText() const;
  /// Whether numbers show as dates or times (the first section is a date-time one).
  bool IsDateTime() const { return Section(0) && Section(0)->Type() == _NUM_FORMAT_ITEM::kDateTime; }

 private:
  int id_ = 0;
  Array<uint16_t> code_;
  Array<Ref<_NUM_FORMAT_ITEM>> sections_;
};

/// The number formats of one workbook by id; adding an id that is present replaces the format.
class _X_NUM_FMT_LIST final : public _BASE_CLASS {
 public:
  static Owned<_X_NUM_FMT_LIST> New(void* app, int* err) { return Make<_X_NUM_FMT_LIST>(app, err); }
  void Construct(int* err);

  void Add(Ref<_XLS_NUM_FORMAT> format, int* err);
  /// Null when the id is unknown: cells treat that as General.
  _XLS_NUM_FORMAT* Find(int id) const;
  int Count() const { return formats_.Size(); }

 private:
  HashMap<int, Ref<_XLS_NUM_FORMAT>> formats_;
};

}  // namespace zq
