// `_XLS_CELL_Merger`: text overflow. Text wider than its column spills into blank neighbours;
// the spill is written into the cells as merge information (sheet.h `MergeInfo`) so that the
// drawer draws the owner's text from every covered cell, clipped to that cell.
//
// Merge information written here, in document units at 100 %:
//   kWrapOwner: a = width of the whole overflow area (the text's clip box), b = distance from
//     the area's left edge to the owner's left edge, c = width of the box the text is aligned
//     in; `WrapBoxOffset` gives the distance from that box's left edge to the owner's.
//   kWrapRef: a = distance from the area's left edge to this cell's left edge, b = from the
//     alignment box's left edge (negative left of a centred box); owner_row/owner_col the
//     owner cell.
// Merged areas (kOwner: a, b the area's width and height; kRef: a, b the cell's offset in it,
// owner_row/owner_col its top-left cell, range the area's index) are attached by
// `AttachMergedArea`.
#pragma once

#include "base/objects/object.h"
#include "sheet/format/cell_text.h"
#include "sheet/layout/cell_font.h"
#include "sheet/model/sheet.h"

namespace zq {

class _VIEWER;

/// The distance from the alignment box's left edge to the overflow owner's left edge.
inline int WrapBoxOffset(const MergeInfo& m) {
  return m.kind == MergeInfo::kWrapOwner && m.c == m.a ? m.b : 0;
}

/// Attaches merged area `range` (an index of the sheet's merged areas) to the cell at (row,
/// col). The top-left cell becomes the owner; any other position gets a reference once the
/// owner carries its record, its cell created blank when absent. Answers whether something
/// was written.
bool AttachMergedArea(_Xls_Sheet* sheet, int row, int col, int range, int* err);

class _XLS_CELL_Merger final : public _BASE_CLASS {
 public:
  /// The most neighbours one text may cover; a longer text is clipped at the last.
  static constexpr int kMaxSpill = 256;
  /// Overflow records one merger writes into a sheet. Each costs a side record of the sheet;
  /// beyond this, texts stay clipped to their cells, so that a sheet of many long texts still
  /// fits the memory budget.
  static constexpr int kMaxRecords = 1 << 15;
  /// Texts longer than this are measured only as far as an overflow can reach.
  static constexpr size_t kLongText = 256;

  static Owned<_XLS_CELL_Merger> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_XLS_CELL_Merger>(app, err, viewer);
  }
  void Construct(_VIEWER* viewer, int* err);
  void destruct() override;

  /// Computes the overflow of a text cell that is not part of a merged area. Answers whether
  /// merge information was written (the sheet is then marked changed).
  bool Do_Merge(_Xls_Sheet* sheet, int row, int col, int* err);
  /// The width of a cell's formatted text in document units at 100 %, 0 when its format
  /// never lets it overflow.
  int CellTextWidth(_Xls_Sheet* sheet, int row, const XlsCell& cell, int* err);

 private:
  enum Shape { kLeft, kRight, kCenter, kAcross };
  bool Spill(Shape shape, int* err);
  /// Whether the cell at `col` of the row holds nothing and belongs to no area.
  bool IsBlank(int col) const;
  /// The neighbour at `col` when it is blank, created when absent; null otherwise.
  XlsCell* BlankNeighbour(int col, int* err);
  void Cover(int col, int area_offset, int box_offset, int* err);
  int OwnWidth(int col) const;

  _VIEWER* viewer_ = nullptr;
  Owned<_XLS_FMT_STR> format_;
  Owned<_XLS_CELL_FONT> fonts_;
  _Xls_Sheet* sheet_ = nullptr;
  int row_ = -1;
  int col_ = -1;
  int text_width_ = 0;
  const _Xls_Sheet* counted_ = nullptr;  // the sheet `records_` counts for
  int records_ = 0;
};

}  // namespace zq
