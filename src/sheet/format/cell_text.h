// `_XLS_FMT_STR`: the cell-text formatter. It turns a cell value into the text that is drawn:
// picks the section of the value's number format, lets it write, and writes booleans, errors and
// General numbers itself. Sheet drawing, pagination, chart labels, page headers and Word date
// fields each own one and reuse it value after value; every value starts with `Close`.
//
// Measuring is optional: with a width source and the room of the cell, General text adapts to
// the room, fills repeat their character to the edge, and numbers that do not fit become "#".
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/text_str.h"
#include "sheet/format/number_format.h"
#include "sheet/format/serial_date.h"

namespace zq {

/// Widths of characters in the units of the room given to `_XLS_FMT_STR::SetMeasure`.
class CharMeasure {
 public:
  virtual float Width(int ch) const = 0;

 protected:
  ~CharMeasure() = default;
};

/// What the formatter needs of a cell; the sheet model fills it in.
struct CellValue {
  enum Kind : uint8_t { kBlank = 0, kNumber = 1, kBool = 2, kError = 3, kText = 4 };
  Kind kind = kBlank;
  double number = 0;
  int code = 0;  // boolean 0/1, or the error code (0x00, 0x07, 0x0F, 0x17, 0x1D, 0x24, 0x2A)
  std::span<const uint16_t> text;

  static CellValue Number(double x) { return {kNumber, x, 0, {}}; }
  static CellValue Bool(bool b) { return {kBool, 0, b ? 1 : 0, {}}; }
  static CellValue Error(int e) { return {kError, 0, e, {}}; }
  static CellValue Text(std::span<const uint16_t> t) { return {kText, 0, 0, t}; }
};

class _XLS_FMT_STR final : public _BASE_CLASS {
 public:
  static Owned<_XLS_FMT_STR> New(void* app, int* err) { return Make<_XLS_FMT_STR>(app, err); }
  void Construct(int* err);

  /// Resets the per-value state: empty text, colour -1, no measuring, no break positions.
  void Close();

  // ---- settings that persist across values
  void Set1904(bool date1904) { date1904_ = date1904; }
  bool Is1904() const { return date1904_; }
  /// Numbers too wide for a measured cell become "#" (on by default).
  void SetOverflowCheck(bool on) { overflow_check_ = on; }
  /// Measures the next value against `room` (reset by `Close`); a null source or a negative room
  /// switches measuring off.
  void SetMeasure(const CharMeasure* widths, float room);

  // ---- values
  /// Formats a cell with its format (null: General). Answers the kind of what was written:
  /// 0 nothing (blank cell), 1 number, 2 text section, 3 date or time, and 4 for text cells.
  int MakeString(const _XLS_NUM_FORMAT* format, const CellValue& cell, int* err);
  /// A bare value with a format (null: General), as for chart labels.
  void MakeValue(const _XLS_NUM_FORMAT* format, double value, int* err);
  /// The same with a percentage in place of General.
  void MakePercentValue(const _XLS_NUM_FORMAT* format, double value, int* err);
  /// Lets one section write a number.
  void WriteNumber(const _NUM_FORMAT_ITEM& section, double value, int* err);
  /// Lets one section write a text.
  void WriteText(const _NUM_FORMAT_ITEM& section, std::span<const uint16_t> text, int* err);
  void GeneralNum(double value, int* err);
  /// 100 x |value| rounded, then "%", with "-" for a negative value.
  void PercentageNum(double value, int* err);
  /// The text of a number in text operations of formulas: up to 15 significant digits, scientific
  /// beyond 20 integer digits or 19 leading decimal zeros.
  void ValueString(double value, int* err);
  /// The TEXT function: `value` written with `code` (reader form), sections and all, never
  /// measured.
  void FormatString(double value, std::span<const uint16_t> code, int* err);
  void SetBoolString(bool value, int* err);
  void SetErrorString(int code, int* err);
  /// A clock reading as page headers show it: year-mm-dd, or hh:mm AM/PM on the 12-hour clock.
  void AddDate(const _DateTime& time, int* err);
  void AddTime(const _DateTime& time, int* err);
  /// The letters of a 0-based column: A..Z, AA.. ZZ, AAA..
  void MakeColumnHeaderString(int column, int* err);

  // ---- results (valid until the next `Close`)
  const _TEXT_STR* Text() const { return text_.get(); }
  int Length() const { return text_ ? text_->Length() : 0; }
  std::span<const uint16_t> Units() const {
    return text_ && text_->Length()
               ? std::span<const uint16_t>(text_->Units(), static_cast<size_t>(text_->Length()))
               : std::span<const uint16_t>();
  }
  /// The section's colour, or -1 for the cell font's.
  int Colour() const { return colour_; }
  /// 1 number, 2 boolean, 3 error, 4 text: drawing aligns by it.
  int ValueType() const { return value_type_; }
  /// A number was written in General style because its section serves text.
  bool NumberAsText() const { return number_as_text_; }
  /// Positions of the "_x" spaces written, where wrapped text may break.
  std::span<const int> Breaks() const { return breaks_.Span(); }
  /// For each break position, the character whose width its space takes.
  std::span<const uint16_t> SpaceChars() const { return space_chars_.Span(); }
  float UsedWidth() const { return used_; }

  // ---- assembly, for writers of their own (headers, fields)
  void Add(int ch, int* err);
  void AddUnits(std::span<const uint16_t> units, int* err);
  void AddAscii(const char* bytes, int n, int* err);
  /// A space as wide as `ch` (the "_x" of formats), recorded as a break position.
  void AddSpaceChar(int ch, int* err);
  /// Inserts `count` copies of `ch` at `pos`, moving later break positions.
  void FillChar(int ch, int pos, int count, int* err);
  /// How many `ch` still fit; -1 when not measuring.
  int AbleStringLen(int ch) const;
  /// The decimal digits of `n` with at least `min_digits`.
  void AddInt(int64_t n, int min_digits, int* err);

 private:
  void Begin();
  int WriteValue(const _XLS_NUM_FORMAT* format, double value, bool percent, int* err);
  int Digits(double x, int decimals, int* point);
  void WriteNumberPart(const NumberPart& part, double value, int* err);
  void WriteDecimal(const NumberPart& part, double value, int* err);
  void WriteScientific(const NumberPart& part, double value, int* err);
  void WriteFraction(const NumberPart& part, double value, int* err);
  void WriteInteger(std::span<const int32_t> tmpl, std::span<const char> digits, bool thousands, int* err);
  void WriteDecimals(std::span<const int32_t> tmpl, std::span<const char> digits, int* err);
  void WriteLeft(std::span<const int32_t> tmpl, std::span<const char> digits, int* err);
  void WriteGeneral(double x, int* err);
  void WriteGeneralSigned(double x, bool negative, int* err);
  void WriteScientificGeneral(double x, int width, int max_decimals, int* err);
  void WriteDateTime(const _NUM_FORMAT_ITEM& section, double value, int* err);
  void WriteField(const _NUM_FORMAT_ITEM& section, const FormatItem& item, const SerialParts& p, int* err);
  void FillHashes(int* err);
  void ExamStringRange(bool number, int* err);
  void WriteLayoutItem(const _NUM_FORMAT_ITEM& section, const FormatItem& item, int* err);
  void FinishFill(int* err);
  float WidthOf(int ch) const { return widths_ ? widths_->Width(ch) : 0; }

  Owned<_UNI_STR> text_;
  Array<int> breaks_;
  Array<uint16_t> space_chars_;  // parallel to breaks_
  Array<char> digits_;           // scratch for digit text
  Array<uint16_t> back_;         // scratch for right-to-left writing
  const CharMeasure* widths_ = nullptr;
  float room_ = -1;
  float used_ = 0;
  int colour_ = -1;
  int value_type_ = 0;
  bool number_as_text_ = false;
  bool date1904_ = false;
  bool overflow_check_ = true;
  int fill_pos_ = -1;  // where the section's fill goes, or -1
  uint16_t fill_ch_ = ' ';
  uint16_t current_fill_ = ' ';
};

}  // namespace zq
