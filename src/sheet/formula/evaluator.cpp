/*
 * Evaluates a cell's formula when it is a single function call on plain operands.
 * FormulaCell::CalcFuncValue runs Compute, which matches the tokens against kFunctions through
 * CallCount, builds a Call and hands it to Calculate. Calculate pulls arguments through Call's
 * readers, which may evaluate other cells through FormulaCells and so re-enter CalcFuncValue one
 * level deeper. The outcome travels back as a Result and as three signals: the shared error code,
 * `uncovered` and `waiting`. Compute alone decides from these whether to store the result, keep
 * the cell as it was or leave it open for another attempt.
 */
#include "sheet/formula/evaluator.h"

#include <cmath>

#include "base/limits.h"
#include "sheet/format/serial_date.h"
#include "sheet/formula/text_functions.h"

namespace zq {
namespace {

// The functions the evaluator computes, by BIFF function number.
enum Function : int {
  // The values are compared with FuncType() of the formula's tokens, so they must not be
  // renumbered. A new function needs a row in kFunctions as well as a case in Calculate; with the
  // row alone the call is accepted but the stored value stays.
  F_DOLLAR = 13,
  F_FIXED = 14,
  F_ATAN = 18,
  F_ABS = 24,
  F_REPT = 30,
  F_MID = 31,
  F_TEXT = 48,
  F_DATE = 65,
  F_TIME = 66,
  F_DAY = 67,
  F_MONTH = 68,
  F_YEAR = 69,
  F_WEEKDAY = 70,
  F_HOUR = 71,
  F_MINUTE = 72,
  F_SECOND = 73,
  F_NOW = 74,
  F_ATAN2 = 97,
  F_ASIN = 98,
  F_ACOS = 99,
  F_CHAR = 111,
  F_LOWER = 112,
  F_UPPER = 113,
  F_PROPER = 114,
  F_LEFT = 115,
  F_RIGHT = 116,
  F_TRIM = 118,
  F_REPLACE = 119,
  F_SUBSTITUTE = 120,
  F_CODE = 121,
  F_T = 130,
  F_CLEAN = 162,
  F_USDOLLAR = 204,
  F_REPLACEB = 207,
  F_LEFTB = 208,
  F_RIGHTB = 209,
  F_MIDB = 210,
  F_ASC = 214,
  F_DBCS = 215,
  F_DAYS360 = 220,
  F_TODAY = 221,
  F_COMBIN = 276,
  F_CEILING = 288,
  F_CONCATENATE = 336,
  F_ROMAN = 354,
};

// What a call must look like before its arguments are read. `min` and `max` bound the count from
// either source, so Calculate can index its required arguments without checking, and tests `n`
// only for optional ones.
struct FunctionShape {
  int number;
  int count;  // fixed argument count, or -1: the function token's count byte
  int min, max;
  bool needs_reference;  // numeric and date functions: a call on constants keeps the file's result
};

// The order of rows carries no meaning, since ShapeOf searches by number. Rows with a count of -1
// are the functions with optional or repeated arguments: LEFT takes 1 to 2, CONCATENATE 1 to 30.
constexpr FunctionShape kFunctions[] = {
    {F_DOLLAR, -1, 1, 2, false},  {F_FIXED, -1, 1, 3, false},        {F_ATAN, 1, 1, 1, true},
    {F_ABS, 1, 1, 1, true},       {F_REPT, 2, 2, 2, false},          {F_MID, 3, 3, 3, false},
    {F_TEXT, 2, 2, 2, false},     {F_DATE, 3, 3, 3, true},           {F_TIME, 3, 3, 3, true},
    {F_DAY, 1, 1, 1, true},       {F_MONTH, 1, 1, 1, true},          {F_YEAR, 1, 1, 1, true},
    {F_WEEKDAY, -1, 1, 2, true},  {F_HOUR, 1, 1, 1, true},           {F_MINUTE, 1, 1, 1, true},
    {F_SECOND, 1, 1, 1, true},    {F_NOW, 0, 0, 0, false},           {F_ATAN2, 2, 2, 2, true},
    {F_ASIN, 1, 1, 1, true},      {F_ACOS, 1, 1, 1, true},           {F_CHAR, 1, 1, 1, false},
    {F_LOWER, 1, 1, 1, false},    {F_UPPER, 1, 1, 1, false},         {F_PROPER, 1, 1, 1, false},
    {F_LEFT, -1, 1, 2, false},    {F_RIGHT, -1, 1, 2, false},        {F_TRIM, 1, 1, 1, false},
    {F_REPLACE, 4, 4, 4, false},  {F_SUBSTITUTE, -1, 3, 4, false},   {F_CODE, 1, 1, 1, false},
    {F_T, 1, 1, 1, false},        {F_CLEAN, 1, 1, 1, false},         {F_USDOLLAR, -1, 1, 2, false},
    {F_REPLACEB, 4, 4, 4, false}, {F_LEFTB, -1, 1, 2, false},        {F_RIGHTB, -1, 1, 2, false},
    {F_MIDB, 3, 3, 3, false},     {F_ASC, 1, 1, 1, false},           {F_DBCS, 1, 1, 1, false},
    {F_DAYS360, -1, 2, 3, true},  {F_TODAY, 0, 0, 0, false},         {F_COMBIN, 2, 2, 2, true},
    {F_CEILING, 2, 2, 2, true},   {F_CONCATENATE, -1, 1, 30, false}, {F_ROMAN, -1, 1, 2, false},
};

// Null means the function is not computed here, which CallCount turns into -1.
const FunctionShape* ShapeOf(int number) {
  for (const FunctionShape& shape : kFunctions) {
    if (shape.number == number) return &shape;
  }
  return nullptr;
}

// Each accepted type is one complete argument in one token. That lets argument i be token i; a
// nested call or an operator as an argument is refused here and with it the whole formula.
bool IsOperand(const FormulaToken& t) {
  switch (t.Type()) {
    case PTG_STR:
    case PTG_BOOL:
    case PTG_INT:
    case PTG_NUM:
    case PTG_REF:
    case PTG_AREA:
    case PTG_REF3D:
    case PTG_AREA3D:
      return true;
    default:
      return false;  // names, errors, deleted references, missing arguments, attributes ...
  }
}

// The argument count the function is called with, or -1 when the formula is not such a call.
int CallCount(const _XLS_EXPRESSIONS* formula, const FunctionShape** shape_out) {
  const int count = formula->Count();
  // Must come first: the last token is fetched next, and an empty formula has none.
  if (count == 0 || formula->CutShort()) return -1;
  // Operands come before their function, so the call itself is the last token.
  const FormulaToken& func = *formula->At(count - 1);
  const FunctionShape* shape = ShapeOf(func.FuncType());
  if (!shape) return -1;
  const int n = shape->count >= 0 ? shape->count : func.FuncParams();
  // The tokens must be exactly the arguments plus the function. LEFT(A1,2) has 3 tokens and n = 2,
  // so 2 + 1 = 3 passes; anything longer holds a part that is not a plain argument.
  if (n < shape->min || n > shape->max || n + 1 != count) return -1;
  for (int i = 0; i < n; ++i) {
    if (!IsOperand(*formula->At(i))) return -1;
  }
  // ABS(-5) is refused here although its shape fits, while ABS(A1) goes on.
  if (shape->needs_reference && !formula->HasReference(n, 0)) return -1;
  *shape_out = shape;
  return n;
}

// Round half away from zero to a multiple of 10^places (places > 0).
double NumRound(double x, int places) {
  const double scale = std::pow(10.0, places);
  // 10^400 overflows to infinity, and any finite number rounds to 0 at that scale. Without this
  // test the product below would be 0 times infinity, which is not a number.
  if (!std::isfinite(scale)) return 0;
  // Works on |x| so that halves move away from zero on both sides: -1250 to 2 places gives
  // floor(12.5 + 0.5) = 13, then 1300, and the sign returns as -1300.
  const double w = std::floor(std::fabs(x) / scale + 0.5) * scale;
  return x < 0 ? -w : w;
}

// One evaluation: the argument readers and the outcome flags.
class Call {
 public:
  // All pointers are borrowed and must outlive the call. `err` is the caller's own error slot,
  // shared with evaluations of the referenced cells, so a failure deep down shows up here without
  // being copied.
  Call(FormulaCell* cell, FormulaCells* cells, int row, int col, int depth, int* err)
      : cell_(cell), cells_(cells), row_(row), col_(col), depth_(depth), err_(err) {}

  // A case the evaluator does not cover: the stored value stays.
  bool uncovered = false;
  // A referenced value that may still change: evaluate again later.
  bool waiting = false;

  // `waiting` is left out on purpose: a value that is not final yet does not end the reading, but
  // Compute discards the result afterwards. Readers test this before touching a cell because a
  // nested Compute resets the shared error code to ERR_OK and would wipe out an earlier failure.
  bool Stopped() const { return *err_ || uncovered; }

  const FormulaToken& Arg(int i) const { return *cell_->formula->At(i); }

  // Reads the cell a reference token stands for; false (nothing read) when stopped.
  bool ReadCell(const FormulaToken& t, bool top_left, FormulaValue* v) {
    // Only the 3-D tokens name a sheet; -1 stands for the sheet being worked on.
    const int sheet = t.Type() == PTG_REF3D || t.Type() == PTG_AREA3D ? t.Sheet() : -1;
    int r = t.Row(), c = t.Col();
    // With `top_left` an area is read at the token's Row() and Col(). Otherwise a one-row area
    // yields the cell in the formula's column and a one-column area the cell in its row: a formula
    // in row 7 that reads rows 3 to 9 of one column gets row 7.
    if (t.IsArea() && !top_left) {
      // Implicit intersection with the formula cell's own row or column.
      if (t.FirstRow() == t.LastRow() && col_ >= t.FirstCol() && col_ <= t.LastCol()) {
        r = t.FirstRow();
        c = col_;
      } else if (t.FirstRow() != t.LastRow() && t.FirstCol() == t.LastCol() && row_ >= t.FirstRow() &&
                 row_ <= t.LastRow()) {
        r = row_;
        c = t.FirstCol();
      } else {
        *err_ = ERR_FORMULA_VALUE;
        // Also reached by an area of several rows and several columns. Compute turns this error
        // code into #VALUE! for the cell.
        return false;
      }
    }
    // The depth grows by one for each reference followed, which is what Compute's bound counts.
    cells_->QueryCell(sheet, r, c, depth_ + 1, v, err_);
    if (!v->final) waiting = true;
    return !*err_;
  }

  // Tells a boolean from a number where Value would give 1 for both TRUE and 1. kEmpty also stands
  // for a failed read, so callers still have to check Stopped().
  int ValueType(int i) {
    const FormulaToken& t = Arg(i);
    switch (t.Type()) {
      case PTG_STR:
        return FormulaValue::kText;
      case PTG_BOOL:
        return FormulaValue::kBool;
      case PTG_INT:
      case PTG_NUM:
        return FormulaValue::kNumber;
      default: {
        FormulaValue v;
        return !Stopped() && ReadCell(t, false, &v) ? v.type : FormulaValue::kEmpty;
      }
    }
  }

  // Numeric arguments: a text or an error is not a number, so the call is not covered.
  double Value(int i) {
    if (Stopped()) return 0;
    const FormulaToken& t = Arg(i);
    if (t.Type() == PTG_NUM || t.Type() == PTG_INT || t.Type() == PTG_BOOL) {
      return std::isfinite(t.Number()) ? t.Number() : Uncovered();
    }
    if (t.Type() == PTG_STR) return Uncovered();
    FormulaValue v;
    if (!ReadCell(t, false, &v)) return 0;
    // Booleans pass as 0 or 1, and an empty cell passes with its number, 0 by default.
    if (v.type == FormulaValue::kText || v.type == FormulaValue::kError) return Uncovered();
    if (!std::isfinite(v.number)) return Uncovered();
    return v.number;
  }

  // Cuts toward zero, so 2.9 becomes 2 and -2.9 becomes -2. The limits come first because
  // converting an out-of-range double to int is undefined; NaN cannot arrive, as Value filters it.
  int IntValue(int i) {
    const double v = Value(i);
    if (v < -2147483648.0) return INT32_MIN;
    if (v > 2147483647.0) return INT32_MAX;
    return static_cast<int>(v);
  }

  bool Bool(int i) { return Value(i) != 0; }

  // Date arguments: a text constant is read as a date text; areas are not read.
  double DateTime(int i) {
    if (Stopped()) return 0;
    const FormulaToken& t = Arg(i);
    // Must precede the call of Value, which would pick one cell of the area by row or column.
    if (t.IsArea()) return Uncovered();
    if (t.Type() == PTG_STR) {
      // Date texts are short; a longer text is no date.
      uint16_t units[32];
      const int n = t.Text() ? t.Text()->Length() : 0;
      // Guards the fixed buffer, so it has to stay ahead of the copy and match the array size.
      if (n > 32) return Uncovered();
      for (int k = 0; k < n; ++k) units[k] = static_cast<uint16_t>(t.Text()->GetAt(k));
      const std::optional<double> serial =
          DateTextSerial({units, static_cast<size_t>(n)}, cells_->Date1904());
      // A text that is no date keeps the stored result instead of producing an error value.
      return serial ? *serial : Uncovered();
    }
    return Value(i);
  }

  // Text arguments: numbers become their general text when `format` is set.
  Ref<_STRING> String(int i, bool format, bool top_left = false) {
    // Null has two meanings: the read stopped, or there is no text (an empty cell, or a number
    // when `format` is off). Callers tell them apart with Stopped().
    if (Stopped()) return nullptr;
    const FormulaToken& t = Arg(i);
    FormulaValue v;
    switch (t.Type()) {
      case PTG_STR:
        return Ref<_STRING>(t.Text());
      case PTG_INT:
      case PTG_NUM:
        v.type = FormulaValue::kNumber;
        v.number = t.Number();
        break;
      case PTG_BOOL:
        Uncovered();
        return nullptr;
      default:
        if (!ReadCell(t, top_left, &v)) return nullptr;
    }
    switch (v.type) {
      case FormulaValue::kText:
        return std::move(v.text);
      case FormulaValue::kNumber:
        // The null for an unformatted number does not set `uncovered`; TEXT relies on that to go
        // on and read the same argument as a number.
        return format ? cells_->ValueString(v.number, err_) : nullptr;
      case FormulaValue::kEmpty:
        return nullptr;
      default:
        Uncovered();
        return nullptr;  // booleans and errors
    }
  }

  FormulaCells* Cells() const { return cells_; }
  void* App() const { return cell_->formula->app(); }
  int* Err() const { return err_; }

 private:
  // Returns 0 so that a reader can flag the case and return in one expression; the 0 is dropped
  // once Stopped() is checked.
  double Uncovered() {
    uncovered = true;
    return 0;
  }

  FormulaCell* cell_;
  FormulaCells* cells_;
  int row_, col_, depth_;
  int* err_;
};

// The outcome of one function: a number, a text, an error code, or nothing (keep the stored value).
struct Result {
  // The default is kKeep, so an empty Result leaves the cell's stored value and error alone.
  enum Kind { kKeep, kNumber, kText, kError } kind = kKeep;
  double number = 0;
  Ref<_STRING> text;
  int error = CELL_ERROR_NONE;
  static Result Number(double x) {
    // Infinity and NaN become kKeep, not an error. A function that owes #NUM! for such input has
    // to test for it before calling this.
    return std::isfinite(x) ? Result{kNumber, x, {}, CELL_ERROR_NONE} : Result{};
  }
  static Result Optional(std::optional<double> x) { return x ? Number(*x) : Error(CELL_ERROR_NUM); }
  static Result Text(Ref<_STRING> s) { return Result{kText, 0, std::move(s), CELL_ERROR_NONE}; }
  static Result Error(int code) { return Result{kError, 0, {}, code}; }
};

// "-", a currency sign or parentheses around |x| with `decimals` decimals and thousands commas.
Result MoneyText(Call& call, double x, int decimals, const char* before_negative, const char* currency,
                 const char* after_negative, bool commas) {
  // The upper bound is tested before any text is built.
  if (decimals > 127) return Result::Error(CELL_ERROR_VALUE);
  if (decimals < 0) {
    // Negative decimals round to the left of the point: 1250 with -2 gives 1300 and is written
    // without decimals. The cap at 400 also avoids negating INT32_MIN, which IntValue returns for
    // very small input and which has no positive int counterpart.
    x = NumRound(x, decimals < -400 ? 400 : -decimals);  // beyond 10^308 everything rounds to 0
    decimals = 0;
  }
  int* err = call.Err();
  Ref<_STRING> text = _STRING::New(call.App(), 2, err);
  if (!text) return Result{};
  // Decided after the rounding above: -4 rounded to tens becomes -0, which is not below 0, so no
  // minus sign or parentheses appear.
  const bool negative = x < 0;
  if (negative) (*text)->AddAsciiStr(before_negative, err);
  (*text)->AddAsciiStr(currency, err);
  if (commas)
    (*text)->AddNum_UseComma(std::fabs(x), decimals, err);
  else
    (*text)->AddNum(std::fabs(x), decimals, err);
  if (negative) (*text)->AddAsciiStr(after_negative, err);
  return *err ? Result{} : Result::Text(std::move(text));
}

// `n` is the count CallCount has checked. The first switch holds the functions that read their
// arguments in their own way, including those without any; everything left falls through to the
// second switch, which starts from a text in argument 0. NOW and TODAY must be answered in the
// first, since their token 0 is the function itself.
Result Calculate(Call& call, int number, int n) {
  void* app = call.App();
  int* err = call.Err();
  // For results that may be computed from placeholder zeros: the readers return 0 or null once
  // stopped, and this replaces whatever came out by kKeep. Cases that could return an error code
  // or build a text from such zeros check Stopped() themselves.
  auto done = [&](Result r) { return call.Stopped() ? Result{} : std::move(r); };
  auto date_parts = [&](double serial, SerialParts* parts) {
    return SplitSerial(serial, call.Cells()->Date1904(), parts);
  };
  switch (number) {
    case F_ABS: {
      const double x = call.Value(0);
      return done(Result::Number(std::fabs(x)));
    }
    case F_ATAN: {
      const double x = call.Value(0);
      return done(Result::Number(std::atan(x)));
    }
    case F_ATAN2: {
      const double x = call.Value(0), y = call.Value(1);
      if (call.Stopped()) return {};
      if (x == 0 && y == 0) return Result::Error(CELL_ERROR_DIV0);
      // The formula passes x before y, the library function takes y first: ATAN2(0, 1) becomes
      // atan2(1, 0), a quarter turn.
      return Result::Number(std::atan2(y, x));
    }
    case F_ASIN:
    case F_ACOS: {
      const double x = call.Value(0);
      if (call.Stopped()) return {};
      // Without this test asin and acos would give NaN, and the stored value would stay instead of
      // #NUM!.
      if (x < -1 || x > 1) return Result::Error(CELL_ERROR_NUM);
      return Result::Number(number == F_ASIN ? std::asin(x) : std::acos(x));
    }
    case F_COMBIN: {
      const double nv = call.Value(0), kv = call.Value(1);
      if (call.Stopped()) return {};
      if (nv < 0 || kv < 0 || nv < kv) return Result::Error(CELL_ERROR_NUM);
      const double whole = std::trunc(nv);
      double k = std::trunc(kv);
      // Choosing k or whole - k items gives the same count, so the smaller one is used: 10 over 8
      // is computed as 10 over 2.
      if (k > whole - k) k = whole - k;
      // The product form stays finite far beyond the factorials' 170.
      double r = 1;
      // After step i, r is the count for i items out of whole - k + i. For 5 over 2 it goes 4,
      // then 4 * 5 / 2 = 10. As k is at most half of `whole`, each step at least doubles r, so
      // huge arguments overflow and end the loop after roughly a thousand rounds.
      for (double i = 1; i <= k && std::isfinite(r); i += 1) r = r * (whole - k + i) / i;
      if (!std::isfinite(r)) return Result::Error(CELL_ERROR_NUM);
      return Result::Number(std::round(r));
    }
    case F_CEILING: {
      const double x = call.Value(0), step = call.Value(1);
      if (call.Stopped()) return {};
      // Signs that differ come first: a negative number over a step of 0 is #NUM!.
      if ((x >= 0 && step < 0) || (x < 0 && step >= 0)) return Result::Error(CELL_ERROR_NUM);
      if (step == 0) return Result::Error(CELL_ERROR_DIV0);
      double q = x / step;
      const double nearest = std::round(q);
      // Absorbs division noise: a quotient of 7.000000000000001 counts as 7, where ceil would give
      // 8 and add a whole step. The tolerance is relative for quotients above 1.
      if (std::fabs(q - nearest) < 1e-12 * (std::fabs(q) > 1 ? std::fabs(q) : 1)) q = nearest;
      // x and step share a sign here, so q is not negative: -7 over -2 gives 3.5, then 4, and the
      // result is -8.
      return Result::Number(std::ceil(q) * step);  // away from zero for both signs
    }
    case F_DATE: {
      const int y = call.IntValue(0), m = call.IntValue(1), d = call.IntValue(2);
      return done(Result::Optional(DateFunction(y, m, d, call.Cells()->Date1904())));
    }
    case F_TIME: {
      const int h = call.IntValue(0), m = call.IntValue(1), s = call.IntValue(2);
      return done(Result::Optional(TimeFunction(h, m, s)));
    }
    case F_DAY:
    case F_MONTH:
    case F_YEAR:
    case F_HOUR:
    case F_MINUTE:
    case F_SECOND: {
      // DateTime rather than Value, so that a date written as a text constant works too.
      const double serial = call.DateTime(0);
      if (call.Stopped()) return {};
      SerialParts p;
      if (!date_parts(serial, &p)) return Result::Error(CELL_ERROR_NUM);
      const int v = number == F_DAY      ? p.day
                    : number == F_MONTH  ? p.month
                    : number == F_YEAR   ? p.year
                    : number == F_HOUR   ? p.hour
                    : number == F_MINUTE ? p.minute
                                         : p.second;
      return Result::Number(v);
    }
    case F_WEEKDAY: {
      const double serial = call.DateTime(0);
      const int type = n >= 2 ? call.IntValue(1) : 1;
      if (call.Stopped()) return {};
      const std::optional<int> day = WeekdayOf(serial, type, call.Cells()->Date1904());
      return day ? Result::Number(*day) : Result::Error(CELL_ERROR_NUM);
    }
    case F_DAYS360: {
      const double start = call.DateTime(0), end = call.DateTime(1);
      // The test of `n` comes first; with two arguments, Arg(2) would be the function token.
      const bool european = n >= 3 && call.Bool(2);
      return done(Result::Optional(Days360(start, end, european, call.Cells()->Date1904())));
    }
    case F_NOW:
      // A fixed moment supplied by the workbook, so evaluating at different times gives the same
      // answer.
      return Result::Number(call.Cells()->OpeningTime());
    case F_TODAY:
      return Result::Number(std::floor(call.Cells()->OpeningTime()));
    case F_DOLLAR:
    case F_USDOLLAR:
    case F_FIXED: {
      const double x = call.Value(0);
      const int d = n >= 2 ? call.IntValue(1) : (number == F_FIXED ? 2 : 0);
      const bool no_commas = number == F_FIXED && n >= 3 && call.Bool(2);
      if (call.Stopped()) return {};
      if (number == F_DOLLAR) return MoneyText(call, x, d, "-", "\\", "", true);
      // -1234 without decimals becomes ($1,234) here, while DOLLAR and FIXED put a minus sign in
      // front.
      if (number == F_USDOLLAR) return MoneyText(call, x, d, "(", "$", ")", true);
      return MoneyText(call, x, d, "-", "", "", !no_commas);
    }
    case F_TEXT: {
      // A text argument is the result as it stands and the format is not read at all. For a number
      // this gives null without stopping, and the number is fetched below by Value.
      Ref<_STRING> first = call.String(0, false);
      if (call.Stopped()) return {};
      if (first) return Result::Text(std::move(first));
      Ref<_STRING> code = call.String(1, true);
      const double x = call.Value(0);
      if (call.Stopped()) return {};
      // An empty format gives a null text, which Compute stores as an empty string.
      if (!code) return Result::Text(nullptr);
      Ref<_STRING> text = call.Cells()->FormatString(x, code.get(), err);
      return *err ? Result{} : Result::Text(std::move(text));
    }
    case F_T: {
      Ref<_STRING> text;
      const FormulaToken& t = call.Arg(0);
      if (t.Type() == PTG_STR) {
        text = Ref<_STRING>(t.Text());
      } else if (t.IsReference()) {
        FormulaValue v;
        // Reads an area at its top-left cell, unlike the other functions, which intersect it with
        // the formula's row or column.
        if (call.ReadCell(t, true, &v) && v.type == FormulaValue::kText) text = std::move(v.text);
      }
      return done(Result::Text(std::move(text)));
    }
    case F_CHAR: {
      const double code = call.Value(0);
      if (call.Stopped()) return {};
      // The range test has to run before the conversion to int, and CharString_Valid sees only
      // codes from 1 to 65535.
      if (code < 1 || code > 65535 || !_Calc_Func::CharString_Valid(static_cast<int>(code))) {
        return Result::Error(CELL_ERROR_VALUE);
      }
      return Result::Text(_Calc_Func::CharString(app, static_cast<int>(code), err));
    }
    case F_CODE: {
      Ref<_STRING> text = call.String(0, true);
      return done(Result::Number(_Calc_Func::Code(text.get())));
    }
    case F_ROMAN: {
      const double x = std::trunc(call.Value(0));  // 3999.5 is still MMMCMXCIX
      int form = 0;
      // A boolean form is translated: TRUE is form 0 and FALSE is form 4. Read as a number, they
      // would wrongly select forms 1 and 0.
      if (n >= 2) form = call.ValueType(1) == FormulaValue::kBool ? (call.Bool(1) ? 0 : 4) : call.IntValue(1);
      if (call.Stopped()) return {};
      if (x < 0 || x > 3999 || form < 0 || form > 4) return Result::Error(CELL_ERROR_VALUE);
      return Result::Text(_Calc_Func::RomanString(app, static_cast<int>(x), form, err));
    }
    case F_CONCATENATE: {
      Ref<_STRING> joined = _STRING::New(app, 2, err);
      // Ends at the first argument that cannot be read, and `done` then drops the partial text.
      // Empty cells come back as null and add nothing.
      for (int i = 0; i < n && !call.Stopped(); ++i) {
        Ref<_STRING> part = call.String(i, true);
        if (part && joined) joined->AddString(part.get(), err);
      }
      return done(Result::Text(std::move(joined)));
    }
    default:
      break;
  }

  // The functions of one text and counts.
  Ref<_STRING> text = call.String(0, true);
  switch (number) {
    case F_LOWER:
      return done(Result::Text(_Calc_Func::LowerString(app, text.get(), err)));
    case F_UPPER:
      return done(Result::Text(_Calc_Func::UpperString(app, text.get(), err)));
    case F_PROPER:
      return done(Result::Text(_Calc_Func::ProperString(app, text.get(), err)));
    case F_TRIM:
      return done(Result::Text(_Calc_Func::TrimString(app, text.get(), err)));
    case F_CLEAN:
      return done(Result::Text(_Calc_Func::CleanString(app, text.get(), err)));
    case F_ASC:
      return done(Result::Text(_Calc_Func::AscString(app, text.get(), err)));
    case F_DBCS:
      return done(Result::Text(_Calc_Func::DbcsString(app, text.get(), err)));
    case F_LEFT:
    case F_RIGHT:
    case F_LEFTB:
    case F_RIGHTB: {
      const int k = n >= 2 ? call.IntValue(1) : 1;
      if (call.Stopped()) return {};
      if (k < 0) return Result::Error(CELL_ERROR_VALUE);
      switch (number) {
        case F_LEFT:
          return Result::Text(_Calc_Func::LeftString(app, text.get(), k, err));
        case F_RIGHT:
          return Result::Text(_Calc_Func::RightString(app, text.get(), k, err));
        case F_LEFTB:
          return Result::Text(_Calc_Func::LeftbString(app, text.get(), k, err));
        default:
          return Result::Text(_Calc_Func::RightbString(app, text.get(), k, err));
      }
    }
    case F_MID:
    case F_MIDB: {
      const int start = call.IntValue(1), k = call.IntValue(2);
      if (call.Stopped()) return {};
      if (k < 0 || start < 1) return Result::Error(CELL_ERROR_VALUE);
      return Result::Text(number == F_MID ? _Calc_Func::MidString(app, text.get(), start, k, err)
                                          : _Calc_Func::MidbString(app, text.get(), start, k, err));
    }
    case F_REPT: {
      const int k = call.IntValue(1);
      if (call.Stopped()) return {};
      const int64_t length = text ? text->Length() : 0;
      // The product is taken in 64 bits because k can be as large as 2147483647. A result may hold
      // at most 32767 units: 2 units repeated 16383 times pass, 16384 times do not.
      if (k < 0 || length * k >= 32768) return Result::Error(CELL_ERROR_VALUE);
      return Result::Text(_Calc_Func::ReptString(app, text.get(), k, err));
    }
    case F_REPLACE:
    case F_REPLACEB: {
      const int start = call.IntValue(1), k = call.IntValue(2);
      Ref<_STRING> replacement = call.String(3, true);
      if (call.Stopped()) return {};
      return Result::Text(
          number == F_REPLACE
              ? _Calc_Func::ReplaceString(app, text.get(), start, k, replacement.get(), err)
              : _Calc_Func::ReplacebString(app, text.get(), start, k, replacement.get(), err));
    }
    case F_SUBSTITUTE: {
      Ref<_STRING> old_part = call.String(1, true);
      Ref<_STRING> new_part = call.String(2, true);
      // -1 means that no instance was given. The range test below looks at n first, so that this
      // marker is not rejected as a bad argument.
      const int instance = n >= 4 ? call.IntValue(3) : -1;
      if (call.Stopped()) return {};
      if (n >= 4 && instance < 1) return Result::Error(CELL_ERROR_VALUE);
      return Result::Text(
          _Calc_Func::SubstituteString(app, text.get(), old_part.get(), new_part.get(), instance, err));
    }
    default:
      return {};
  }
}

}  // namespace

const char* CellErrorText(int code) {
  switch (code) {
    case CELL_ERROR_NULL:
      return "#NULL!";
    case CELL_ERROR_DIV0:
      return "#DIV/0!";
    case CELL_ERROR_VALUE:
      return "#VALUE!";
    case CELL_ERROR_REF:
      return "#REF!";
    case CELL_ERROR_NAME:
      return "#NAME?";
    case CELL_ERROR_NUM:
      return "#NUM!";
    case CELL_ERROR_NA:
      return "#N/A";
    default:
      return nullptr;
  }
}

// Uses the same CallCount as Compute, so a formula accepted here is also accepted there.
bool FormulaCell::CanEvaluate(const _XLS_EXPRESSIONS* formula) {
  const FunctionShape* shape = nullptr;
  return formula && !formula->HasCalculater() && CallCount(formula, &shape) >= 0;
}

// The error is tested first because Compute leaves the old number or text in place when it sets
// one. Booleans and empty values do not come from here: a formula cell reads as an error, a text
// or a number.
void FormulaCell::Read(FormulaValue* out) const {
  out->final = IsValueOK();
  if (IsError()) {
    out->type = FormulaValue::kError;
    out->number = error;
  } else if (value_type == FormulaValue::kText) {
    out->type = FormulaValue::kText;
    out->text = text;
  } else {
    out->type = FormulaValue::kNumber;
    out->number = value;
  }
}

// Settles the cell only when the outcome is final. In a circular reference the inner call finds
// `busy` set and must not settle a cell whose outer evaluation is still running.
void FormulaCell::CalcFuncValue(FormulaCells* cells, int row, int col, int depth, int* err) {
  Compute(cells, row, col, depth, err);
  if ((evaluated || !formula) && !busy) Settle();
}

void FormulaCell::Compute(FormulaCells* cells, int row, int col, int depth, int* err) {
  *err = ERR_OK;
  if (busy) {
    // This cell is being evaluated further up: a circular reference.
    evaluated = 0;
    *err = ERR_FORMULA_VALUE;
    return;
  }
  // Returns with ERR_OK even if the cell holds an error value; readers get that through Read.
  if (evaluated || !formula) return;
  // Set before anything is tried, so that each early return below makes the stored result final.
  // Only a wait or a circular reference takes it back.
  evaluated = 1;
  // Beyond the depth bound, and for every formula the evaluator does not cover, the file's
  // stored result stays and counts as final.
  if (depth > limits::kFormulaDepth || formula->HasCalculater()) return;
  const FunctionShape* shape = nullptr;
  const int n = CallCount(formula.get(), &shape);
  if (n < 0) return;

  // Marks the cell while its arguments are read, which is how a loop back to it is noticed above.
  // Nothing may return between setting and clearing it, or the cell would look circular from then
  // on.
  busy = 1;
  Call call(this, cells, row, col, depth, err);
  Result result = Calculate(call, shape->number, n);
  busy = 0;
  if (call.waiting || *err) {
    // A referenced value was not final, or reading failed: evaluate again when next asked.
    if (call.waiting) evaluated = 0;
    // An area that misses the cell's row or column arrives here too. If nothing was waiting,
    // `evaluated` stays 1 and the cell settles as #VALUE!.
    if (*err == ERR_FORMULA_VALUE) error = CELL_ERROR_VALUE;
    return;
  }
  switch (result.kind) {
    case Result::kKeep:
      return;
    case Result::kError:
      error = static_cast<uint8_t>(result.error);
      return;
    case Result::kNumber:
      // Moves the file's text aside instead of freeing it, since readers outside the lock may
      // still be showing it.
      DropText();
      SetValue(result.number);
      break;
    case Result::kText:
      SetString(std::move(result.text));
      // A null text stands for an empty result, but a text cell should hold a string. The second
      // SetString finds no text to drop, so the earlier one kept in `replaced_` is not
      // overwritten.
      if (!text) SetString(_STRING::New(formula->app(), 2, err));
      if (*err) return;
      break;
  }
  // Reached only after a number or text was stored. It clears an error from the file or from an
  // earlier attempt, which would otherwise hide the new value in Read.
  error = CELL_ERROR_NONE;
}

}  // namespace zq
