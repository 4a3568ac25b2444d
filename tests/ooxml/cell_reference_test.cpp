/*
 * Feeds UTF-16 reference texts to ReadCellReference and ReadCellArea and compares what they store
 * in a CellReferenceText: sheet name, quoting and zero-based corners. Units turns a literal into
 * the span the readers take, and Text copies a span back into a string that can be compared.
 * Accepted and refused texts sit in two tables, so a new form is covered by adding a row;
 * ReadCellArea has a test of its own.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "ooxml/values/cell_reference.h"

namespace zq {
namespace {

// The span borrows the characters, so the text behind the view must outlive it. The literals used
// here last for the whole run.
std::span<const uint16_t> Units(std::u16string_view text) {
  return {reinterpret_cast<const uint16_t*>(text.data()), text.size()};
}

std::u16string Text(std::span<const uint16_t> units) { return {units.begin(), units.end()}; }

TEST(CellReference, ReadsSheetAndCorners) {
  struct Case {
    std::u16string_view text;
    std::u16string_view sheet;
    bool quoted;
    // Rows and columns count from zero and both ends are inclusive: $AA$10:$AB$20 gives rows 9 to
    // 19 and columns 26 to 27. An axis the text doesn't name holds -1 at both ends, as the rows do
    // for $A:$C.
    int first_row, last_row, first_col, last_col;
  } cases[] = {
      {u"Sheet1!$A$1:$B$2", u"Sheet1", false, 0, 1, 0, 1},
      {u"$AA$10:$AB$20", u"", false, 9, 19, 26, 27},
      {u"Sheet1!$A:$C", u"Sheet1", false, -1, -1, 0, 2},
      {u"Data!$1:$20", u"Data", false, 0, 19, -1, -1},
      {u"S!$A$2:$A$3", u"S", false, 1, 2, 0, 0},
      {u"S!$A$1:$A$1", u"S", false, 0, 0, 0, 0},
      // Corners in either order, and references without "$", as the writing program reads them.
      {u"S!$C$9:$A$2", u"S", false, 1, 8, 0, 2},
      {u"Sheet1!B7", u"Sheet1", false, 6, 6, 1, 1},
      {u"$XFD$1048576", u"", false, 1048575, 1048575, 16383, 16383},
      // A quoted name may hold "!", "," and doubled apostrophes; only a list's first item counts.
      {u"'It''s, here!'!$A:$B", u"It''s, here!", true, -1, -1, 0, 1},
      {u"Other!$1:$2,Other!$A:$A", u"Other", false, 0, 1, -1, -1},
      {u"$B$3,Other!$A:$A", u"", false, 2, 2, 1, 1},
  };
  for (const Case& c : cases) {
    const std::string label(c.text.begin(), c.text.end());
    CellReferenceText place;
    ASSERT_TRUE(ReadCellReference(Units(c.text), &place)) << label;
    EXPECT_EQ(Text(place.sheet), c.sheet) << label;
    EXPECT_EQ(place.quoted, c.quoted) << label;
    EXPECT_EQ(place.first_row, c.first_row) << label;
    EXPECT_EQ(place.last_row, c.last_row) << label;
    EXPECT_EQ(place.first_col, c.first_col) << label;
    EXPECT_EQ(place.last_col, c.last_col) << label;
  }
}

// Some rows sit one step past a limit: XFE is column 16384 where XFD, the last one read, is 16383.
// A lone $C or $12 is refused although the pairs $A:$C and $1:$20 are read, and corners of
// different kinds don't mix.
TEST(CellReference, RefusesWhatIsNoReference) {
  const std::u16string_view cases[] = {u"#REF!",      u"Data!#REF!", u"0.5",        u"SUM(Sheet1!A1:A3)",
                                       u"Sheet1!a1",  u"$A$1:$C",    u"$A:$1",      u"$XFE$1",
                                       u"$A$1048577", u"'Open!$A$1", u"'Name'$A$1", u"",
                                       u"Data!ABC",   u"Data!$C",    u"$12"};
  for (std::u16string_view text : cases) {
    CellReferenceText place;
    EXPECT_FALSE(ReadCellReference(Units(text), &place)) << std::string(text.begin(), text.end());
  }
}

// A sheet prefix makes ReadCellArea fail instead of being skipped, so callers must hand it the
// bare area.
TEST(CellReference, AreaWithSheetGivenApartReadsNoName) {
  CellReferenceText place;
  ASSERT_TRUE(ReadCellArea(Units(u"$B$2:$C$3"), &place));
  EXPECT_TRUE(place.sheet.empty());
  EXPECT_EQ(place.last_col, 2);
  EXPECT_FALSE(ReadCellArea(Units(u"Data!$B$2"), &place));
}

}  // namespace
}  // namespace zq
