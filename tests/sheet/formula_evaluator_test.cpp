/*
 * Checks the evaluator that recalculates formulas made of a single function call over references
 * and constants. FakeCells plays the workbook: a formula cell asks it for values through
 * QueryCell, which evaluates other formula cells on the way, so evaluation recurses between the
 * two with a depth passed along. Each formula starts with a stored result, which must survive
 * whenever the formula is not evaluated, fails or depends on a value that is not final. The tests
 * therefore look at the value, the error and IsValueOK, and often at two of them together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "sheet/format/cell_text.h"
#include "sheet/formula/evaluator.h"

namespace zq {
namespace {

Ref<_STRING> S(const std::u16string& text) {
  int err = 0;
  return _STRING::New(nullptr, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                      &err);
}

// A null string gives an empty text, so a missing result shows up as a mismatch and not as a
// crash.
std::u16string U(const _STRING* s) {
  std::u16string out;
  for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char16_t>(s->GetAt(i));
  return out;
}

// A workbook in memory: sheet -1 is the sheet being drawn, 0 another sheet; formula cells are
// evaluated on demand, as the sheet model does.
class FakeCells final : public FormulaCells {
 public:
  // A cell with a formula answers through it; plain counts only while formula is null.
  struct Cell {
    FormulaValue plain;
    std::unique_ptr<FormulaCell> formula;
  };

  void Number(int row, int col, double x, int sheet = -1) { Put(sheet, row, col).plain.number = x; }
  void Text(int row, int col, const std::u16string& text, int sheet = -1) {
    Cell& cell = Put(sheet, row, col);
    cell.plain.type = FormulaValue::kText;
    cell.plain.text = S(text);
  }
  // The tokens come in postfix order, arguments before their function, and stored stands for the
  // result the file had cached. The map cell owns the returned formula. The pointer stays good
  // while other cells are added, unless another formula is put at the same place.
  FormulaCell* Formula(int row, int col, std::vector<FormulaToken> tokens, double stored = 0,
                       int sheet = -1) {
    int err = 0;
    Cell& cell = Put(sheet, row, col);
    cell.formula = std::make_unique<FormulaCell>();
    cell.formula->formula = _XLS_EXPRESSIONS::New(nullptr, &err);
    for (FormulaToken& t : tokens) cell.formula->formula->AddFormula(std::move(t), &err);
    cell.formula->value = stored;
    return cell.formula.get();
  }

  // A value that is not final tells the caller to ask again later. That covers a sheet that does
  // not exist and, while other_complete is false, plain or missing cells of sheet 0. A missing
  // cell is otherwise a final, empty value.
  void QueryCell(int sheet, int row, int col, int depth, FormulaValue* value, int* err) override {
    *err = 0;
    *value = FormulaValue();
    if (sheet != -1 && sheet != 0) {
      value->final = false;  // no such sheet
      return;
    }
    auto it = cells_.find({sheet, row, col});
    if (it == cells_.end()) {
      value->final = sheet == -1 || other_complete;
      return;
    }
    if (it->second.formula) {
      // Passes itself and the depth on, so a chain of references nests one CalcFuncValue in
      // another. Read then hands over the outcome, which can be the stored value or an error.
      it->second.formula->CalcFuncValue(this, row, col, depth, err);
      it->second.formula->Read(value);
      return;
    }
    *value = it->second.plain;
    if (sheet == 0 && !other_complete) value->final = false;
  }
  // Number texts come from the cell-text formatter, as in the workbook.
  Ref<_STRING> ValueString(double value, int* err) override {
    // Both text functions share one formatter, so each starts by closing it.
    formatter_->Close();
    formatter_->ValueString(value, err);
    return Result(err);
  }
  Ref<_STRING> FormatString(double value, const _STRING* code, int* err) override {
    formatter_->Close();
    formatter_->FormatString(value, {(*code)->Units(), static_cast<size_t>(code->Length())}, err);
    return Result(err);
  }
  bool Date1904() const override { return false; }
  // A fixed time makes NOW and TODAY predictable: 45000.75 and its whole part 45000.
  double OpeningTime() const override { return 45000.75; }

  // False makes sheet 0 act like a sheet that is still being loaded.
  bool other_complete = true;

 private:
  Ref<_STRING> Result(int* err) {
    const std::span<const uint16_t> units = formatter_->Units();
    return _STRING::New(nullptr, units.data(), static_cast<int>(units.size()), err);
  }
  // The lambda is called on the spot, because New needs an err variable and a member initializer
  // has no room for one.
  Owned<_XLS_FMT_STR> formatter_ = [] {
    int err = 0;
    return _XLS_FMT_STR::New(nullptr, &err);
  }();
  // Creates the cell on first use and makes its plain value a number; Text changes the type
  // afterwards.
  Cell& Put(int sheet, int row, int col) {
    Cell& cell = cells_[{sheet, row, col}];
    cell.plain.type = FormulaValue::kNumber;
    return cell;
  }
  std::map<std::tuple<int, int, int>, Cell> cells_;
};

// Rows and columns count from 0. From here on this function hides the Ref<> template of the same
// name in this namespace, so code that needs the template has to stand above it.
FormulaToken Ref(int row, int col) { return FormulaToken::CellRef(PTG_REF, PTG_CLASS_VALUE, row, col); }
FormulaToken Num(double x) { return FormulaToken::Num(x); }
FormulaToken Str(const std::u16string& text) { return FormulaToken::Str(S(text)); }
FormulaToken Fn(int number) { return FormulaToken::Func(PTG_CLASS_VALUE, number); }
// Writes the argument count into the token, so a test can also give a function a count it does not
// accept. Fn carries only the function number.
FormulaToken FnV(int number, int count) { return FormulaToken::FuncVar(PTG_CLASS_VALUE, count, 0, number); }

// kKeep expects the stored result of the formula to be left as it was.
struct Expect {
  enum { kNumber, kText, kError, kKeep } kind;
  double number = 0;
  std::u16string text;
};
Expect N(double x) { return {Expect::kNumber, x, {}}; }
Expect T(const std::u16string& text) { return {Expect::kText, 0, text}; }
Expect E(int code) { return {Expect::kError, double(code), {}}; }
Expect Keep() { return {Expect::kKeep, 0, {}}; }

// Row 0 holds the inputs: A1 -3, B1 2.5, C1 "hello wORLD", D1 5, E1 2, F1 0, G1 "abcdef",
// H1 43521.75 (2019-02-25 18:00, a Monday), I1 -1, J1 "a-b-c", K1 1234.5, L1 empty, M1 1.1, N1 200,
// O1 -1.5e307.
void Inputs(FakeCells* cells) {
  cells->Number(0, 0, -3);
  cells->Number(0, 1, 2.5);
  cells->Text(0, 2, u"hello wORLD");
  cells->Number(0, 3, 5);
  cells->Number(0, 4, 2);
  cells->Number(0, 5, 0);
  cells->Text(0, 6, u"abcdef");
  cells->Number(0, 7, 43521.75);
  cells->Number(0, 8, -1);
  cells->Text(0, 9, u"a-b-c");
  cells->Number(0, 10, 1234.5);
  // Column 11 is skipped after this group so that L1 takes the path for a missing cell in
  // QueryCell.
  cells->Number(0, 12, 1.1);
  cells->Number(0, 13, 200);
  cells->Number(0, 14, -1.5e307);
}

// Runs each row as the formula of cell B6 with 77 stored. An untouched 77 thus shows that the call
// was not evaluated, and behind an error it shows that the cached value was left alone.
TEST(FormulaEvaluatorTest, FunctionsByTable) {
  struct Case {
    const char* what;
    std::vector<FormulaToken> tokens;
    Expect expect;
  };
  const double pi = 3.14159265358979323846;
  // ABS and DAYS360 on constants alone keep the file's result, so the numeric rows that expect a
  // new value take at least one argument from a cell, except NOW and TODAY. Text functions such as
  // CHAR, REPT and ROMAN run on constants too. REPT has a length limit: 3276 times ten characters
  // is 32760 and passes, 3277 times makes 32770 and fails. DOLLAR(55, -2) rounds 0.55 hundreds up
  // to 1, hence 100.
  Case cases[] = {
      {"ABS(A1)", {Ref(0, 0), Fn(24)}, N(3)},
      {"ABS(-3) keeps the file's result", {Num(-3), Fn(24)}, Keep()},
      {"ABS of a text cell is not a number", {Ref(0, 2), Fn(24)}, Keep()},
      {"ABS of an empty cell", {Ref(0, 11), Fn(24)}, N(0)},
      {"ABS of a huge number is not cut to 0", {Ref(0, 14), Fn(24)}, N(1.5e307)},
      {"ATAN2 keeps the quadrant", {Ref(0, 8), Num(-1), Fn(97)}, N(-3 * pi / 4)},
      {"ATAN2 with x = 0", {Ref(0, 5), Num(2), Fn(97)}, N(pi / 2)},
      {"ATAN2(0, 0)", {Ref(0, 5), Num(0), Fn(97)}, E(CELL_ERROR_DIV0)},
      {"ASIN out of range", {Ref(0, 4), Fn(98)}, E(CELL_ERROR_NUM)},
      {"COMBIN(5, 2)", {Ref(0, 3), Num(2), Fn(276)}, N(10)},
      {"COMBIN(2, 5)", {Ref(0, 4), Num(5), Fn(276)}, E(CELL_ERROR_NUM)},
      {"COMBIN above 170", {Ref(0, 13), Num(3), Fn(276)}, N(1313400)},
      {"COMBIN(5, 2.7) takes the integer part of k", {Ref(0, 3), Num(2.7), Fn(276)}, N(10)},
      {"COMBIN with three arguments is no call", {Ref(0, 4), Num(200), Num(3), Fn(276)}, Keep()},
      {"CEILING(2.5, 1)", {Ref(0, 1), Num(1), Fn(288)}, N(3)},
      {"CEILING(-2.5, -1)", {Num(-2.5), Ref(0, 8), Fn(288)}, N(-3)},
      {"CEILING(-3, -2.5)", {Ref(0, 0), Num(-2.5), Fn(288)}, N(-5)},
      {"CEILING(1.1, 0.1) is not lifted by rounding", {Ref(0, 12), Num(0.1), Fn(288)}, N(1.1)},
      {"CEILING(5, 0)", {Ref(0, 3), Num(0), Fn(288)}, E(CELL_ERROR_DIV0)},
      {"CEILING(5, -1)", {Ref(0, 3), Num(-1), Fn(288)}, E(CELL_ERROR_NUM)},
      {"CEILING(-1, 0)", {Ref(0, 8), Num(0), Fn(288)}, E(CELL_ERROR_NUM)},
      {"DATE with month 0", {Num(2020), Ref(0, 5), Num(15), Fn(65)}, N(43814)},  // 2019-12-15
      {"YEAR", {Ref(0, 7), Fn(69)}, N(2019)},
      {"MONTH", {Ref(0, 7), Fn(68)}, N(2)},
      {"DAY", {Ref(0, 7), Fn(67)}, N(25)},
      {"HOUR", {Ref(0, 7), Fn(71)}, N(18)},
      {"YEAR of an area is not read as day 0",
       {FormulaToken::AreaRef(PTG_AREA, 2, 0, 0, 7, 7), Fn(69)},
       Keep()},
      {"WEEKDAY type 1", {Ref(0, 7), FnV(70, 1)}, N(2)},
      {"WEEKDAY type 11", {Ref(0, 7), Num(11), FnV(70, 2)}, N(1)},
      {"WEEKDAY type 16", {Ref(0, 7), Num(16), FnV(70, 2)}, N(3)},
      {"WEEKDAY of a negative serial", {Ref(0, 8), FnV(70, 1)}, E(CELL_ERROR_NUM)},
      {"NOW", {Fn(74)}, N(45000.75)},
      {"TODAY", {Fn(221)}, N(45000)},
      {"UPPER", {Ref(0, 2), Fn(113)}, T(u"HELLO WORLD")},
      {"PROPER", {Ref(0, 2), Fn(114)}, T(u"Hello World")},
      {"UPPER(TRUE) is no text", {FormulaToken::Bool(true), Fn(113)}, Keep()},
      {"LEFT with one argument", {Ref(0, 6), FnV(115, 1)}, T(u"a")},
      {"LEFT(G1, -1)", {Ref(0, 6), Num(-1), FnV(115, 2)}, E(CELL_ERROR_VALUE)},
      {"RIGHT of a number cell", {Ref(0, 10), Num(3), FnV(116, 2)}, T(u"4.5")},
      {"MID", {Ref(0, 6), Num(3), Num(2), Fn(31)}, T(u"cd")},
      {"MID from 0", {Ref(0, 6), Num(0), Num(2), Fn(31)}, E(CELL_ERROR_VALUE)},
      {"REPT 3276 times", {Str(u"0123456789"), Num(3276), Fn(30)}, T(std::u16string(32760, u'?'))},
      {"REPT 3277 times", {Str(u"0123456789"), Num(3277), Fn(30)}, E(CELL_ERROR_VALUE)},
      {"SUBSTITUTE all", {Ref(0, 9), Str(u"-"), Str(u"+"), FnV(120, 3)}, T(u"a+b+c")},
      {"SUBSTITUTE instance 0", {Ref(0, 9), Str(u"-"), Str(u"+"), Num(0), FnV(120, 4)}, E(CELL_ERROR_VALUE)},
      {"CONCATENATE", {Ref(0, 6), Str(u"-"), Ref(0, 3), Ref(0, 11), FnV(336, 4)}, T(u"abcdef-5")},
      {"CONCATENATE of 31 arguments", {FnV(336, 31)}, Keep()},
      {"ROMAN of a cell", {Ref(0, 3), FnV(354, 1)}, T(u"V")},
      {"ROMAN(4000)", {Num(4000), FnV(354, 1)}, E(CELL_ERROR_VALUE)},
      {"ROMAN(3999.5) takes the integer part", {Num(3999.5), FnV(354, 1)}, T(u"MMMCMXCIX")},
      {"ROMAN(499, FALSE)", {Num(499), FormulaToken::Bool(false), FnV(354, 2)}, T(u"CDIC")},
      {"ROMAN(499, TRUE)", {Num(499), FormulaToken::Bool(true), FnV(354, 2)}, T(u"CDXCIX")},
      {"FIXED(1234.5)", {Ref(0, 10), FnV(14, 1)}, T(u"1,234.50")},
      {"FIXED(1234.5, 1, TRUE)", {Ref(0, 10), Num(1), FormulaToken::Bool(true), FnV(14, 3)}, T(u"1234.5")},
      {"DOLLAR(-1234)", {Num(-1234), FnV(13, 1)}, T(u"-\\1,234")},
      {"USDOLLAR(-1234.5, 1)", {Num(-1234.5), Num(1), FnV(204, 2)}, T(u"($1,234.5)")},
      {"DOLLAR(1234.5, -2)", {Ref(0, 10), Num(-2), FnV(13, 2)}, T(u"\\1,200")},
      {"FIXED of a huge number with many decimals", {Num(1e300), Num(127), FnV(14, 2)}, T(u"*")},
      {"FIXED with 128 decimals", {Num(1), Num(128), FnV(14, 2)}, E(CELL_ERROR_VALUE)},
      {"DOLLAR rounding to 10^400", {Num(1250), Num(-400), FnV(13, 2)}, T(u"\\0")},
      {"DOLLAR(1250, -2) rounds half up", {Num(1250), Num(-2), FnV(13, 2)}, T(u"\\1,300")},
      {"DOLLAR(55, -2) rounds up to a digit it lacks", {Num(55), Num(-2), FnV(13, 2)}, T(u"\\100")},
      {"FIXED(TRUE) counts the boolean as 1", {FormulaToken::Bool(true), FnV(14, 1)}, T(u"1.00")},
      {"TEXT of a text cell", {Ref(0, 2), Str(u"0.00"), Fn(48)}, T(u"hello wORLD")},
      {"TEXT of a number", {Ref(0, 1), Str(u"0.00"), Fn(48)}, T(u"2.50")},
      {"TEXT with a date format", {Ref(0, 7), Str(u"yyyy-mm-dd hh:mm"), Fn(48)}, T(u"2019-02-25 18:00")},
      {"TEXT with an empty format cell", {Ref(0, 1), Ref(0, 11), Fn(48)}, T(u"")},
      {"T of a number", {Ref(0, 3), Fn(130)}, T(u"")},
      {"CODE", {Ref(0, 6), Fn(121)}, N(97)},
      {"CHAR(0)", {Num(0), Fn(111)}, E(CELL_ERROR_VALUE)},
      {"CHAR(65)", {Num(65), Fn(111)}, T(u"A")},
      {"DAYS360 US from the 31st", {Num(43496), Num(43524), FnV(220, 2)}, Keep()},  // no reference
      {"DAYS360 from a date text", {Str(u"2019-01-31"), Ref(0, 7), FnV(220, 2)}, N(25)},
      {"DAYS360 from a text that is no date", {Str(u"soon"), Ref(0, 7), FnV(220, 2)}, Keep()},
      {"DAYS360",
       {Ref(0, 7), Num(43555), FnV(220, 2)},
       N(36)},  // 2019-02-25 .. 2019-03-31: the end counts as April 1st
  };
  // Takes the case by reference because its tokens are moved into the formula. Fresh cells for
  // each row keep results from carrying over.
  for (Case& c : cases) {
    FakeCells cells;
    Inputs(&cells);
    FormulaCell* cell = cells.Formula(5, 1, std::move(c.tokens), 77);
    int err = 0;
    cell->CalcFuncValue(&cells, 5, 1, 0, &err);
    EXPECT_EQ(err, 0) << c.what;
    FormulaValue v;
    cell->Read(&v);
    switch (c.expect.kind) {
      case Expect::kNumber:
        // The type has to match before the number or text is read, so this check ends the test on
        // failure.
        ASSERT_EQ(v.type, FormulaValue::kNumber) << c.what;
        EXPECT_NEAR(v.number, c.expect.number, 1e-12) << c.what;
        break;
      case Expect::kText:
        ASSERT_EQ(v.type, FormulaValue::kText) << c.what;
        // "*" stands for a text too long to spell out, of which only the minimum length is
        // checked.
        if (c.expect.text == u"*") {
          EXPECT_GT(U(v.text.get()).size(), 300u) << c.what;
        } else if (c.expect.text.size() > 100) {
          // For other long texts only the length counts, so the question marks in the REPT row are
          // mere filler.
          EXPECT_EQ(U(v.text.get()).size(), c.expect.text.size()) << c.what;
        } else {
          EXPECT_EQ(U(v.text.get()), c.expect.text) << c.what;
        }
        break;
      case Expect::kError:
        ASSERT_EQ(v.type, FormulaValue::kError) << c.what;
        EXPECT_EQ(v.number, c.expect.number) << c.what;
        EXPECT_EQ(cell->value, 77) << c.what;  // the cached value stays behind the error
        break;
      case Expect::kKeep:
        ASSERT_EQ(v.type, FormulaValue::kNumber) << c.what;
        EXPECT_EQ(v.number, 77) << c.what;
        break;
    }
    // Holds for kept results as well: a formula that cannot be evaluated is settled and is not
    // read again.
    EXPECT_TRUE(v.final) << c.what;
  }
}

// One operator, name, deleted reference, error constant, missing argument or nested function is
// enough to rule a formula out. CanEvaluate says so in advance, and CalcFuncValue must then change
// nothing, report no error and still leave the value marked as good.
TEST(FormulaEvaluatorTest, FormulasThatAreNotSingleCallsKeepTheirResult) {
  struct Case {
    const char* what;
    std::vector<FormulaToken> tokens;
  } cases[] = {
      {"A1+1", {Ref(0, 0), Num(1), FormulaToken::Operator(PTG_ADD)}},
      {"ABS(A1)*2", {Ref(0, 0), Fn(24), Num(2), FormulaToken::Operator(PTG_MUL)}},
      {"ABS(A1)^2", {Ref(0, 0), Fn(24), Num(2), FormulaToken::Operator(PTG_POWER)}},
      {"ABS(SUM(A1:A5))",
       {FormulaToken::AreaRef(PTG_AREA, 1, 0, 4, 0, 0), FormulaToken::Attr(ATTR_SUM, 0), Fn(24)}},
      {"ABS(name)", {FormulaToken::Name(1, 1), Fn(24)}},
      {"ABS(#REF!)", {FormulaToken::Deleted(PTG_REFERR, 1), Fn(24)}},
      {"ABS(#N/A)", {FormulaToken::Err(42), Fn(24)}},
      {"UPPER(name)", {FormulaToken::Name(1, 1), Fn(113)}},
      {"LEFT(G1, )", {Ref(0, 6), FormulaToken::Operator(PTG_MISSARG), FnV(115, 2)}},
      {"SUM(A1)", {Ref(0, 0), FnV(4, 1)}},
  };
  for (Case& c : cases) {
    FakeCells cells;
    Inputs(&cells);
    FormulaCell* cell = cells.Formula(5, 1, std::move(c.tokens), 77);
    EXPECT_FALSE(FormulaCell::CanEvaluate(cell->formula.get())) << c.what;
    int err = 0;
    cell->CalcFuncValue(&cells, 5, 1, 0, &err);
    EXPECT_EQ(err, 0) << c.what;
    EXPECT_EQ(cell->value, 77) << c.what;
    EXPECT_FALSE(cell->IsError()) << c.what;
    EXPECT_TRUE(cell->IsValueOK()) << c.what;
  }
  // A token stream cut short is not evaluated either.
  int err = 0;
  const uint8_t bytes[] = {0x24, 0, 0, 0, 0, 0x41, 24, 0, 0x30};
  FakeCells cells;
  Inputs(&cells);
  // This cell is not in the map of FakeCells. That works because CalcFuncValue gets the cell's
  // position from its caller.
  FormulaCell cell;
  cell.formula = _XLS_EXPRESSIONS::New(nullptr, bytes, &err);
  cell.value = 77;
  EXPECT_FALSE(FormulaCell::CanEvaluate(cell.formula.get()));
  cell.CalcFuncValue(&cells, 5, 1, 0, &err);
  EXPECT_EQ(cell.value, 77);
}

// Makes 45 functions * 5 argument counts * 169 combinations = 38025 evaluations. Wrong argument
// counts are included on purpose, as every function gets zero to four arguments.
TEST(FormulaEvaluatorTest, EveryFunctionTakesEveryKindOfArgument) {
  // Each function with up to four arguments drawn from constants and cells of every kind, odd
  // values included: the result is a value, an error code or the stored value, never a fault.
  const int functions[] = {13,  14,  18,  24,  30,  31,  48,  65,  66,  67,  68,  69,  70,  71,  72,
                           73,  74,  97,  98,  99,  111, 112, 113, 114, 115, 116, 118, 119, 120, 121,
                           130, 162, 204, 207, 208, 209, 210, 214, 215, 220, 221, 276, 288, 336, 354};
  // The index runs from 0 to 12, with 12 falling to the default. A new kind of argument needs the
  // number 13 changed in the loops below as well.
  auto pool = [](int i) {
    switch (i) {
      case 0:
        return Ref(0, 0);  // -3
      case 1:
        return Ref(0, 2);  // text
      case 2:
        return Ref(0, 11);  // empty
      case 3:
        return Ref(1, 0);  // huge
      case 4:
        return Ref(1, 1);  // boolean
      case 5:
        return Ref(1, 2);  // error
      case 6:
        return Num(NAN);
      case 7:
        return Num(-1e300);
      case 8:
        return Num(3999.5);
      case 9:
        return Str(u"\uAC00b");
      case 10:
        return FormulaToken::Bool(true);
      case 11:
        return FormulaToken::AreaRef(PTG_AREA, 2, 0, 0, 0, 9);
      default:
        return FormulaToken::Int(65535);
    }
  };
  int evaluated = 0;
  for (int number : functions) {
    for (int n = 0; n <= 4; ++n) {
      for (int combo = 0; combo < 13 * 13; ++combo) {
        FakeCells cells;
        Inputs(&cells);
        // Row 1 holds the numbers 1.7e308, 1 and 7, to which pool entries 3, 4 and 5 refer.
        cells.Number(1, 0, 1.7e308);
        cells.Number(1, 1, 1);
        cells.Number(1, 2, 7);
        std::vector<FormulaToken> tokens;
        // Reads combo as two base-13 digits: even arguments use the low one, odd arguments the
        // high one, and adding i keeps arguments that share a digit apart. Combo 27 has the digits
        // 2 and 1 and picks entries 1, 3, 3 and 5.
        for (int i = 0; i < n; ++i) tokens.push_back(pool((combo / (i % 2 ? 13 : 1) + i) % 13));
        tokens.push_back(FnV(number, n));
        FormulaCell* cell = cells.Formula(5, 1, std::move(tokens), 77);
        int err = 0;
        cell->CalcFuncValue(&cells, 5, 1, 0, &err);
        // The outcome itself is free, but the only error a call may report is ERR_FORMULA_VALUE.
        ASSERT_TRUE(err == 0 || err == ERR_FORMULA_VALUE) << number;
        if (cell->value != 77 || cell->value_type == FormulaValue::kText || cell->IsError()) ++evaluated;
      }
    }
  }
  // Without this the loops would also pass if every formula were turned down and kept its 77.
  EXPECT_GT(evaluated, 1000);
}

TEST(FormulaEvaluatorTest, ErrorTexts) {
  EXPECT_STREQ(CellErrorText(CELL_ERROR_DIV0), "#DIV/0!");
  EXPECT_STREQ(CellErrorText(CELL_ERROR_NA), "#N/A");
  // Codes without a text give a null pointer, which a caller has to check before using it.
  EXPECT_EQ(CellErrorText(CELL_ERROR_NONE), nullptr);
  EXPECT_EQ(CellErrorText(8), nullptr);
}

// Where one value is needed, an area yields the cell in the formula's own column, or in its row
// for a vertical area. The formula in column B reads B1, -2, and gives 2; the one in row index 3
// reads H4, -4, and gives 4.
TEST(FormulaEvaluatorTest, AreasMeetTheFormulaCellsRowOrColumn) {
  FakeCells cells;
  cells.Number(0, 0, -1);
  cells.Number(0, 1, -2);
  cells.Number(0, 2, -3);
  cells.Number(3, 7, -4);
  // A lambda, because each formula takes over its tokens and needs an area of its own.
  auto row_area = [] { return FormulaToken::AreaRef(PTG_AREA, 2, 0, 0, 0, 2); };
  FormulaCell* in_b = cells.Formula(9, 1, {row_area(), Fn(24)});
  FormulaCell* in_d = cells.Formula(9, 3, {row_area(), Fn(24)}, 5);
  FormulaCell* col = cells.Formula(3, 2, {FormulaToken::AreaRef(PTG_AREA, 2, 0, 9, 7, 7), Fn(24)});
  int err = 0;
  in_b->CalcFuncValue(&cells, 9, 1, 0, &err);
  EXPECT_EQ(in_b->value, 2);
  col->CalcFuncValue(&cells, 3, 2, 0, &err);
  EXPECT_EQ(col->value, 4);
  // Column D lies outside A1:C1, so no cell meets the formula. The call reports the error both
  // through err and in the cell, and the stored 5 remains.
  in_d->CalcFuncValue(&cells, 9, 3, 0, &err);
  EXPECT_EQ(err, ERR_FORMULA_VALUE);
  EXPECT_EQ(in_d->error, CELL_ERROR_VALUE);
  EXPECT_EQ(in_d->value, 5);
}

// Evaluating a asks for b, which asks for a again while a is still being evaluated. The loop has
// to end there with a value error in both cells, each keeping its stored number.
TEST(FormulaEvaluatorTest, CircularReferencesEndWithValueErrors) {
  FakeCells cells;
  FormulaCell* a = cells.Formula(0, 0, {Ref(0, 1), Fn(24)}, 1);
  FormulaCell* b = cells.Formula(0, 1, {Ref(0, 0), Fn(24)}, 2);
  int err = 0;
  a->CalcFuncValue(&cells, 0, 0, 0, &err);
  EXPECT_EQ(err, ERR_FORMULA_VALUE);
  EXPECT_EQ(a->error, CELL_ERROR_VALUE);
  EXPECT_EQ(b->error, CELL_ERROR_VALUE);
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(b->value, 2);
  // The flags must be down after a failure too, or the cells would go on looking as if they were
  // under evaluation.
  EXPECT_FALSE(a->busy || b->busy);
}

TEST(FormulaEvaluatorTest, LongChainsStopAtTheDepthBound) {
  // Each cell holds YEAR(cell above); the file stored 2019 everywhere. Evaluating the last cell
  // first must not exhaust the stack; cells beyond the bound keep the stored year.
  FakeCells cells;
  cells.Number(0, 0, 43521.75);
  // Only borrowed pointers; the cells object owns the formulas.
  std::vector<FormulaCell*> chain;
  for (int row = 1; row <= 5000; ++row)
    chain.push_back(cells.Formula(row, 0, {Ref(row - 1, 0), Fn(69)}, 43521));
  int err = 0;
  chain.back()->CalcFuncValue(&cells, 5000, 0, 0, &err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(chain.back()->IsValueOK());
  // The exact number depends on where the bound cuts the chain, so only a finite value is asked
  // for. A cell that reads the stored 43521 gets 2019, but one that reads 2019 as a serial gets
  // 1905.
  EXPECT_TRUE(std::isfinite(chain.back()->value));
  // Clears the mark of an earlier evaluation, so the next call computes the first cell whether or
  // not the long run reached it. It reads 43521.75 directly and must give 2019.
  chain.front()->evaluated = 0;
  chain.front()->CalcFuncValue(&cells, 1, 0, 0, &err);
  EXPECT_EQ(chain.front()->value, 2019);
}

// The first call meets a value that is not final, so the cell keeps 6 and IsValueOK stays false.
// That is what lets the second call, made once the sheet is complete, read -8 and settle on 8.
TEST(FormulaEvaluatorTest, ValuesOfALoadingSheetAreReadAgainLater) {
  FakeCells cells;
  cells.other_complete = false;
  cells.Number(0, 0, -8, 0);
  // The last argument is the sheet: 0 here, and 7 further down, which FakeCells does not know.
  FormulaCell* cell = cells.Formula(0, 0, {FormulaToken::CellRef(PTG_REF3D, 1, 0, 0, 0), Fn(24)}, 6);
  int err = 0;
  cell->CalcFuncValue(&cells, 0, 0, 0, &err);
  EXPECT_EQ(cell->value, 6);
  EXPECT_FALSE(cell->IsValueOK());
  cells.other_complete = true;
  cell->CalcFuncValue(&cells, 0, 0, 0, &err);
  EXPECT_EQ(cell->value, 8);
  EXPECT_TRUE(cell->IsValueOK());

  // A sheet that does not resolve (another workbook) never gives a value.
  FormulaCell* outside = cells.Formula(1, 0, {FormulaToken::CellRef(PTG_REF3D, 1, 0, 0, 7), Fn(24)}, 6);
  outside->CalcFuncValue(&cells, 1, 0, 0, &err);
  EXPECT_EQ(outside->value, 6);
}

}  // namespace
}  // namespace zq
