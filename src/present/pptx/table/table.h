// PresentationML tables (`a:tbl`) become drawing objects as they are read: one group for the
// table, and for every visible cell a group holding a text shape (the cell's fill and text) and
// a group of border lines. Merged cells become one larger cell; a background shape lies under
// the cells when a cell has no fill of its own. Each cell takes one part of the table style
// (first or last row or column, a band, or none) over the whole-table part.
//
// Cells are laid out in 1/576 inch; the frame then scales the whole group to its own extent, so
// only proportions matter. Rows do not grow with their text.
#pragma once

#include "base/containers/array.h"
#include "drawing/model/draw_object.h"
#include "ooxml/xml/handler.h"
#include "present/pptx/table/table_styles.h"

namespace zq {

class _7_P_VIEWER;

/// The properties of one table (`a:tblPr`).
class _P_TablePrty final : public _REF_CLASS {
 public:
  static Ref<_P_TablePrty> New(void* app, int* err) { return Make<_P_TablePrty>(app, err); }
  /// The style's table background, else the table's own fill.
  _FILL_STYLE* TableBackground() const {
    return style && style->background ? style->background.get() : background.get();
  }
  Ref<_P_TableStyle> style;
  Ref<_FILL_STYLE> background;
  bool band_col = false, band_row = false, first_col = false, first_row = false, last_col = false,
       last_row = false;

 private:
  void destruct() override {
    style.reset();
    background.reset();
  }
};

class _P_Table_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Table_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Table_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err);
  /// A table in a frame of `cx` x `cy` EMU.
  void Begin(int cx, int cy, int* err);
  void Close() override;
  Ref<_DRAW_GROUP> TakeGroup() { return std::move(table_); }

  // What the row and cell handlers ask of the table.
  void StartRow(int height_emu, int* err);
  void EndRow(int* err);
  /// The cell group at (row, column) spanning that many rows and columns; null for a covered
  /// cell. `part` and `text` receive the style part and text style it takes.
  Ref<_DRAW_GROUP> Create_Cell(int column, int rowSpan, int gridSpan, int* err);
  /// A finished cell: its border lines (from its own border over the style's) are made when its
  /// row ends, once the row's height is known.
  void EndCell(_DRAW_GROUP* cell, _P_CellBorder* own, int column, int gridSpan, int rowSpan, int* err);
  /// The style part the current cell takes (none without style).
  _P_TblStyleItem* CellPart() const { return cell_part_; }
  _PPT_CHAR_STYLE* CellText() const { return cell_text_; }
  int Row() const { return row_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  struct Merge {
    _DRAW_GROUP* cell;  // held by the table group
    int rows_left;
  };
  /// A cell of the current row, waiting for the row's height.
  struct RowCell {
    _DRAW_GROUP* cell;  // held by the table group
    Ref<_P_CellBorder> own;
    _P_TblStyleItem* part;
    int column, grid_span, row_span;
  };
  void Update_CellBorder(_DRAW_GROUP* cell, const _P_CellBorder* own, int column, int gridSpan, int* err);
  /// The height, 1/576 inch, that the text of a cell needs: its text laid out at the cell's
  /// width, and its top and bottom insets.
  int TextHeight(_DRAW_GROUP* cell, int* err);
  _P_TblStyleItem* TableStyleItem(int column) const;
  bool IsLastRow() const;
  int ColumnsWidth(int first, int count) const;
  int Allowance(_LINE_STYLE* line) const;
  void Set_TablePrty(_P_TablePrty* props);

  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_DRAW_GROUP> table_;
  int cx_ = 0, cy_ = 0;
  Array<int> columns_;  // widths, 1/576 inch
  Array<int64_t> column_starts_;
  Ref<_P_TablePrty> props_;
  _P_TblStyleItem* whole_ = nullptr;  // of the properties' style
  Array<Merge> merges_;
  Array<RowCell> row_cells_;
  int row_ = -1;
  int row_top_ = 0;
  int row_height_ = 0;
  int64_t row_emu_ = 0;
  int64_t position_emu_ = 0;
  int row_top_allowance_ = 0, row_bottom_allowance_ = 0, last_bottom_allowance_ = 0;
  int last_row_allowance_ = 0;
  int height_ = 0;
  _P_TblStyleItem* cell_part_ = nullptr;
  _PPT_CHAR_STYLE* cell_text_ = nullptr;
  bool background_needed_ = false;
  Ref<_XML_Prog_Hcy> grid_, props_handler_, row_handler_;
};

}  // namespace zq
