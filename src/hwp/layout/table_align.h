// Table layout: column edges and row heights from the cells' stated sizes and their laid-out
// text, and the cutting of a table into the parts that stand on successive pages.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "hwp/layout/objects.h"
#include "hwp/layout/para_align.h"

namespace zq {

class _HWP_TABLE;
class _HWP_PARA_LISTS;

/// One cell as laid out: its box in the table and the inner margins of its text.
struct HwpCellBox {
  _HWP_PARA_LISTS* list = nullptr;
  int row = 0, row_span = 1;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t pad_left = 0, pad_top = 0, pad_right = 0, pad_bottom = 0;
  int32_t content = 0;  // height of the cell's paragraphs (their extent across, when vertical)
  /// The character-width type of the cell's text (`HwpWidthType` of its list's direction).
  int width_type = CHAR_WIDTH_HORZ;

  /// Where the lines of a vertical cell start, leftwards from here: its right edge inset by the
  /// margin before its lines, the left one, as the cell's horizontal text is.
  int32_t VerticalRight() const { return x + width - pad_left; }
};

/// A table's layout, kept in the table's layout slot. Lengths are document units from the
/// table's top-left corner.
class _HWP_TABLE_LAYOUT final : public _REF_CLASS {
 public:
  static Ref<_HWP_TABLE_LAYOUT> New(void* app, int* err) { return Make<_HWP_TABLE_LAYOUT>(app, err); }
  void Construct(int* err) {
    cells.SetApp(app());
    row_top.SetApp(app());
  }

  int32_t width = 0, height = 0;
  Array<HwpCellBox> cells;
  /// The top of each row, and the table's height after the last.
  Array<int32_t> row_top;

  int RowCount() const { return row_top.Size() > 0 ? row_top.Size() - 1 : 0; }
  static const _HWP_TABLE_LAYOUT* Of(const _HWP_TABLE* table);
  /// A reference that keeps a table's layout alive on a page after the table is laid out again.
  static Ref<_HWP_TABLE_LAYOUT> Hold(const _HWP_TABLE_LAYOUT* layout) {
    return Ref<_HWP_TABLE_LAYOUT>(const_cast<_HWP_TABLE_LAYOUT*>(layout));
  }

  /// Where the part of the table that starts at `from` (a y in the table) ends when it may take
  /// `room`: at the last row edge that fits and that no cell spans across; with `inside_rows`,
  /// lower where an edge that cuts through no line of any cell fits, else below the shortest line
  /// that starts the part, which then takes more than the room (at `from + room` when no line
  /// starts there). Answers `from` when nothing fits.
  int32_t CutBelow(int32_t from, int32_t room, bool inside_rows, int* err) const;

 private:
  /// Whether a cell spans across table height `y`.
  bool Spans(int32_t y) const;
  /// The lowest y in (from, limit] that cuts through no line of any cell; `from` when none, and
  /// then, with `first_bottom`, the bottom of the shortest line below `from` there (0: none).
  int32_t LineCut(int32_t from, int32_t limit, int* err, int32_t* first_bottom = nullptr) const;
};

/// The border fill a cell is filled and framed with: its own, else the table's; null for none.
const HwpBorderFill* HwpCellBorderFill(const _HWP_DocInfo* info, const _HWP_TABLE* table,
                                       const HwpCellBox& cell);

/// Lays a table out a piece at a time, so that a long table takes several turns of layout: first
/// its grid and column edges, then its cells one by one, a few paragraphs of a cell at a time,
/// then its rows. The finished layout is kept in the table.
class HwpTableAligner {
 public:
  void SetApp(void* app) { edge_.SetApp(app); }

  /// Starts on `table`, dropping any table begun before.
  void Start(_HWP_TABLE* table, int* err);
  /// Lays out cells until the context's work reaches `budget`, then the rows once every cell is
  /// done; true when the table is laid out (or nothing is begun).
  bool Step(HwpLayoutContext& ctx, int depth, int64_t budget, int* err);
  /// The table being laid out; null when none is.
  const _HWP_TABLE* Table() const { return table_; }
  /// Drops the table begun, if any.
  void Stop() {
    table_ = nullptr;
    layout_.reset();
  }

 private:
  /// Begins on cell `next_cell_`; false for a cell outside the grid, which is left out.
  bool StartCell(int depth);
  void Rows(int* err);

  _HWP_TABLE* table_ = nullptr;
  Ref<_HWP_TABLE_LAYOUT> layout_;
  int rows_ = 0, columns_ = 0;
  int next_cell_ = 0;
  bool in_cell_ = false;  // `cell_` is begun and its text partly laid out
  HwpCellBox cell_;
  HwpListAligner text_;
  Array<int32_t> edge_;  // column edges, found before any cell is laid out
};

/// A table or a drawing's text inside a list (a cell's, most often) laid out ahead of its
/// paragraph, over turns of its own.
class HwpNestedTable final : public _BASE_CLASS {
 public:
  void Construct(int*) { aligner.SetApp(app()); }

  HwpTableAligner aligner;
  HwpDrawingTexts texts;
  const _HWP_CHAR* item = nullptr;  // the table or drawing control begun last; null before the first
};

/// Lays out the table and its cells' paragraphs in one go; answers the layout kept in the table.
const _HWP_TABLE_LAYOUT* HwpLayoutTable(HwpLayoutContext& ctx, _HWP_TABLE* table, int depth, int* err);

}  // namespace zq
