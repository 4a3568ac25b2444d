// The references of defined names and chart series as they are written ("Sheet1!$A$1:$B$2",
// "'My sheet'!$A:$C"), read before any workbook is asked which sheet they name.
#pragma once

#include <cstdint>
#include <span>

namespace zq {

/// One cell, area, run of whole columns or run of whole rows. Coordinates are 0-based and in
/// ascending order; whole columns have no rows and whole rows no columns (-1 for both ends).
struct CellReferenceText {
  /// The sheet name, its quotes taken off (a quoted name keeps its apostrophes doubled); empty
  /// when the text names no sheet.
  std::span<const uint16_t> sheet;
  bool quoted = false;
  int first_row = -1, last_row = -1;
  int first_col = -1, last_col = -1;

  bool WholeColumns() const { return first_row < 0; }
  bool WholeRows() const { return first_col < 0; }
  /// One cell: a single column and row, never a single whole column ("$A:$A") or row ("$1:$1").
  bool IsCell() const {
    return first_row >= 0 && first_col >= 0 && first_row == last_row && first_col == last_col;
  }
};

/// Reads a reference that may begin with a sheet name and "!". Of a list ("A:A,1:2") only the
/// first reference is read. A "$" before the column or the row is optional; column letters are
/// upper case. False for anything else ("#REF!", a constant, a formula), for mixed ends ("$A$1:$C"),
/// for a lone column or row that is not written as a run ("$C", "$12") and for places outside the
/// grid of 16,384 columns and 1,048,576 rows.
bool ReadCellReference(std::span<const uint16_t> text, CellReferenceText* out);

/// The same for text that holds no sheet name: the sheet is given apart.
bool ReadCellArea(std::span<const uint16_t> text, CellReferenceText* out);

}  // namespace zq
