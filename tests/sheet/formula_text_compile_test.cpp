/*
 * Checks how formula text becomes tokens: function names and argument counts are looked up first,
 * then whole calls are compiled and compared token by token. FakeSheets stands in for the
 * workbook's table of sheet references and keeps its entries between calls. A text that cannot be
 * compiled gives an empty result with err still 0, which sets it apart from a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/formula/formula_text.h"

namespace zq {
namespace {

Ref<_STRING> S(const std::u16string& text) {
  int err = 0;
  return _STRING::New(nullptr, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                      &err);
}

// Sheets "Sheet1" and "Sheet2"; each name gets one external-sheet entry, made on first use.
class FakeSheets final : public FormulaSheets {
 public:
  // Answers -1 for an unknown sheet without touching err. A known name gets its existing index, or
  // is appended and gets the new last one.
  int XtiOfSheet(const uint16_t* name, int length, int* err) override {
    const std::u16string text(reinterpret_cast<const char16_t*>(name), length);
    if (text != u"Sheet1" && text != u"Sheet2") return -1;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i] == text) return static_cast<int>(i);
    }
    entries.push_back(text);
    return static_cast<int>(entries.size()) - 1;
  }
  // Index 0 is taken from the start, so the first sheet a formula uses gets 1 and cannot be
  // mistaken for a default 0.
  std::vector<std::u16string> entries{u"Other"};
};

TEST(FormulaTextCompileTest, FunctionNames) {
  struct Case {
    const char16_t* text;
    // The function number, or -1 when the name is not accepted. The whole name must match: DAYS360
    // is 220, not DAY's 67, and LEFTX is nothing although it begins with LEFT.
    int number;
  } cases[] = {
      {u"DAYS360(A1,B1)", 220}, {u"DAYS360 (A1,B1)", 220}, {u"days360(A1,B1)", -1}, {u"CEILING(A1,B1)", 288},
      {u"DAY(A1)", 67},         {u"ATAN2(A1,1)", 97},      {u"LEFTB(A1)", 208},     {u"SUM(A1:A3)", -1},
      {u"T(A1)", 130},          {u"LEFTX(A1)", -1},        {u"NOW()", 74},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormulaText::QueryFuncType(S(c.text).get(), 0), c.number) << (int)c.number;
  // The offset points at the opening bracket. Blanks alone between the brackets count as no
  // argument.
  EXPECT_EQ(FormulaText::QueryParams(S(u"( A1 , B1 )").get(), 0), 2);
  EXPECT_EQ(FormulaText::QueryParams(S(u"(  )").get(), 0), 0);
  EXPECT_EQ(FormulaText::QueryParams(S(u"()").get(), 0), 0);
}

TEST(FormulaTextCompileTest, CompiledTokens) {
  FakeSheets sheets;
  int err = 0;
  // Tokens come out in postfix order, the arguments first and the function last.
  Ref<_XLS_EXPRESSIONS> left = FormulaText::Compile(nullptr, &sheets, S(u"LEFT(A1,2)").get(), &err);
  ASSERT_TRUE(left);
  ASSERT_EQ(left->Count(), 3);
  EXPECT_EQ(left->At(0)->Type(), PTG_REF);
  EXPECT_EQ(left->At(0)->Class(), PTG_CLASS_TEXT);
  EXPECT_EQ(left->At(1)->Type(), PTG_NUM);
  EXPECT_EQ(left->At(1)->Number(), 2);
  // LEFT may omit its second argument, so its token records how many were given; TEXT below always
  // has two and uses the fixed form.
  EXPECT_EQ(left->At(2)->Type(), PTG_FUNCVAR);
  EXPECT_EQ(left->At(2)->FuncParams(), 2);

  Ref<_XLS_EXPRESSIONS> text = FormulaText::Compile(nullptr, &sheets, S(u"TEXT(C3,\"0.00\")").get(), &err);
  ASSERT_TRUE(text);
  // Rows and columns count from 0, so C3 is row 2, column 2.
  EXPECT_EQ(text->At(0)->Row(), 2);
  EXPECT_EQ(text->At(0)->Col(), 2);
  ASSERT_EQ(text->At(1)->Type(), PTG_STR);
  // The quotes are not part of the constant: 0.00 has four characters.
  EXPECT_EQ(text->At(1)->Text()->Length(), 4);
  EXPECT_EQ(text->At(2)->Type(), PTG_FUNC);
  EXPECT_EQ(text->At(2)->FuncType(), 48);

  Ref<_XLS_EXPRESSIONS> roman =
      FormulaText::Compile(nullptr, &sheets, S(u"ROMAN(Sheet2!B3,TRUE)").get(), &err);
  ASSERT_TRUE(roman);
  EXPECT_EQ(roman->At(0)->Type(), PTG_REF3D);
  EXPECT_EQ(roman->At(0)->Sheet(), 1);
  EXPECT_EQ(roman->At(1)->Type(), PTG_BOOL);
  Ref<_XLS_EXPRESSIONS> again = FormulaText::Compile(nullptr, &sheets, S(u"ABS(Sheet2!A1:A9)").get(), &err);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->At(0)->Type(), PTG_AREA3D);
  EXPECT_EQ(again->At(0)->Sheet(), 1);  // the same table entry
  EXPECT_EQ(again->At(0)->LastRow(), 8);
  // Sheet2 was named in two formulas but added once, beside the entry already there.
  EXPECT_EQ(sheets.entries.size(), 2u);

  // Spaces around a constant are no part of it.
  Ref<_XLS_EXPRESSIONS> spaced = FormulaText::Compile(nullptr, &sheets, S(u"ROMAN (A1, TRUE )").get(), &err);
  ASSERT_TRUE(spaced);
  EXPECT_EQ(spaced->At(1)->Type(), PTG_BOOL);
  EXPECT_EQ(spaced->At(2)->FuncParams(), 2);

  Ref<_XLS_EXPRESSIONS> absolute = FormulaText::Compile(nullptr, &sheets, S(u"ABS($B$7)").get(), &err);
  ASSERT_TRUE(absolute);
  // The dollar signs leave the address itself unchanged: $B$7 is row 6, column 1.
  EXPECT_EQ(absolute->At(0)->Row(), 6);
  EXPECT_EQ(absolute->At(0)->Col(), 1);
}

TEST(FormulaTextCompileTest, TextsThatAreNotCompiledKeepTheCachedValue) {
  const char16_t* texts[] = {
      u"CONCATENATE(\"a,b\",A1)",  // the comma ends the argument inside the quotes
      u"SUM(A1:A3)",
      u"ABS(Sheet9!A1)",  // no such sheet
      u"ABS(A0)",         // row 0 does not exist
      u"ABS(XFE1)",       // past the last column
      u"ABS(A1048577)",   // past the last row
      u"ABS(A1",          // unclosed
      u"LEFT(A1,2)&B1",   // an expression around the call
      u"ABS(a1)",
      u"ATAN2(A1,2*B1)",  // constants are whole arguments, not the start of an expression
      u"LEFT(A1,1+1)",
      u"ROMAN(A1,TRUEX)",
      u"CONCATENATE(\"a\"&A1,B1)",
      u"ABS x(A1)",      // only spaces between the name and its list
      u"WEEKDAY(A1, )",  // an empty argument is no argument left out
  };
  FakeSheets sheets;
  for (const char16_t* text : texts) {
    int err = 0;
    // The text is printed as an address because char16_t strings have no stream output of their
    // own.
    EXPECT_FALSE(FormulaText::Compile(nullptr, &sheets, S(text).get(), &err)) << (void*)text;
    EXPECT_EQ(err, 0);
  }
  int col = 0, row = 0;
  // On success the answer is the position after the address, here the full length 10. XFD is
  // 24*676 + 6*26 + 4 = 16384, or 16383 counted from 0.
  EXPECT_EQ(ParseCellAddress(S(u"XFD1048576").get(), 0, 10, &col, &row), 10);
  EXPECT_EQ(col, 16383);
  EXPECT_EQ(row, 1048575);
  // These two run far beyond the range of int, in letters and then in digits, so they must be
  // refused without relying on an overflowed sum.
  EXPECT_EQ(ParseCellAddress(S(u"AAAAAAAAAAAAAAAAAAAAA1").get(), 0, 22, &col, &row), -1);
  EXPECT_EQ(ParseCellAddress(S(u"A99999999999999999999").get(), 0, 21, &col, &row), -1);
}

}  // namespace
}  // namespace zq
