/*
 * Feeds hand-written byte streams of spreadsheet formula tokens to the parser and checks the token
 * lists that come out. An id byte starts each token and its operands follow, low byte first.
 * Malformed input is not an error here: err stays 0, the tokens read so far are kept and CutShort
 * tells that reading stopped early. The last two tests turn to failing allocations and
 * pseudo-random bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sheet/formula/expressions.h"

namespace zq {
namespace {

Ref<_XLS_EXPRESSIONS> Parse(std::vector<uint8_t> bytes) {
  int err = 0;
  Ref<_XLS_EXPRESSIONS> f = _XLS_EXPRESSIONS::New(nullptr, std::span<const uint8_t>(bytes), &err);
  EXPECT_EQ(err, 0);
  return f;
}

std::vector<int> Kinds(const _XLS_EXPRESSIONS& f) {
  std::vector<int> kinds;
  for (const FormulaToken& t : f.Tokens()) kinds.push_back(t.Type());
  return kinds;
}

TEST(FormulaParserTest, TokenLayouts) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // Lists just the tokens that are kept. In the array case the ids 0x20 and 0x60 take 7 bytes
    // each and leave nothing, so PTG_MISSARG stands alone.
    std::vector<int> kinds;
    // True when reading stops at a token that lacks bytes or has an id or sub-id the parser does
    // not take. An area needs 8 operand bytes; the case with 4 keeps the PTG_INT before it.
    bool cut;
  } cases[] = {
      {"ref, func, trailing unary minus",
       {0x24, 1, 0, 2, 0xC0, 0x41, 24, 0, 0x13},
       {PTG_REF, PTG_FUNC, PTG_UMINUS},
       false},
      {"empty string in the middle", {0x17, 0, 0, 0x1E, 5, 0, 0x03}, {PTG_STR, PTG_INT, PTG_ADD}, false},
      {"choose with count 2",
       {0x19, 0x04, 2, 0, 1, 0, 2, 0, 3, 0, 0x1D, 1},
       {PTG_ATTRCHOOSE, PTG_BOOL},
       false},
      {"extended sub-id 5 ends quietly", {0x1D, 0, 0x18, 0x05, 0, 0, 0, 0, 0x03}, {PTG_BOOL}, true},
      {"area cut short", {0x1E, 1, 0, 0x25, 1, 0, 2, 0}, {PTG_INT}, true},
      {"array constants take 7 bytes",
       {0x20, 0, 0, 0, 0, 0, 0, 0, 0x60, 1, 2, 3, 4, 5, 6, 7, 0x16},
       {PTG_MISSARG},
       false},
      {"memory area then its sub-expression", {0x26, 0, 0, 0, 0, 5, 0, 0x24, 0, 0, 0, 0}, {PTG_REF}, false},
      {"relative memory tokens carry only a size",
       {0x2E, 5, 0, 0x4C, 0, 0, 0, 0, 0x6F, 3, 0, 0x1E, 1, 0},
       {PTG_REFN, PTG_INT},
       false},
      {"relative memory token cut short", {0x1E, 1, 0, 0x2F, 3}, {PTG_INT}, true},
      {"unknown id ends reading", {0x1E, 1, 0, 0x30, 0x1E, 2, 0}, {PTG_INT}, true},
      {"string longer than the stream", {0x17, 9, 0, 'a'}, {}, true},
      {"3-D tokens and names",
       {0x3A, 1, 0, 2, 0, 3, 0, 0x5B, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0x23, 7, 0, 0, 0, 0x3C, 2, 0, 0, 0, 0, 0},
       {PTG_REF3D, PTG_AREA3D, PTG_NAME, PTG_REFERR3D},
       false},
      {"extended reference", {0x18, 0x02, 3, 0, 0x05, 0xC0}, {PTG_ELFREF}, false},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<_XLS_LINKED_DATA> f =
        _XLS_LINKED_DATA::New(nullptr, 1, 2, 0, 5, std::span<const uint8_t>(c.bytes), &err);
    // Fatal, unlike the checks below, because f is dereferenced next.
    ASSERT_TRUE(f) << c.what;
    EXPECT_EQ(err, 0) << c.what;
    std::vector<int> kinds;
    for (const FormulaToken& t : f->Tokens()) kinds.push_back(t.Type());
    EXPECT_EQ(kinds, c.kinds) << c.what;
    EXPECT_EQ(f->CutShort(), c.cut) << c.what;
  }
}

TEST(FormulaParserTest, FieldsOfTokens) {
  // 0x44 is a reference in the value class: row 3, then column word 0xC005, whose low 14 bits give
  // 5 and whose top two bits are the relative flags. 0x9C40 is 40000, unsigned. In 0x8073 the top
  // bit marks a command and the rest is function 115. The string's flag byte 1 means two bytes a
  // character.
  Ref<_XLS_EXPRESSIONS> f = Parse({0x44, 3,    0,    0x05, 0xC0, 0x1E, 0x40, 0x9C, 0x1E, 0xFF, 0xFF, 0x61,
                                   24,   0,    0x42, 2,    0x73, 0x80, 0x17, 2,    1,    'h',  0,    'i',
                                   0,    0x25, 0,    0,    9,    0,    0xFF, 0x3F, 0xFF, 0x3F});
  ASSERT_EQ(f->Count(), 7);
  const FormulaToken& ref = *f->At(0);
  EXPECT_EQ(ref.Class(), PTG_CLASS_VALUE);
  EXPECT_EQ(ref.Row(), 3);
  EXPECT_EQ(ref.Col(), 5);
  // A single cell fills both ends of the range, so each relative bit shows up as a first and a
  // last flag.
  EXPECT_EQ(ref.Relative(), FormulaToken::kFirstRowRelative | FormulaToken::kLastRowRelative |
                                FormulaToken::kFirstColRelative | FormulaToken::kLastColRelative);
  EXPECT_EQ(f->At(1)->Number(), 40000);
  EXPECT_EQ(f->At(2)->Number(), 65535);
  EXPECT_EQ(f->At(3)->Type(), PTG_FUNC);  // array class, same kind
  EXPECT_EQ(f->At(3)->Class(), PTG_CLASS_ARRAY);
  EXPECT_EQ(f->At(3)->FuncType(), 24);
  EXPECT_EQ(f->At(4)->FuncType(), 115);
  EXPECT_EQ(f->At(4)->FuncParams(), 2);
  EXPECT_TRUE(f->At(4)->Command());
  ASSERT_EQ(f->At(5)->Type(), PTG_STR);
  EXPECT_EQ(f->At(5)->Text()->Length(), 2);
  EXPECT_EQ(f->At(5)->Text()->GetAt(1), 'i');
  EXPECT_EQ(f->At(6)->LastCol(), 16383);
  EXPECT_FALSE(f->CutShort());

  // Choose attributes keep their jump offsets, each its own, through the removal of the others.
  f = Parse({0x19, 0x04, 2, 0, 1, 0, 2, 0, 3, 0, 0x19, 0x08, 4, 0, 0x19, 0x04, 0, 0, 9, 0});
  // A choose attribute carries one offset more than its count: count 2 brings 1, 2, 3 and count 0
  // brings 9. The 0x08 attribute between them is dropped.
  ASSERT_EQ(Kinds(*f), (std::vector<int>{PTG_ATTRCHOOSE, PTG_ATTRCHOOSE}));
  const auto first = f->JumpOffsets(*f->At(0)), second = f->JumpOffsets(*f->At(1));
  EXPECT_EQ(std::vector<uint16_t>(first.begin(), first.end()), (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(std::vector<uint16_t>(second.begin(), second.end()), (std::vector<uint16_t>{9}));
  // This token was not read from f, so there are no offsets to find for it.
  EXPECT_TRUE(f->JumpOffsets(FormulaToken::AttrChoose(2)).empty());
}

TEST(FormulaParserTest, AreaFieldsAndThreeDimensionalCopies) {
  // The area's first column word 0xC005 has both relative bits, its last, 0x3FFF, has none. In the
  // 3-D reference 0x8003 is column 3 with the row bit alone.
  Ref<_XLS_EXPRESSIONS> f = Parse({0x25, 0, 0, 9, 0, 0x05, 0xC0, 0xFF, 0x3F, 0x3A, 2, 0, 7, 0, 3, 0x80});
  const FormulaToken& area = *f->At(0);
  EXPECT_EQ(area.FirstRow(), 0);
  EXPECT_EQ(area.LastRow(), 9);
  EXPECT_EQ(area.FirstCol(), 5);
  EXPECT_EQ(area.LastCol(), 16383);
  EXPECT_EQ(area.Relative(), FormulaToken::kFirstRowRelative | FormulaToken::kFirstColRelative);

  // Starts with -1 in its fields, so the values checked after GetArea3D must have been written by
  // it.
  FormulaToken copy = FormulaToken::UnsetArea3D();
  EXPECT_EQ(copy.Class(), PTG_CLASS_UNSET);
  EXPECT_EQ(copy.FirstRow(), -1);
  EXPECT_EQ(copy.LastCol(), -1);
  EXPECT_EQ(copy.Sheet(), -1);
  // Passes over the plain area at index 0 and widens the 3-D cell to an area whose first and last
  // ends are equal.
  ASSERT_TRUE(f->GetArea3D(&copy));
  EXPECT_EQ(copy.Type(), PTG_AREA3D);
  EXPECT_EQ(copy.Sheet(), 2);
  EXPECT_EQ(copy.FirstRow(), 7);
  EXPECT_EQ(copy.LastRow(), 7);
  EXPECT_EQ(copy.FirstCol(), 3);
  EXPECT_EQ(copy.LastCol(), 3);
  EXPECT_EQ(copy.Relative(), FormulaToken::kFirstRowRelative | FormulaToken::kLastRowRelative);
  EXPECT_FALSE(Parse({0x24, 0, 0, 0, 0})->GetArea3D(&copy));

  // A derived area gives its original only when asked for it.
  int err = 0;
  Ref<_XLS_LINKED_DATA> link = _XLS_LINKED_DATA::New(nullptr, 1, &err);
  // Rows 0 to 9 of column 1 on sheet 4; the original set next is row 3, column 2 on sheet 5, so
  // the two answers cannot be confused.
  link->AddFormula(FormulaToken::AreaRef(PTG_AREA3D, 0, 0, 9, 1, 1, 4), &err);
  link->SetOriginal(0, FormulaToken::CellRef(PTG_REF3D, 0, 3, 2, 5), &err);
  ASSERT_TRUE(link->GetArea3D(&copy));
  EXPECT_EQ(copy.Sheet(), 4);
  EXPECT_EQ(copy.LastRow(), 9);
  ASSERT_TRUE(link->GetArea3D(&copy, true));
  EXPECT_EQ(copy.Sheet(), 5);
  EXPECT_EQ(copy.FirstRow(), 3);
  EXPECT_EQ(copy.LastCol(), 2);
}

TEST(FormulaParserTest, AttributesRemovedButSumKept) {
  // ABS(SUM(A1:A5)) with a leading volatile attribute and a space attribute.
  Ref<_XLS_EXPRESSIONS> f = Parse(
      {0x19, 0x01, 0, 0, 0x25, 0, 0, 4, 0, 0, 0, 0, 0, 0x19, 0x10, 0, 0, 0x19, 0x40, 0, 1, 0x41, 24, 0});
  // Of five tokens in the stream, the volatile and space attributes go and three stay.
  EXPECT_EQ(Kinds(*f), (std::vector<int>{PTG_AREA, PTG_ATTR, PTG_FUNC}));
  EXPECT_EQ(f->At(1)->Index(), ATTR_SUM);
  EXPECT_EQ(f->FindFunc(0)->FuncType(), 24);
  // Positions count the kept tokens, not the bytes or the removed attributes.
  EXPECT_EQ(f->At(2)->Position(), 2);
  // Arguments are row, then column: row 1 of column 0 lies in A1:A5, while column 1 lies outside
  // it.
  EXPECT_TRUE(f->HasReference(1, 0));
  EXPECT_FALSE(f->HasReference(3, 1));
  EXPECT_FALSE(f->HasCalculater());
  EXPECT_TRUE(Parse({0x24, 0, 0, 0, 0, 0x1E, 1, 0, 0x0B})->HasCalculater());
  EXPECT_FALSE(Parse({0x24, 0, 0, 0, 0, 0x1E, 1, 0, 0x07})->HasCalculater());  // power is no mark
}

TEST(FormulaParserTest, ShortageOfMemoryIsReportedAndFreesEverything) {
  const std::vector<uint8_t> bytes = {0x17, 2, 0, 'a', 'b', 0x24, 0, 0, 0, 0, 0x1E, 1, 0, 0x42, 3, 0x78, 0};
  const uint64_t before = ext_bytes_in_use();
  // Moves the failure through successive allocations; once n exceeds what New needs, the parse
  // succeeds.
  for (int n = 1; n < 8; ++n) {
    testing::FailAllocationAfter(n);
    int err = 0;
    Ref<_XLS_EXPRESSIONS> f = _XLS_EXPRESSIONS::New(nullptr, std::span<const uint8_t>(bytes), &err);
    // Set back before the checks, so that the forced failure is confined to New.
    testing::FailAllocationAfter(0);
    // Either all four tokens or ERR_NO_MEMORY; a shortened list with err 0 would fail.
    EXPECT_TRUE(f ? err == 0 && f->Count() == 4 : err == ERR_NO_MEMORY) << n;
  }
  EXPECT_EQ(ext_bytes_in_use(), before);
}

TEST(FormulaParserTest, EveryByteStreamEnds) {
  // Random streams never hang and never read outside their bytes.
  uint32_t seed = 12345;
  // Lengths run from 0 to 39, so the empty stream is covered too.
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(round % 40);
    // The fixed seed gives the same streams on each run, and unsigned arithmetic wraps by
    // definition.
    for (uint8_t& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    int err = 0;
    Ref<_XLS_EXPRESSIONS> f = _XLS_EXPRESSIONS::New(nullptr, std::span<const uint8_t>(bytes), &err);
    ASSERT_TRUE(f);
    EXPECT_EQ(err, 0);
    // A token takes at least its id byte, so there can be no more tokens than bytes.
    EXPECT_LE(f->Count(), static_cast<int>(bytes.size()));
  }
}

}  // namespace
}  // namespace zq
