/*
 * Turns a cell value and its number format into display text, measuring the text against the
 * cell's room while it grows. The Make calls reset the text, WriteValue picks the format's
 * section, and the writers walk the section's items and append through Add and AddSpaceChar. A
 * fill is only remembered on the way and expanded once the rest is written; number text that is
 * still too wide then becomes a row of hashes. The text, the list of measured spaces and the used
 * width describe one another and must change together. SetMeasure has to come before the Make call
 * it is meant for.
 */
#include "sheet/format/cell_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/numbers/date_names.h"
#include "base/numbers/date_time.h"
#include "base/numbers/std_lib.h"

namespace zq {
namespace {

constexpr uint16_t kBackFill = 0xFFFF;   // reverse buffer: the fill position
constexpr uint16_t kBackSpace = 0xFFFE;  // reverse buffer: the next unit is a measured space

struct ErrorText {
  int code;
  const char* text;
};
constexpr ErrorText kErrors[] = {{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
                                 {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"}};
constexpr int kErrorNum = 0x24;

// Japanese eras from their first day; later dates stay in the last one.
struct Era {
  // The first day of the era; EraOf counts that day itself as part of the new era.
  int year, month, day;
  char16_t letter;
  char16_t name[2];
};
// Must stay in ascending order, because EraOf keeps the last row that matches. The first row has
// no start date: it is the fallback for dates before 30 July 1912, and its zero year selects a
// different base in WriteField.
constexpr Era kEras[] = {
    {0, 0, 0, u'M', {u'\u660E', u'\u6CBB'}},
    {1912, 7, 30, u'T', {u'\u5927', u'\u6B63'}},
    {1926, 12, 25, u'S', {u'\u662D', u'\u548C'}},
    {1989, 1, 7, u'H', {u'\u5E73', u'\u6210'}},
};
constexpr int kJapanese = 411;

const Era& EraOf(const SerialParts& p) {
  int found = 0;
  for (int i = 1; i < 4; ++i) {
    const Era& e = kEras[i];
    if (p.year > e.year ||
        (p.year == e.year && (p.month > e.month || (p.month == e.month && p.day >= e.day))))
      found = i;
  }
  return kEras[found];
}

// The placeholders differ only when the digits run out: zero then writes a 0, space a blank and
// hash nothing.
bool IsDigitEntry(int32_t e) { return e == kDigitZero || e == kDigitHash || e == kDigitSpace; }

// Integer digits of a positive value (1 below 10), and how often its fraction must be multiplied
// by ten to reach 1 (for values below 1).
int IntegerDigits(double x) {
  // 1234.5 has a logarithm of 3.09, so 3 + 1 = 4 digits. The cap of 309 is the digit count of the
  // largest double.
  return x < 10 ? 1 : std::min(309, static_cast<int>(std::floor(std::log10(x))) + 1);
}
int LeadingZeros(double x) {
  // 0.05 has a logarithm of -1.3, whose floor -2 gives 2. Zero is answered apart, as its logarithm
  // is minus infinity and could not be cast.
  return x <= 0 ? 308 : std::min(308, static_cast<int>(-std::floor(std::log10(x))));
}

// `x` times ten to `e`, in steps that stay within the range of doubles.
double TimesTen(double x, int e) {
  while (e > 300) x *= 1e300, e -= 300;
  while (e < -300) x /= 1e300, e += 300;
  // Negative powers divide by 10^n instead of multiplying by 10^-n, which a double cannot hold
  // exactly.
  return e >= 0 ? x * std::pow(10.0, e) : x / std::pow(10.0, -e);
}

// The decimal digits of a value that is not negative; answers their count.
int IntText(int64_t v, char* buf) {
  // The units digit comes out first, hence the reversal. An int64_t has at most 19 digits, so 24
  // bytes are enough; the result in buf has no terminator and zero gives one digit.
  char rev[24];
  int n = 0;
  do rev[n++] = static_cast<char>('0' + v % 10), v /= 10;
  while (v > 0 && n < 20);
  for (int i = 0; i < n; ++i) buf[i] = rev[n - 1 - i];
  return n;
}

}  // namespace

// ---- lifecycle and assembly

void _XLS_FMT_STR::Construct(int* err) {
  breaks_.SetApp(app());
  space_chars_.SetApp(app());
  digits_.SetApp(app());
  back_.SetApp(app());
  text_ = _UNI_STR::New(app(), err);
  // The number writers fill this buffer through a raw pointer and never grow it, so its size must
  // cover the longest number text plus the digit Digits may insert on a carry.
  if (!*err) digits_.Resize(_StdLib::kMaxDoubleText + 8, err);
}

// Unlike Begin this also drops the measure, so text made afterwards is unmeasured until SetMeasure
// is called again.
void _XLS_FMT_STR::Close() {
  text_->Empty();
  breaks_.Clear();
  space_chars_.Clear();
  widths_ = nullptr;
  room_ = -1;
  used_ = 0;
  colour_ = -1;
  value_type_ = 0;
  number_as_text_ = false;
}

// Measuring is on only with both a width table and a room of zero or more; the two fields are
// switched off together, so the other methods need to test widths_ alone. The table is kept by
// pointer and must outlive its use here.
void _XLS_FMT_STR::SetMeasure(const CharMeasure* widths, float room) {
  widths_ = room >= 0 ? widths : nullptr;
  room_ = widths_ ? room : -1;
}

// Appending to text_ directly would leave used_ behind, and the fill and overflow decisions rest
// on it.
void _XLS_FMT_STR::Add(int ch, int* err) {
  text_->Add(ch, err);
  if (!*err && widths_) used_ += WidthOf(ch);
}

void _XLS_FMT_STR::AddUnits(std::span<const uint16_t> units, int* err) {
  for (uint16_t u : units) {
    if (*err) return;
    Add(u, err);
  }
}

void _XLS_FMT_STR::AddAscii(const char* bytes, int n, int* err) {
  // The cast keeps a byte above 0x7F from turning into a negative character.
  for (int i = 0; i < n && !*err; ++i) Add(static_cast<uint8_t>(bytes[i]), err);
}

void _XLS_FMT_STR::AddSpaceChar(int ch, int* err) {
  // Taken before the space is appended, so the entry is the index of the space itself. breaks_ and
  // space_chars_ are parallel lists: entry i of one belongs to entry i of the other.
  breaks_.Add(Length(), err);
  if (!*err) space_chars_.Add(static_cast<uint16_t>(ch), err);
  if (*err) return;
  // The text holds a plain space, so that it reads as one; the cell box measures it as `ch`.
  text_->Add(' ', err);
  // Counts the width of the character the space stands for, not that of a plain space.
  if (!*err && widths_) used_ += WidthOf(ch);
}

void _XLS_FMT_STR::FillChar(int ch, int pos, int count, int* err) {
  if (count <= 0 || pos < 0 || pos > Length()) return;
  text_->FillChar(ch, pos, count, err);
  if (*err) return;
  if (widths_) used_ += WidthOf(ch) * static_cast<float>(count);
  // The inserted run pushes later text to the right. With spaces recorded at 3 and 5, four units
  // put in at 4 leave 3 alone and move 5 to 9.
  for (int& b : breaks_)
    if (b >= pos) b += count;
}

// How many more units of this character fit: with room 50, 20 used and a width of 7 it is 4. -1
// means that nothing is measured, which callers must tell apart from 0, no room left.
int _XLS_FMT_STR::AbleStringLen(int ch) const {
  if (!widths_) return -1;
  const float w = WidthOf(ch);
  if (w <= 0) return 0;
  const float n = (room_ - used_) / w;
  // The limit is applied before the cast, as a huge float does not fit an int.
  return n > 0 ? static_cast<int>(std::min(n, 100000.0f)) : 0;
}

void _XLS_FMT_STR::AddInt(int64_t n, int min_digits, int* err) {
  char buf[24];
  int len = 0;
  const bool negative = n < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive value has
  // no signed form.
  uint64_t v = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  do buf[len++] = static_cast<char>('0' + v % 10), v /= 10;
  while (v);
  while (len < min_digits && len < 20) buf[len++] = '0';
  // The padding is already in the buffer, so the minus stands before it and is not counted: -5
  // with two digits is -05.
  if (negative) Add('-', err);
  while (len > 0 && !*err) Add(buf[--len], err);
}

void _XLS_FMT_STR::SetBoolString(bool value, int* err) {
  AddAscii(value ? "TRUE" : "FALSE", value ? 4 : 5, err);
}

void _XLS_FMT_STR::SetErrorString(int code, int* err) {
  // A code that is not in the table adds nothing to the text.
  for (const auto& e : kErrors)
    if (e.code == code)
      return AddAscii(e.text, static_cast<int>(std::char_traits<char>::length(e.text)), err);
}

void _XLS_FMT_STR::MakeColumnHeaderString(int column, int* err) {
  Close();
  if (column < 0) return;
  char letters[8];
  int n = 0;
  // Letters count from A = 1 without a zero, hence the - 1 after the division. Column 25 is Z; 26
  // gives A, then 26 / 26 - 1 = 0 gives a second A, so AA. Seven letters cover the largest int.
  for (int64_t c = column; n < 7; c = c / 26 - 1) {
    letters[n++] = static_cast<char>('A' + c % 26);
    if (c < 26) break;
  }
  while (n > 0 && !*err) Add(letters[--n], err);
}

// Appends without a reset, so a date and a time can be joined in one text.
void _XLS_FMT_STR::AddDate(const _DateTime& time, int* err) {
  AddInt(time.year, 1, err);
  Add('-', err);
  AddInt(time.month, 2, err);
  Add('-', err);
  AddInt(time.day, 2, err);
}

void _XLS_FMT_STR::AddTime(const _DateTime& time, int* err) {
  // Hours 0 and 12 both show as 12, and 13 as 01; the name added at the end tells the halves of
  // the day apart.
  AddInt(time.hour % 12 == 0 ? 12 : time.hour % 12, 2, err);
  Add(':', err);
  AddInt(time.minute, 2, err);
  Add(' ', err);
  AddUnits(AmPmName(time.hour >= 12, false), err);
}

// ---- cells and values

int _XLS_FMT_STR::MakeString(const _XLS_NUM_FORMAT* format, const CellValue& cell, int* err) {
  // The answer is 0 for a blank cell, 4 for text, 1 for booleans and errors, and the kind of
  // section used for numbers.
  Begin();
  value_type_ = cell.kind;
  switch (cell.kind) {
    case CellValue::kBlank:
      return 0;
    case CellValue::kText: {
      const _NUM_FORMAT_ITEM* section = format ? format->ForText() : nullptr;
      if (section)
        WriteText(*section, cell.text, err);
      else
        AddUnits(cell.text, err);
      // Leaves before the range check: text that is too wide keeps its characters, while numbers,
      // booleans and errors may turn into hashes.
      return 4;
    }
    case CellValue::kBool:
      SetBoolString(cell.code != 0, err);
      break;
    case CellValue::kError:
      SetErrorString(cell.code, err);
      break;
    case CellValue::kNumber:
      break;
  }
  int kind = 1;
  if (cell.kind == CellValue::kNumber) kind = WriteValue(format, cell.number, false, err);
  if (!*err) ExamStringRange(true, err);
  return kind;
}

void _XLS_FMT_STR::MakeValue(const _XLS_NUM_FORMAT* format, double value, int* err) {
  Begin();
  value_type_ = CellValue::kNumber;
  WriteValue(format, value, false, err);
  if (!*err) ExamStringRange(true, err);
}

// The percent form is a fallback for values without a number section; a section that formats
// numbers decides the look by itself.
void _XLS_FMT_STR::MakePercentValue(const _XLS_NUM_FORMAT* format, double value, int* err) {
  Begin();
  value_type_ = CellValue::kNumber;
  WriteValue(format, value, true, err);
  if (!*err) ExamStringRange(true, err);
}

int _XLS_FMT_STR::WriteValue(const _XLS_NUM_FORMAT* format, double value, bool percent, int* err) {
  const _NUM_FORMAT_ITEM* section = format ? format->ForNumber(value) : nullptr;
  if (section && section->Type() != _NUM_FORMAT_ITEM::kText) {
    WriteNumber(*section, value, err);
    return section->Type();
  }
  // A number under a text section is written in General form but reported as text, through both
  // value_type_ and the answer.
  if (section) {
    number_as_text_ = true;
    value_type_ = CellValue::kText;
  }
  percent ? PercentageNum(value, err) : GeneralNum(value, err);
  return section ? _NUM_FORMAT_ITEM::kText : _NUM_FORMAT_ITEM::kNumber;
}

// Keeps widths_ and room_, so one SetMeasure serves several values in a row.
void _XLS_FMT_STR::Begin() {
  text_->Empty();
  breaks_.Clear();
  space_chars_.Clear();
  used_ = 0;
  colour_ = -1;
  value_type_ = 0;
  number_as_text_ = false;
  fill_pos_ = -1;
}

void _XLS_FMT_STR::WriteText(const _NUM_FORMAT_ITEM& section, std::span<const uint16_t> text, int* err) {
  colour_ = section.Colour();
  fill_pos_ = -1;
  for (const FormatItem& item : section.Items()) {
    if (*err) return;
    // The cell's text goes in at each text item; item types that WriteLayoutItem does not know
    // write nothing here.
    switch (item.type) {
      case FormatItem::kText:
        AddUnits(text, err);
        break;
      default:
        WriteLayoutItem(section, item, err);
        break;
    }
  }
  FinishFill(err);
}

void _XLS_FMT_STR::WriteNumber(const _NUM_FORMAT_ITEM& section, double value, int* err) {
  colour_ = section.Colour();
  fill_pos_ = -1;
  // Infinity and NaN have no digits to write and show as #NUM!.
  if (!std::isfinite(value)) return SetErrorString(kErrorNum, err);
  if (section.Type() == _NUM_FORMAT_ITEM::kDateTime) return WriteDateTime(section, value, err);
  if (section.Type() == _NUM_FORMAT_ITEM::kText) return GeneralNum(value, err);
  const bool negative = value < 0;
  double x = std::fabs(value) * section.Scale();
  // Scaling can push a finite value past the range of doubles, so the check is made again.
  if (!std::isfinite(x)) return SetErrorString(kErrorNum, err);
  // The digits are made from the magnitude, so the sign must be written here; sections that do not
  // write a minus show the magnitude alone.
  if (negative && section.WritesMinus()) Add('-', err);
  bool number_done = false;
  for (const FormatItem& item : section.Items()) {
    if (*err) return;
    switch (item.type) {
      case FormatItem::kGeneral:
      case FormatItem::kNumber:
        // The section has a single number part, so a second number item must not write the value
        // again.
        if (number_done) break;
        number_done = true;
        item.type == FormatItem::kGeneral ? WriteGeneral(x, err) : WriteNumberPart(section.Number(), x, err);
        break;
      default:
        WriteLayoutItem(section, item, err);
        break;
    }
  }
  FinishFill(err);
}

// The items every kind of section writes alike: literals, spaces as wide as a character, fills.
void _XLS_FMT_STR::WriteLayoutItem(const _NUM_FORMAT_ITEM& section, const FormatItem& item, int* err) {
  switch (item.type) {
    case FormatItem::kLiteral:
      AddUnits(section.Literal(item), err);
      break;
    case FormatItem::kSpace:
      AddSpaceChar(item.ch, err);
      break;
    case FormatItem::kFill:
      // Only the place is noted, because the space left over is not known until the items after it
      // are written. With two fills in a section the later one wins.
      fill_pos_ = Length(), fill_ch_ = item.ch;
      break;
    default:
      break;
  }
}

// Runs after the last item. With room 60, 40 used and a fill character 5 wide, four of them go in
// at the noted place. Without a measure AbleStringLen answers -1 and no fill is written.
void _XLS_FMT_STR::FinishFill(int* err) {
  if (fill_pos_ < 0 || *err) return;
  const int n = AbleStringLen(fill_ch_);
  if (n > 0) FillChar(fill_ch_, fill_pos_, n, err);
}

void _XLS_FMT_STR::FillHashes(int* err) {
  text_->Empty();
  breaks_.Clear();
  space_chars_.Clear();
  used_ = 0;
  const int n = AbleStringLen('#');
  // Without a measure one hash stands for the whole value. With one, a room narrower than a hash
  // leaves the text empty.
  if (n < 0) return Add('#', err);
  FillChar('#', 0, n, err);
}

void _XLS_FMT_STR::ExamStringRange(bool number, int* err) {
  // Text that fits exactly stays, as only a used width above the room counts as overflow.
  if (number && overflow_check_ && widths_ && used_ > room_) FillHashes(err);
}

// ---- digits

// Digit text of `x` with `decimals` places into `digits_`; answers its length and the point's
// index (the length when there are no decimals).
int _XLS_FMT_STR::Digits(double x, int decimals, int* point) {
  // A stored double stands for its first 15 significant digits: the value is written with all
  // of them and that text is rounded half up to the places asked for, so that
  // 2.0499999999999998 (2.05 as stored) shows 2.1 with one decimal, not 2.0.
  constexpr int kSignificant = 15;
  decimals = std::clamp(decimals, 0, 308);
  char* d = digits_.Data();
  int n = _StdLib::doubletostr(d, 0, x, std::max(decimals, kSignificant), false);
  int dot = n;
  for (int i = 0; i < n; ++i)
    if (d[i] == '.') dot = i;
  // The kept length includes the point itself when decimals are asked for, and ends before it when
  // none are.
  const int keep = decimals ? dot + 1 + decimals : dot;
  if (keep < n) {
    // The first digit cut off decides. Without decimals position keep holds the point, so the
    // digit behind it is looked at.
    bool up = d[decimals ? keep : dot + 1] >= '5';
    n = keep;
    // Carries leftwards through nines and over the point, until a digit can be raised.
    for (int i = n - 1; up && i >= 0; --i) {
      if (d[i] == '.' || d[i] == '-') continue;
      if (d[i] != '9') {
        ++d[i];
        up = false;
        break;
      }
      d[i] = '0';
      if (i == 0 || d[i - 1] == '-') {
        // 9.96 to one place: a new leading digit.
        std::memmove(d + i + 1, d + i, static_cast<size_t>(n - i));
        // In that example the carry has left 0.0; moved one place right and led by the 1 it reads
        // 10.0, so the length becomes 4 and the point's index 2.
        d[i] = '1';
        ++n;
        ++dot;
        up = false;
        break;
      }
    }
  }
  *point = dot;
  return n;
}

void _XLS_FMT_STR::WriteNumberPart(const NumberPart& part, double x, int* err) {
  // A fill mark inside a template does not say which character to repeat, so the part's character
  // is kept for the template writers.
  current_fill_ = part.fill;
  switch (part.kind) {
    case NumberPart::kDecimal:
      return WriteDecimal(part, x, err);
    case NumberPart::kScientific:
      return WriteScientific(part, x, err);
    case NumberPart::kFraction:
      return WriteFraction(part, x, err);
  }
}

void _XLS_FMT_STR::WriteDecimal(const NumberPart& part, double x, int* err) {
  int point = 0;
  const int n = Digits(x, part.decimal_places, &point);
  // A value below 1 has no integer digit: "#" writes nothing for it, "0" a zero.
  const bool zero_int = point == 1 && digits_[0] == '0';
  WriteInteger(part.integer.Span(), std::span<const char>(digits_.Data(), zero_int ? 0 : point),
               part.thousands, err);
  if (!part.decimal.Empty() && !*err) {
    // A text without a point has point equal to n; the limit then gives an empty span instead of
    // one past the end.
    const int from = std::min(point + 1, n);
    WriteDecimals(part.decimal.Span(), std::span<const char>(digits_.Data() + from, n - from), err);
  }
}

// Right to left: each placeholder takes the next digit from the units up; the leftmost one also
// takes the digits left over. Entries are collected in reverse and flushed at the end.
void _XLS_FMT_STR::WriteInteger(std::span<const int32_t> tmpl, std::span<const char> digits, bool thousands,
                                int* err) {
  back_.Clear();
  const int nd = static_cast<int>(digits.size());
  int leftmost = -1;
  for (int i = 0; i < static_cast<int>(tmpl.size()); ++i)
    if (IsDigitEntry(tmpl[i])) {
      leftmost = i;
      break;
    }
  int k = 0;
  // The comma goes in before every third further digit from the units: 1234567 is collected as
  // 765,432,1 reversed in order, and reads 1,234,567 once flushed.
  auto digit = [&](int* e) {
    if (thousands && k > 0 && k % 3 == 0) back_.Add(',', e);
    back_.Add(static_cast<uint16_t>(digits[nd - 1 - k]), e);
    ++k;
  };
  if (leftmost < 0)  // no placeholder: the digits stand before the literals
    while (k < nd && !*err) digit(err);
  for (int i = static_cast<int>(tmpl.size()) - 1; i >= 0 && !*err; --i) {
    const int32_t e = tmpl[i];
    if (IsDigitEntry(e)) {
      if (k < nd)
        digit(err);
      else if (e == kDigitZero)
        back_.Add('0', err);
      else if (e == kDigitSpace)
        back_.Add(' ', err);
      // Digits beyond the template must not be lost: 12345 in #-## puts 5 and 4 after the dash and
      // 3, 2 and 1 at the first placeholder, giving 123-45.
      if (i == leftmost)
        while (k < nd && !*err) digit(err);
    } else if (e == kFillMark) {
      back_.Add(kBackFill, err);
    } else if (e & kSpaceOf) {
      // The character goes in before its mark, since the flush runs backwards and has to meet the
      // mark first.
      back_.Add(static_cast<uint16_t>(e & 0xFFFF), err);
      back_.Add(kBackSpace, err);
    } else {
      back_.Add(static_cast<uint16_t>(e), err);
    }
  }
  // Going through Add and AddSpaceChar only now keeps the widths and the positions of spaces and
  // fills in reading order.
  for (int i = back_.Size() - 1; i >= 0 && !*err; --i) {
    const uint16_t u = back_[i];
    if (u == kBackFill)
      fill_pos_ = Length(), fill_ch_ = current_fill_;
    else if (u == kBackSpace)
      AddSpaceChar(back_[--i], err);
    else
      Add(u, err);
  }
}

// Left to right: placeholders take the digits in order; trailing zeros count as missing, so "#"
// writes nothing and "?" a space for them.
void _XLS_FMT_STR::WriteDecimals(std::span<const int32_t> tmpl, std::span<const char> digits, int* err) {
  // 2.5 in 0.0# arrives as the digits 50; one is significant, so the 5 is written and the hash
  // writes nothing.
  int significant = static_cast<int>(digits.size());
  while (significant > 0 && digits[significant - 1] == '0') --significant;
  int k = 0;
  for (const int32_t e : tmpl) {
    if (*err) return;
    if (IsDigitEntry(e)) {
      if (k < significant)
        Add(digits[k], err);
      else if (e == kDigitZero)
        Add('0', err);
      else if (e == kDigitSpace)
        Add(' ', err);
      // Counts placeholders, not digits written, so a missing digit still uses up its place.
      ++k;
    } else if (e == kFillMark) {
      fill_pos_ = Length(), fill_ch_ = current_fill_;
    } else if (e & kSpaceOf) {
      AddSpaceChar(e & 0xFFFF, err);
    } else {
      Add(e, err);
    }
  }
}

// Left-aligned digits (the denominator of a fraction): leftover digits go at the last placeholder.
void _XLS_FMT_STR::WriteLeft(std::span<const int32_t> tmpl, std::span<const char> digits, int* err) {
  // Padding falls on the right here: 4 under two space placeholders gives the 4 and then a blank.
  // Fill marks are passed over.
  const int nd = static_cast<int>(digits.size());
  int last = -1;
  for (int i = 0; i < static_cast<int>(tmpl.size()); ++i)
    if (IsDigitEntry(tmpl[i])) last = i;
  int k = 0;
  for (int i = 0; i < static_cast<int>(tmpl.size()) && !*err; ++i) {
    const int32_t e = tmpl[i];
    if (IsDigitEntry(e)) {
      if (k < nd)
        Add(digits[k++], err);
      else if (e == kDigitZero)
        Add('0', err);
      else if (e == kDigitSpace)
        Add(' ', err);
      if (i == last)
        while (k < nd && !*err) Add(digits[k++], err);
    } else if (e & kSpaceOf && e != kFillMark) {
      AddSpaceChar(e & 0xFFFF, err);
    } else if (e != kFillMark) {
      Add(e, err);
    }
  }
}

void _XLS_FMT_STR::WriteScientific(const NumberPart& part, double x, int* err) {
  const int step = part.integer_places;
  const int lead = std::max(step, 1);
  int e = 0;
  if (x > 0) {
    const int e10 = static_cast<int>(std::floor(std::log10(x)));
    // With several integer places the exponent is a multiple of their number, rounded down: for
    // three places 12345 has e10 = 4 and gets 3 (12.345), while 0.00012 has e10 = -4 and gets -6
    // (120). Plain integer division would round -4 / 3 the wrong way. Without integer places the
    // value is brought below 1.
    e = step == 0   ? e10 + 1
        : step == 1 ? e10
                    : static_cast<int>(std::floor(e10 / static_cast<double>(step))) * step;
  }
  int point = 0, n = 0;
  // Rounding may add an integer digit, so the digits are made again with a higher exponent: 999960
  // in ##0.0E+0 first gives 1000.0 with exponent 3, then 1.0 with exponent 6.
  for (int round = 0; round < 3; ++round) {
    n = Digits(TimesTen(x, -e), part.decimal_places, &point);
    const int int_digits = point == 1 && digits_[0] == '0' ? 0 : point;
    if (int_digits <= lead || step == 0) break;
    e += lead;  // rounding reached the next power: 9.99 in 0.0E+0 is 1.0E+1
  }
  if (step == 0 && point == 1 && digits_[0] != '0') {  // no integer template: .12E+05
    // 0.999 in .00E+00 rounds up to 1.00, which has no place for its integer digit; one power
    // higher it becomes .10E+01.
    e += 1;
    n = Digits(TimesTen(x, -e), part.decimal_places, &point);
  }
  const bool zero_int = point == 1 && digits_[0] == '0';
  WriteInteger(part.integer.Span(), std::span<const char>(digits_.Data(), zero_int ? 0 : point), false, err);
  if (!part.decimal.Empty() && !*err) {
    const int from = std::min(point + 1, n);
    WriteDecimals(part.decimal.Span(), std::span<const char>(digits_.Data() + from, n - from), err);
  }
  if (*err) return;
  Add('E', err);
  auto tmpl = part.exponent.Span();
  // The first entry may be a sign rule rather than a digit: the positive mark shows both signs,
  // the negated one only a minus. It is taken off before the digits are laid out.
  if (!tmpl.empty() && (tmpl[0] == kExponentSign || tmpl[0] == -kExponentSign)) {
    if (e < 0)
      Add('-', err);
    else if (tmpl[0] == kExponentSign)
      Add('+', err);
    tmpl = tmpl.subspan(1);
  }
  char buf[24];
  // An exponent of zero passes no digits, so the template's own placeholders decide what shows.
  const int len = e == 0 ? 0 : IntText(std::abs(e), buf);
  WriteInteger(tmpl, std::span<const char>(buf, len), false, err);
}

void _XLS_FMT_STR::WriteFraction(const NumberPart& part, double x, int* err) {
  if (x >= 1e10) return FillHashes(err);
  // Without a place for whole numbers the fraction carries the full value: 2.5 becomes 5/2.
  double whole = part.whole ? std::floor(x) : 0;
  const double f = x - whole;
  int64_t num = 0, den = 1;
  if (part.fixed_denominator > 0) {
    den = part.fixed_denominator;
    // A given denominator is kept and not reduced: 0.3 in eighths rounds 2.4 to 2 and shows 2/8.
    num = std::llround(f * static_cast<double>(den));
  } else {
    // The best fraction whose denominator has no more digits than its placeholders.
    const int places = std::clamp(part.denominator_places, 1, 5);
    int64_t max_den = 1;
    for (int i = 0; i < places; ++i) max_den *= 10;
    double best = 2;
    // Tries denominators upwards and stops at an exact hit. The clamp on places above keeps this
    // below 100000 rounds.
    for (int64_t d = 1; d < max_den && best > 0; ++d) {
      const int64_t n = std::llround(f * static_cast<double>(d));
      const double error = std::fabs(f - static_cast<double>(n) / static_cast<double>(d));
      // Only a smaller error replaces the best one, so the lowest denominator wins: 0.5 is 1/2,
      // not 2/4.
      if (error < best) best = error, num = n, den = d;
    }
  }
  // 2.98 with one denominator digit finds 1/1 for its fraction, which is carried to make a plain
  // 3.
  if (part.whole && num == den && num > 0) whole += 1, num = 0;
  if (part.whole) {
    const int64_t w = static_cast<int64_t>(whole);
    char buf[24];
    // A whole part of zero passes its digit only when there is no fraction either; 0.5 in # ?/?
    // shows no 0 in front.
    const int n = w > 0 || num == 0 ? IntText(w, buf) : 0;
    WriteInteger(part.integer.Span(), std::span<const char>(buf, n), part.thousands, err);
  }
  if (*err) return;
  if (part.whole && num == 0) {  // a whole number: the fraction's room stays blank
    for (const int32_t e : part.decimal) {
      if (*err) return;
      if (e != kFillMark) Add(' ', err);
    }
    for (const int32_t e : part.exponent) {
      if (*err) return;
      if (e != kFillMark) Add(' ', err);
    }
    return;
  }
  char nbuf[24], dbuf[24];
  const int nn = IntText(num, nbuf);
  const int dn = IntText(den, dbuf);
  WriteInteger(part.decimal.Span(), std::span<const char>(nbuf, nn), false, err);
  if (*err) return;
  // With a fixed denominator no digits are passed, and what shows is what the template itself
  // holds.
  WriteLeft(part.exponent.Span(), std::span<const char>(dbuf, part.fixed_denominator > 0 ? 0 : dn), err);
}

// ---- General

void _XLS_FMT_STR::GeneralNum(double value, int* err) {
  if (!std::isfinite(value)) return SetErrorString(kErrorNum, err);
  if (value < 0) {
    // The sign takes room of its own.
    if (widths_) used_ += WidthOf('-');
    WriteGeneralSigned(-value, true, err);
    return;
  }
  WriteGeneralSigned(value, false, err);
}

void _XLS_FMT_STR::WriteGeneral(double x, int* err) { WriteGeneralSigned(x, false, err); }

void _XLS_FMT_STR::WriteGeneralSigned(double x, bool negative, int* err) {
  int room = AbleStringLen('0');
  if (room < 0) room = 100;
  // GeneralNum counted the minus ahead of time so that the room just measured is free of it. It is
  // taken back here because Add counts it again when the sign is written.
  if (negative && widths_) used_ -= WidthOf('-');
  if (x == 0) return Add('0', err);
  const int digits = IntegerDigits(x);
  const int zeros = x < 1 ? LeadingZeros(x) : 0;
  if (room > 4 &&
      ((x >= 1 && (digits > 11 || digits > room)) || (x < 1 && (zeros >= room - 1 || zeros > 9)))) {
    if (negative) Add('-', err);
    return WriteScientificGeneral(x, room, 5, err);
  }
  if (digits > room) return FillHashes(err);
  // Wide cells show ten digits in total: 1234.5678912 has 4 before the point and keeps 6 after it.
  // Narrower ones use what is left after the integer digits and the point, so room 8 gives
  // 123.456789 four decimals.
  const int decimals = std::clamp(room > 11 ? 10 - digits : room - digits - 1, 0, 9);
  if (negative) Add('-', err);
  const int n = _StdLib::doubletostr(digits_.Data(), 0, x, decimals, true);
  AddAscii(digits_.Data(), n, err);
}

// One integer digit, at most `max_decimals` decimals (trailing zeros dropped) and an exponent
// of at least two digits.
void _XLS_FMT_STR::WriteScientificGeneral(double x, int width, int max_decimals, int* err) {
  int e = x > 0 ? static_cast<int>(std::floor(std::log10(x))) : 0;
  // The fixed parts are the leading digit and five more units: the point, the E, the sign and two
  // exponent digits. A width of 8 leaves 2 decimals, as in 1.23E+11; a three-digit exponent costs
  // one more.
  int decimals = std::clamp(width - 1 - 5 - (std::abs(e) > 99 ? 1 : 0), 0, max_decimals);
  double m = TimesTen(x, -e);
  int n = _StdLib::doubletostr(digits_.Data(), 0, m, decimals, true);
  if (n >= 2 && digits_[0] == '1' && digits_[1] == '0' && (n == 2 || digits_[2] == '.')) {
    // rounding reached 10 (or 0.99.. measured as below 1)
    ++e;
    n = _StdLib::doubletostr(digits_.Data(), 0, TimesTen(x, -e), decimals, true);
  } else if (digits_[0] == '0') {
    // The logarithm can come out one too high near a power of ten, which shows as a leading 0.
    --e;
    n = _StdLib::doubletostr(digits_.Data(), 0, TimesTen(x, -e), decimals, true);
  }
  AddAscii(digits_.Data(), n, err);
  Add('E', err);
  Add(e < 0 ? '-' : '+', err);
  AddInt(std::abs(e), std::abs(e) > 99 ? 3 : 2, err);
}

void _XLS_FMT_STR::PercentageNum(double value, int* err) {
  if (!std::isfinite(value)) return SetErrorString(kErrorNum, err);
  if (value < 0) Add('-', err);
  // Rounds to whole percent: 0.256 shows as 26%.
  const int n = _StdLib::doubletostr(digits_.Data(), 0, std::fabs(value) * 100, 0, true);
  AddAscii(digits_.Data(), n, err);
  Add('%', err);
}

void _XLS_FMT_STR::ValueString(double value, int* err) {
  Begin();
  if (!std::isfinite(value)) return SetErrorString(kErrorNum, err);
  if (value == 0) return Add('0', err);
  if (value < 0) Add('-', err);
  const double x = std::fabs(value);
  const int digits = IntegerDigits(x);
  // A plain number would get too long here, so values of more than 20 integer digits or 19 leading
  // zeros switch to an exponent.
  if ((x >= 1 && digits > 20) || (x < 1 && LeadingZeros(x) > 19))
    return WriteScientificGeneral(x, 100, 14, err);
  // Aims at 15 digits in total: three before the point leave up to 12 after it.
  const int n = _StdLib::doubletostr(digits_.Data(), 0, x, digits <= 14 ? 15 - digits : 0, true);
  AddAscii(digits_.Data(), n, err);
}

// Parses the code anew on each call and drops the format afterwards. The finished text is not
// checked against the room.
void _XLS_FMT_STR::FormatString(double value, std::span<const uint16_t> code, int* err) {
  Begin();
  auto format = _XLS_NUM_FORMAT::New(app(), 0, code, err);
  if (*err) return;
  value_type_ = CellValue::kNumber;
  WriteValue(format.get(), value, false, err);
}

// ---- dates and times

void _XLS_FMT_STR::WriteDateTime(const _NUM_FORMAT_ITEM& section, double value, int* err) {
  SerialParts p;
  // A value that cannot be split into a date and time shows as hashes.
  if (!SplitSerial(value, date1904_, &p)) return FillHashes(err);
  for (const FormatItem& item : section.Items()) {
    if (*err) return;
    switch (item.type) {
      case FormatItem::kField:
        WriteField(section, item, p, err);
        break;
      default:
        WriteLayoutItem(section, item, err);
        break;
    }
  }
  FinishFill(err);
}

void _XLS_FMT_STR::WriteField(const _NUM_FORMAT_ITEM& section, const FormatItem& item, const SerialParts& p,
                              int* err) {
  const DateField field = item.field;
  const int elapsed_digits = std::max(item.length, 1);
  const bool japan = section.CountryCode() == kJapanese;
  const Era& era = EraOf(p);
  // The first year of an era is year 1: 25 December 1926 gives 1926 - 1925 = 1. The fallback era
  // counts from 1867, so 1900 is its year 33.
  const int era_year = p.year - (era.year ? era.year - 1 : 1867);
  const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
  const int hour = section.TwelveHour() ? hour12 : p.hour;
  // Elapsed fields run on past midnight: one day and 12 hours count as 36 hours. Elapsed minutes
  // and seconds build on this total.
  const int64_t hours = p.days * 24 + p.hour;
  switch (field) {
    case kYear2:
      return AddInt(p.year % 100, 2, err);
    case kYear4:
      return japan ? AddInt(era_year, 1, err) : AddInt(p.year, 4, err);
    case kMonth1:
      return AddInt(p.month, 1, err);
    case kMonth2:
      return AddInt(p.month, 2, err);
    case kMonthShort:
      return AddUnits(MonthName(p.month, 0), err);
    case kMonthFull:
      return AddUnits(MonthName(p.month, 1), err);
    case kMonthInitial:
      return AddUnits(MonthName(p.month, 2), err);
    case kDay1:
      return AddInt(p.day, 1, err);
    case kDay2:
      return AddInt(p.day, 2, err);
    case kWeekShort:
      return AddUnits(WeekdayName(p.weekday, 0), err);
    case kWeekFull:
      return AddUnits(WeekdayName(p.weekday, 1), err);
    case kHour1:
      return AddInt(hour, 1, err);
    case kHour2:
      return AddInt(hour, 2, err);
    case kElapsedHours:
      return AddInt(hours, elapsed_digits, err);
    case kMinute1:
      return AddInt(p.minute, 1, err);
    case kMinute2:
      return AddInt(p.minute, 2, err);
    case kElapsedMinutes:
      return AddInt(hours * 60 + p.minute, elapsed_digits, err);
    case kSecond1:
      return AddInt(p.second, 1, err);
    case kSecond2:
      return AddInt(p.second, 2, err);
    case kElapsedSeconds:
      return AddInt((hours * 60 + p.minute) * 60 + p.second, elapsed_digits, err);
    case kTenths:
      // Parts of a second are cut off, not rounded: 987 milliseconds show as 9 tenths or 98
      // hundredths, so the second never has to change.
      return AddInt(p.millisecond / 100, 1, err);
    case kHundredths:
      return AddInt(p.millisecond / 10, 2, err);
    case kMilliseconds:
      return AddInt(p.millisecond, 3, err);
    case kAmPm: {
      // The section's own morning and afternoon texts come first; the general names stand in where
      // it has none.
      const auto text = section.AmPm(p.hour >= 12);
      return AddUnits(text.empty() ? AmPmName(p.hour >= 12, false) : text, err);
    }
    case kEraLetter:
      // Era names and letters write nothing outside Japanese sections, while the era year falls
      // back to the four-digit year.
      if (japan) Add(era.letter, err);
      return;
    case kEraFirst:
      if (japan) Add(era.name[0], err);
      return;
    case kEraName:
      if (japan) Add(era.name[0], err), Add(era.name[1], err);
      return;
    case kEraYear:
      return japan ? AddInt(era_year, 1, err) : AddInt(p.year, 4, err);
    case kBuddhist2:
      // The Buddhist year is 543 ahead: 2024 is 2567 and shows 67 here. Japanese sections keep the
      // ordinary year.
      return AddInt((japan ? p.year : p.year + 543) % 100, 2, err);
    case kBuddhist4:
      return AddInt(japan ? p.year : p.year + 543, 4, err);
  }
}

}  // namespace zq
