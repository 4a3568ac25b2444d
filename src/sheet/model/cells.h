// Rows, cells and column ranges of a sheet.
//
// Cells are values of 16 bytes kept in their row, sorted by column: a number, or the index of
// the cell's text in the workbook's string table, with its column, XF index and kind. What
// only a few cells carry (a formula that can be evaluated, merge information written by
// layout, a note) lives in the sheet's side table, keyed by position, and the cell
// says that it has such a record by one flag. So a sheet of a few hundred thousand cells fits
// the memory budget with room to draw.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "sheet/format/cell_text.h"
#include "sheet/formula/evaluator.h"
#include "sheet/model/sheet_objects.h"
#include "sheet/model/table.h"

namespace zq {

/// The grid of the newest format; walks over rows or columns stop here.
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetCols = 16384;

enum CellKind : uint8_t { CELL_BLANK = 0, CELL_NUMBER = 1, CELL_BOOL = 2, CELL_ERROR = 3, CELL_TEXT = 4 };

struct XlsCell {
  static constexpr uint16_t kNoXf = 0xFFFF;
  enum Flag : uint8_t {
    kPhonetic = 1,   // the cell shows its phonetic text
    kAligned = 2,    // layout has settled the cell's overflow
    kExtra = 4,      // the sheet's side table has a record for the cell
    kFuncError = 8,  // an error that a formula stored as its result (not one of NA())
  };

  union {
    double number;    // CELL_NUMBER
    uint32_t string;  // CELL_TEXT: index in the workbook's string table
  };
  uint16_t col = 0;
  uint16_t xf = kNoXf;
  uint8_t kind = CELL_BLANK;
  uint8_t code = 0;  // CELL_BOOL 0/1, CELL_ERROR the BIFF error code
  uint8_t flags = 0;
  uint8_t spare = 0;

  XlsCell() : number(0) {}
  static XlsCell Blank(int col, int xf);
  static XlsCell Number(int col, int xf, double value);
  static XlsCell Bool(int col, int xf, bool value);
  static XlsCell Error(int col, int xf, int code);
  static XlsCell Text(int col, int xf, uint32_t string);

  /// The XF index, -1 where the column's format applies.
  int Xf() const { return xf == kNoXf ? -1 : xf; }
  bool Has(Flag f) const { return flags & f; }
  bool IsBlank() const { return kind == CELL_BLANK; }
  bool IsError() const { return kind == CELL_ERROR; }
};
static_assert(sizeof(XlsCell) == 16, "cells are kept small");

/// Per-cell merge information, written by layout: 1 owner of a merged area, 2 other cell of a
/// merged area, 3 cell whose text overflows, 4 neighbour covered by an overflow.
struct MergeInfo {
  enum Kind : uint8_t { kNone = 0, kOwner = 1, kRef = 2, kWrapOwner = 3, kWrapRef = 4 };
  uint8_t kind = kNone;
  // kOwner: width, height of the whole area; kRef: offsets left and above the cell;
  // kWrapOwner: total width, left extension, own width; kWrapRef: first and second offset.
  int a = 0, b = 0, c = 0;
  int owner_row = -1, owner_col = -1;  // kRef, kWrapRef
  int range = -1;                      // kOwner, kRef: index of the sheet's merged area

  /// Covered by another cell ("merged" in the drawers' sense).
  bool IsMerged() const { return kind == kRef || kind == kWrapRef; }
};

/// A formula kept for evaluation; its stored result is the cell's value until evaluated.
class _X_FORMULA_CELL final : public _BASE_CLASS {
 public:
  FormulaCell cell;
};

/// What only a few cells carry.
struct CellExtra {
  MergeInfo merge;
  Ref<_X_NoteSh> note;
  Owned<_X_FORMULA_CELL> formula;

  bool Empty() const { return !merge.kind && !note && !formula; }
};

class _XLS_ROW final : public _BASE_CLASS {
 public:
  static Owned<_XLS_ROW> New(void* app, int row, int* err) { return Make<_XLS_ROW>(app, err, row); }
  void Construct(int row, int*) {
    this->row = row;
    cells_.SetApp(app());
  }

  XlsCell* FindCell(int col);
  const XlsCell* FindCell(int col) const { return const_cast<_XLS_ROW*>(this)->FindCell(col); }
  std::span<XlsCell> Cells() { return cells_.Span(); }
  std::span<const XlsCell> Cells() const { return cells_.Span(); }
  /// The index of the first cell at or right of `col`.
  int LowerBound(int col) const;
  int FirstCol() const { return cells_.Empty() ? -1 : cells_[0].col; }
  int LastCol() const { return cells_.Empty() ? -1 : cells_.Last().col; }

  int row = -1;
  int height = -1;  // twips; -1 the sheet's default
  int reserved = 0;
  int xf = -1;
  uint8_t outline = 0, collapsed = 0, hidden = 0, custom_height = 0, has_format = 0;
  uint8_t thick_top = 0, thick_bottom = 0;

 private:
  // Cells are added through the sheet, which keeps the used range.
  friend class _Xls_Sheet;
  /// Adds a cell, or replaces the one at its column. Answers the stored cell.
  XlsCell* AddCell(const XlsCell& cell, int* err);

  Array<XlsCell> cells_;
};

/// Column information over a range of columns.
struct ColInfo {
  int first = -1;
  int last = -1;
  int width = 0;  // 1/256 of a character of the default font
  int xf = -1;
  uint8_t hidden = 0;
  uint8_t outline = 0;
  uint8_t collapsed = 0;
};

}  // namespace zq
