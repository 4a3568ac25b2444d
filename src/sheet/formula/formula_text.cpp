/*
 * Compiles the text of one function call into tokens with the function last: LEFT(A1,2) becomes a
 * cell reference, a number and the function. Compile recognises the name, finds the opening
 * bracket and calls Parse_Params, which has one token appended per argument. Cell addresses go
 * through ParseCellAddress and sheet names through the caller's FormulaSheets. Text that does not
 * fit makes the inner steps fail with ERR_FORMULA_VALUE, which Compile turns into null without a
 * status.
 */
#include "sheet/formula/formula_text.h"

#include "base/containers/array.h"

namespace zq {
namespace {

// Both limits are counts, so the last zero-based column is 16383 and the last row 1048575.
constexpr int kColumns = 16384;
constexpr int kRows = 1048576;

struct FunctionName {
  const char* name;
  int number;
};

// The names of the functions the evaluator computes.
constexpr FunctionName kNames[] = {
    {"DOLLAR", 13},  {"FIXED", 14},   {"ATAN", 18},      {"ABS", 24},          {"REPT", 30},
    {"MID", 31},     {"TEXT", 48},    {"DATE", 65},      {"TIME", 66},         {"DAY", 67},
    {"MONTH", 68},   {"YEAR", 69},    {"WEEKDAY", 70},   {"HOUR", 71},         {"MINUTE", 72},
    {"SECOND", 73},  {"NOW", 74},     {"ATAN2", 97},     {"ASIN", 98},         {"ACOS", 99},
    {"CHAR", 111},   {"LOWER", 112},  {"UPPER", 113},    {"PROPER", 114},      {"LEFT", 115},
    {"RIGHT", 116},  {"TRIM", 118},   {"REPLACE", 119},  {"SUBSTITUTE", 120},  {"CODE", 121},
    {"T", 130},      {"CLEAN", 162},  {"USDOLLAR", 204}, {"REPLACEB", 207},    {"LEFTB", 208},
    {"RIGHTB", 209}, {"MIDB", 210},   {"ASC", 214},      {"DBCS", 215},        {"DAYS360", 220},
    {"TODAY", 221},  {"COMBIN", 276}, {"CEILING", 288},  {"CONCATENATE", 336}, {"ROMAN", 354},
};

int At(const _STRING* text, int i) { return text->GetAt(i); }

int FindChar(const _STRING* text, int ch, int from, int end) {
  for (int i = from; i < end; ++i) {
    if (At(text, i) == ch) return i;
  }
  return -1;
}

// Setting bit 0x20 turns an ASCII capital into its small letter, T (0x54) into t (0x74), so word
// must be given in lower case.
bool Letters(const _STRING* text, int pos, const char* word) {
  for (int i = 0; word[i]; ++i) {
    if ((At(text, pos + i) | 0x20) != word[i]) return false;
  }
  return true;
}

// An empty range gives true, which lets a value end exactly at its comma or bracket.
bool OnlySpaces(const _STRING* text, int from, int to) {
  for (int i = from; i < to; ++i) {
    if (At(text, i) != ' ') return false;
  }
  return true;
}

// The external-sheet index of the sheet named between `pos` and `bang` (the "!"): "Data",
// "'My ''own'' data'" with its quotes, or either with a book number, "[2]Data" and "'[2]My data'",
// for a sheet of another workbook. -1 when the name reaches no sheet.
int SheetOfPrefix(FormulaSheets* sheets, const _STRING* text, int pos, int bang, int* err) {
  int from = pos, to = bang;
  const bool quoted = At(text, pos) == '\'';
  if (quoted) {
    // The shortest quoted name takes three units, as in 'a', and the closing quote must stand
    // right before the "!".
    if (bang - pos < 3 || At(text, bang - 1) != '\'') return -1;
    ++from;
    --to;
  }
  Array<uint16_t> name(text->app());
  for (int i = from; i < to && !*err; ++i) {
    const int c = At(text, i);
    if (c == '\'' && quoted) {
      if (i + 1 >= to || At(text, i + 1) != '\'') return -1;  // a lone apostrophe ends the name early
      ++i;
    }
    // A doubled apostrophe is stored once: 'It''s' becomes It's.
    name.Add(static_cast<uint16_t>(c), err);
  }
  if (*err) return -1;
  // For "[2]Data", book becomes 2, start is 3 and the name has 4 units. Without a book number book
  // stays 0, which selects the lookup by sheet name alone.
  int book = 0, start = 0;
  if (name.Size() > 2 && name[0] == '[') {
    int i = 1;
    // The bound on book ends the loop before an int can overflow: 999999 is the highest value
    // reached, and a digit left over then fails the bracket test.
    while (i < name.Size() && name[i] >= '0' && name[i] <= '9' && book < 100000)
      book = book * 10 + (name[i++] - '0');
    if (i == 1 || i >= name.Size() || name[i] != ']') return -1;
    start = i + 1;
  }
  const int length = name.Size() - start;
  if (length <= 0) return -1;
  return book ? sheets->XtiOfExternalSheet(book, name.Data() + start, length, err)
              : sheets->XtiOfSheet(name.Data() + start, length, err);
}

// One argument between `pos` and `end`; answers the position after its comma, or -1.
int Parse_Param(_XLS_EXPRESSIONS* formula, FormulaSheets* sheets, const _STRING* text, int pos, int end,
                int* err) {
  void* app = formula->app();
  int d = FindChar(text, ',', pos, end);
  if (d < 0) d = end;
  // The first character chooses the form. A T or F that does not spell the whole word falls
  // through to the reference branch, so T5 and F10 are read as cells.
  const int first = At(text, pos);
  if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '.') {
    int stop = pos;
    const double value = (*text)->DoubleNum(pos, d - pos, &stop);
    // A constant is the whole argument: "2*B1" is an expression, not the number 2.
    if (!OnlySpaces(text, stop, d)) return Fail(err, ERR_FORMULA_VALUE, -1);
    formula->AddFormula(FormulaToken::Num(value), err);
  } else if ((first | 0x20) == 't' && Letters(text, pos + 1, "rue") && OnlySpaces(text, pos + 4, d)) {
    formula->AddFormula(FormulaToken::Bool(true), err);
  } else if ((first | 0x20) == 'f' && Letters(text, pos + 1, "alse") && OnlySpaces(text, pos + 5, d)) {
    formula->AddFormula(FormulaToken::Bool(false), err);
  } else if (first == '"') {
    const int close = FindChar(text, '"', pos + 1, d);
    if (close < 0 || !OnlySpaces(text, close + 1, d)) return Fail(err, ERR_FORMULA_VALUE, -1);
    // Takes the units between the quotes: with quotes at 4 and 7, two units from 5.
    Ref<_STRING> body = _STRING::New(app, text, err, pos + 1, close - pos - 1);
    if (*err) return -1;
    formula->AddFormula(FormulaToken::Str(std::move(body)), err);
  } else {
    int sheet = -1, at = pos;
    const int bang = FindChar(text, '!', pos, d);
    if (bang >= 0) {
      // Only references with a sheet name need the resolver; without one, plain references and
      // constants still compile.
      if (!sheets) return Fail(err, ERR_FORMULA_VALUE, -1);
      sheet = SheetOfPrefix(sheets, text, pos, bang, err);
      if (*err) return -1;
      if (sheet < 0) return Fail(err, ERR_FORMULA_VALUE, -1);
      at = bang + 1;
    }
    while (at < d && At(text, at) == ' ') ++at;
    int stop = d;
    while (stop > at && At(text, stop - 1) == ' ') --stop;
    int c1 = -1, r1 = -1, c2, r2;
    int next = ParseCellAddress(text, at, stop, &c1, &r1);
    if (next < 0) return Fail(err, ERR_FORMULA_VALUE, -1);
    if (next < stop && At(text, next) == ':') {
      next = ParseCellAddress(text, next + 1, stop, &c2, &r2);
      if (next < 0) return Fail(err, ERR_FORMULA_VALUE, -1);
    } else {
      c2 = c1;
      r2 = r1;
    }
    // The address must fill the trimmed argument, so A1+1 is refused here instead of being read as
    // A1.
    if (next != stop) return Fail(err, ERR_FORMULA_VALUE, -1);
    // A range with equal corners becomes a cell token, so A1:A1 gives the same as A1. A sheet
    // index of 0 or more selects the 3-D kind.
    if (c1 == c2 && r1 == r2) {
      formula->AddFormula(FormulaToken::CellRef(sheet >= 0 ? PTG_REF3D : PTG_REF, 0, r1, c1, sheet), err);
    } else {
      formula->AddFormula(FormulaToken::AreaRef(sheet >= 0 ? PTG_AREA3D : PTG_AREA, 0, r1, r2, c1, c2, sheet),
                          err);
    }
  }
  // After the last argument d is the closing bracket, so the answer lies beyond it; after a comma
  // it does not. Parse_Params relies on this difference.
  return *err ? -1 : d + 1;
}

}  // namespace

// Results are zero-based: B7 gives column 1 and row 6. A $ is passed over and not recorded, so
// $B$7 gives the same. Small letters are not accepted.
int ParseCellAddress(const _STRING* text, int pos, int end, int* col, int* row) {
  *col = *row = -1;
  int i = pos;
  if (i < end && At(text, i) == '$') ++i;
  int64_t c = 0;
  const int letters = i;
  while (i < end && At(text, i) >= 'A' && At(text, i) <= 'Z') {
    // Letters count as digits from 1 to 26: AA is 1 * 26 + 1 = 27, which is column 26. The limit
    // is tested after each letter, so a long run stops early: XFD gives 16384 and passes, XFE
    // gives 16385 and fails.
    c = c * 26 + (At(text, i) - 'A' + 1);
    if (c > kColumns) return -1;
    ++i;
  }
  if (i == letters) return -1;
  if (i < end && At(text, i) == '$') ++i;
  int64_t r = 0;
  const int digits = i;
  while (i < end && At(text, i) >= '0' && At(text, i) <= '9') {
    r = r * 10 + (At(text, i) - '0');
    if (r > kRows) return -1;
    ++i;
  }
  // Rows start at 1 in the text, so row 0 is refused, as is a column without a row, such as A in
  // A:A.
  if (i == digits || r == 0) return -1;
  *col = static_cast<int>(c - 1);
  *row = static_cast<int>(r - 1);
  return i;
}

int FormulaText::QueryFuncType(const _STRING* text, int pos) {
  if (!text || pos < 0 || pos >= text->Length()) return -1;
  for (const FunctionName& f : kNames) {
    int i = 0;
    while (f.name[i] && At(text, pos + i) == f.name[i]) ++i;
    if (f.name[i]) continue;
    // The next character separates names with a common beginning: in "ATAN2(" the entry ATAN
    // matches, but a 2 follows, so the search goes on to ATAN2 and answers 97.
    const int after = At(text, pos + i);
    if (after == ' ' || after == '(') return f.number;
  }
  return -1;
}

// Walks the list as Parse_Params does, so after a successful parse the count equals the number of
// tokens appended: "()" and "( )" give 0, "(A1, 2)" gives 2.
int FormulaText::QueryParams(const _STRING* text, int pos) {
  if (!text || pos < 0 || At(text, pos) != '(') return 0;
  const int close = FindChar(text, ')', pos + 1, text->Length());
  if (close < 0) return 0;
  int count = 0;
  for (int i = pos + 1; i < close;) {
    if (At(text, i) == ' ') {
      ++i;
      continue;
    }
    ++count;
    const int comma = FindChar(text, ',', i, close);
    if (comma < 0) break;
    i = comma + 1;
  }
  return count;
}

// The functions listed get a token that carries an argument count; the others are known by number
// alone. A name added to kNames whose argument count can vary needs its number here too.
bool FormulaText::IsVariableArgs(int number) {
  switch (number) {
    case 13:
    case 14:
    case 70:
    case 115:
    case 116:
    case 120:
    case 204:
    case 208:
    case 209:
    case 220:
    case 336:
    case 354:
      return true;
    default:
      return false;
  }
}

int FormulaText::Parse_Params(_XLS_EXPRESSIONS* formula, FormulaSheets* sheets, const _STRING* text, int pos,
                              int* err) {
  if (!text || pos < 0) return Fail(err, ERR_BAD_ARGUMENT, -1);
  if (At(text, pos) != '(') return Fail(err, ERR_FORMULA_VALUE, -1);
  // The list ends at the first ")", so a nested call is not followed: in ABS(SUM(A1)) the argument
  // is cut to "SUM(A1", which is no address and is refused.
  const int close = FindChar(text, ')', pos + 1, text->Length());
  if (close < 0) return Fail(err, ERR_FORMULA_VALUE, -1);
  *err = ERR_OK;
  bool after_comma = false;
  for (int i = pos + 1; i < close;) {
    if (At(text, i) == ' ') {
      ++i;
      continue;
    }
    i = Parse_Param(formula, sheets, text, i, close, err);
    if (i < 0) return -1;
    // In ABS(A1) the bracket is at 6 and the answer is 7, so no comma is pending. In WEEKDAY(A1,)
    // the bracket is at 11 and the answer is also 11, so the flag stays set when the loop ends.
    after_comma = i <= close;
  }
  // An empty last argument, as in WEEKDAY(A1,), is not the argument left out: it stands for 0.
  if (after_comma) return Fail(err, ERR_FORMULA_VALUE, -1);
  return close + 1;
}

Ref<_XLS_EXPRESSIONS> FormulaText::Compile(void* app, FormulaSheets* sheets, const _STRING* text, int* err) {
  *err = ERR_OK;
  const int number = QueryFuncType(text, 0);
  if (number < 0) return nullptr;
  // Only spaces may stand between the name and its list: "ABS x(A1)" is no call of ABS.
  const int length = text->Length();
  int open = 0;
  while (open < length && ((At(text, open) >= 'A' && At(text, open) <= 'Z') ||
                           (At(text, open) >= '0' && At(text, open) <= '9')))
    ++open;
  while (open < length && At(text, open) == ' ') ++open;
  if (open >= length || At(text, open) != '(') return nullptr;
  Ref<_XLS_EXPRESSIONS> formula = _XLS_EXPRESSIONS::New(app, err);
  if (!formula) return nullptr;
  const int end = Parse_Params(formula.get(), sheets, text, open, err);
  if (end < 0) {
    // This also clears any other status that came from the sheet resolver.
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
    return nullptr;
  }
  // Only the call itself: anything after its ")" would be an expression around it.
  if (!OnlySpaces(text, end, length)) return nullptr;
  // Must follow Parse_Params, since the function comes after its arguments. LEFT(A1,2) gets the
  // counted form with 2 and 115, ABS(A1) the fixed form with 24.
  formula->AddFormula(IsVariableArgs(number)
                          ? FormulaToken::FuncVar(0, QueryParams(text, open) & 0xFF, 0, number)
                          : FormulaToken::Func(0, number),
                      err);
  return *err ? nullptr : formula;
}

}  // namespace zq
