// BIFF5/7 token streams rewritten in the BIFF8 layout and read by the token reader.
#include <gtest/gtest.h>

#include <vector>

#include "sheet/formula/expressions.h"
#include "sheet/xls/biff7_tokens.h"

namespace zq {
namespace {

// Hand-written BIFF5/7 token bytes go through Biff8TokenStream into an output array that
// _XLS_EXPRESSIONS then parses, so the tests judge the rewriting by the tokens read back, not by
// the raw BIFF8 bytes. Rewrite runs both steps and expects no error from either; Kinds reduces the
// parsed formula to its token types for comparison. The flag whole holds the rewriter's return
// value: when it is false, the tokens ahead of the stopping point are still there to check.
struct Rewritten {
  bool whole = false;
  Ref<_XLS_EXPRESSIONS> formula;
};

Rewritten Rewrite(const std::vector<uint8_t>& biff7, const char* what = "", int codepage = 1252) {
  int err = 0;
  Array<uint8_t> out(nullptr);
  Rewritten r;
  // A stream that stops early shows only in the return value; err is expected to stay 0 even then.
  r.whole = Biff8TokenStream(nullptr, ByteCursor(std::span<const uint8_t>(biff7)), codepage, &out, &err);
  EXPECT_EQ(err, 0);
  r.formula = _XLS_EXPRESSIONS::New(nullptr, out.Span(), &err);
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(r.formula->CutShort()) << what;  // whatever is rewritten reads whole
  return r;
}

std::vector<int> Kinds(const _XLS_EXPRESSIONS& f) {
  std::vector<int> kinds;
  for (const FormulaToken& t : f.Tokens()) kinds.push_back(t.Type());
  return kinds;
}

// Builds one 18-byte token: 0x5A, the book index, eight zero bytes, first and last sheet, row word
// and a single column byte. Words are little-endian, so a book of -1 is stored as FF FF.
std::vector<uint8_t> Ref3d(int book, int first, int last, int row_word, int col) {
  std::vector<uint8_t> b = {0x5A, uint8_t(book), uint8_t(book >> 8)};
  b.insert(b.end(), 8, 0);
  for (int v : {first, last, row_word}) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  }
  b.push_back(uint8_t(col));
  return b;
}

TEST(Biff7Tokens, LayoutsOfEveryTokenFamily) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // Memory tokens leave no entry here: their case lists just the two references that stand among
    // them.
    std::vector<int> kinds;
    bool whole;
  } cases[] = {
      {"cell, function, operator",
       {0x44, 3, 0x80, 2, 0x41, 24, 0, 0x1E, 1, 0, 0x03},
       {PTG_REF, PTG_FUNC, PTG_INT, PTG_ADD},
       true},
      {"area, variable-argument function",
       {0x25, 0, 0, 9, 0, 1, 1, 0x22, 1, 4, 0},
       {PTG_AREA, PTG_FUNCVAR},
       true},
      {"name of 14 bytes",
       {0x43, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1D, 1},
       {PTG_NAME, PTG_BOOL},
       true},
      {"deleted references of 3 and 6 bytes",
       {0x2A, 0, 0, 0, 0x2B, 0, 0, 0, 0, 0, 0},
       {PTG_REFERR, PTG_AREAERR},
       true},
      {"choose keeps its jump table",
       {0x19, 0x04, 1, 0, 4, 0, 6, 0, 0x1D, 0},
       {PTG_ATTRCHOOSE, PTG_BOOL},
       true},
      {"memory tokens of 6 and 2 bytes",
       {0x26, 0, 0, 0, 0, 3, 0, 0x24, 0, 0, 0, 0x2E, 3, 0, 0x4C, 0, 0, 0},
       {PTG_REF, PTG_REFN},
       true},
      {"external name of 24 bytes",
       {0x39, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {PTG_NAMEX},
       true},
      {"a token with no BIFF5/7 layout ends the stream", {0x1E, 1, 0, 0x18, 2, 0, 0, 0, 0}, {PTG_INT}, false},
      {"cell reference cut short", {0x1E, 1, 0, 0x24, 1, 0}, {PTG_INT}, false},
      {"string longer than the stream", {0x17, 5, 'a', 'b'}, {}, false},
  };
  for (const Case& c : cases) {
    Rewritten r = Rewrite(c.bytes, c.what);
    // Even the string case, where the very first token is cut short, must give a formula, one
    // without tokens.
    ASSERT_TRUE(r.formula) << c.what;
    EXPECT_EQ(Kinds(*r.formula), c.kinds) << c.what;
    EXPECT_EQ(r.whole, c.whole) << c.what;
  }
}

TEST(Biff7Tokens, ReferencesKeepTheirCellsFlagsAndSheet) {
  // Row word 0x8003: row 3, row relative; column byte 2.
  Rewritten cell = Rewrite({0x44, 3, 0x80, 2});
  ASSERT_EQ(cell.formula->Count(), 1);
  const FormulaToken& ref = *cell.formula->At(0);
  EXPECT_EQ(ref.Row(), 3);
  EXPECT_EQ(ref.Col(), 2);
  EXPECT_EQ(ref.Class(), 2);
  // Bit 0x8000 of the row word makes the row relative; a single cell reports it for both its first
  // and last row.
  EXPECT_EQ(ref.Relative(), FormulaToken::kFirstRowRelative | FormulaToken::kLastRowRelative);

  // The top of a 16384-row sheet and column 255 stay in range.
  Rewritten area = Rewrite({0x25, 0, 0x40, 0xFF, 0x3F, 4, 0xFF});
  const FormulaToken& a = *area.formula->At(0);
  EXPECT_EQ(a.FirstRow(), 0);
  EXPECT_EQ(a.LastRow(), 0x3FFF);
  EXPECT_EQ(a.FirstCol(), 4);
  EXPECT_EQ(a.LastCol(), 255);
  // The first row word, 0x4000, is row 0 with the column-relative bit; the last, 0x3FFF, is all
  // row number and sets no flag.
  EXPECT_EQ(a.Relative(), FormulaToken::kFirstColRelative);

  // Into one sheet of this workbook (negative book index): the sheet's position.
  Rewritten other = Rewrite(Ref3d(-1, 2, 2, 5, 1));
  ASSERT_EQ(Kinds(*other.formula), std::vector<int>{PTG_REF3D});
  EXPECT_EQ(other.formula->At(0)->Sheet(), 2);
  EXPECT_EQ(other.formula->At(0)->Row(), 5);
  EXPECT_EQ(other.formula->At(0)->Col(), 1);

  // Another workbook, a span of sheets, a deleted sheet: nothing of this workbook is read.
  for (const auto& bytes : {Ref3d(1, 0, 0, 5, 1), Ref3d(-1, 0, 2, 5, 1), Ref3d(-1, -1, -1, 5, 1)}) {
    Rewritten r = Rewrite(bytes);
    // A reference that cannot be resolved is no failure: an error token takes its place and the
    // stream still counts as whole.
    EXPECT_TRUE(r.whole);
    EXPECT_EQ(Kinds(*r.formula), std::vector<int>{PTG_REFERR3D});
  }
}

TEST(Biff7Tokens, StringsAreReadInTheCodePage) {
  Rewritten r = Rewrite({0x17, 3, 'x', 0x80, 0xE9});
  ASSERT_EQ(Kinds(*r.formula), std::vector<int>{PTG_STR});
  const _STRING* text = r.formula->At(0)->Text();
  ASSERT_TRUE(text);
  ASSERT_EQ(text->Length(), 3);
  EXPECT_EQ(text->GetAt(0), 'x');
  // Code page 1252 maps 0x80 to U+20AC, so merely widening the bytes would fail here; 0xE9 keeps
  // its value and would not show it.
  EXPECT_EQ(text->GetAt(1), 0x20AC);
  EXPECT_EQ(text->GetAt(2), 0xE9);
}

}  // namespace
}  // namespace zq
