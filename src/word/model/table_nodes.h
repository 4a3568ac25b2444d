// Table rows and cells as nodes of the Word model. A row's properties carry its table properties;
// its cells are chained below it, each with its own chain of paragraphs, which may hold rows again.
#pragma once

#include <cstdint>

#include "word/model/paragraphs.h"
#include "word/model/positioned.h"
#include "word/model/records.h"
#include "word/model/table_style.h"

namespace zq {

class _W_CELL_PARA;
class _W_DOCUMENT;

class _W_TABLE_PARA final : public _W_BASE_PARA {
 public:
  static Ref<_W_TABLE_PARA> New(void* app, Ref<_W_PARA_STYLE> props, int* err);

  int Type() const override { return kParaRow; }
  void CleanLines() override;

  /// Links `cell` (in no chain) after the row's last cell and takes a reference on it.
  void AppendCell(_W_CELL_PARA* cell);
  /// Numbers the cells by grid column (each next column = previous + span, a span of -1
  /// counting 1), stopping after `itcMac` columns, and takes the first cell's CP.
  void SetCellPara();
  _W_CELL_PARA* BeginCell() const;
  _W_CELL_PARA* EndCell() const;
  static bool IsCellEmpty(const _W_CELL_PARA* cell);
  bool isLast(const _W_CELL_PARA* cell) const;
  /// The cell starting at boundary `x` exactly; null when none.
  _W_CELL_PARA* CellPara_DxaCenterAt(int x) const;

  _W_TABLE_STYLE* TableStyle() const { return ParaStyle() ? ParaStyle()->TableStyle() : nullptr; }
  int TableStyle_jc() const { return TableStyle() ? TableStyle()->jc : 0; }
  int ItcMac() const { return TableStyle() ? TableStyle()->ItcMac() : 0; }
  /// Last boundary less the first, twips.
  int Width() const;
  bool IsWrapTable() const { return TableStyle() && TableStyle()->IsWrapTable(); }
  /// First (last) row of its table block: the neighbour is no row of the same cells.
  bool IsRowTop() const { return !PrevTablePara(); }
  bool IsRowBottom() const { return !NextTablePara(); }
  _W_TABLE_PARA* PrevTablePara() const;
  _W_TABLE_PARA* NextTablePara() const;

  /// The top cell of the vertical merge that `cell` continues (the cell itself when it continues
  /// none); cached per cell, so walking a table down costs one step per row.
  _W_CELL_PARA* VertTopCell(_W_CELL_PARA* cell) const;
  /// Whether the row below continues the vertical merge of `cell`. A merge that no row continues
  /// is laid out as an ordinary cell.
  bool IsMergeContinued(const _W_CELL_PARA* cell) const;
  /// The cell of the next row of the block that starts where `cell` starts; null when none.
  _W_CELL_PARA* CellBelow(const _W_CELL_PARA* cell) const;

  /// The row's floating objects, made with the row.
  _W_SPEC_DRAW_ARRAY* Objects() const { return objects_.get(); }
  void SetTable(Ref<_W_TABLE> table) { table_ = std::move(table); }
  _W_TABLE* Table() const { return table_.get(); }
  /// Moves every floating object whose top lies in [top, top + height) by (dx, y - top) onto
  /// `page_objects` and out of the row; an add failure stops. The piece at top 0 also takes the
  /// objects above the row, and those that stand by the page rather than by the text (they move
  /// only along an axis that follows the text). `carrier` is the key of the floating table the
  /// row stands in (-1 in the flow); the objects remember it. An object already on
  /// `page_objects` (the row laid out again) is not added twice.
  void AbsoluteObject(_W_SPEC_DRAW_ARRAY* page_objects, int height, int dx, int y, int top, int* err,
                      int carrier = -1);

  // Row line records, document units.
  void AddLine(Owned<_W_LINE_REC> line) { lines_.Append(std::move(line)); }
  _W_LINE_REC* GetLineInfo(int y) const { return lines_.LineAt(y); }
  _W_LINE_REC* GetEndLineInfo(int y) const { return lines_.LineContaining(y); }
  int LinePos(const _W_LINE_REC* line) const { return lines_.Contains(line) ? line->Top() : -1; }
  /// Keeps the records above `y`; the laid-out height becomes `y` (0 when none remain).
  void DeleteLines(int y);

  int32_t low_height = -1;  // cached lowest row height, -1 when not computed
  // Layout: the cells that head or go on with a vertical merge into the row below take no
  // height here; the merge's last row takes what its text still needs.
  int8_t merges_shared = 0;

 protected:
  WParaChain* Children() override { return &cells_; }

 private:
  WParaChain cells_;
  _W_LINE_CHAIN lines_;
  Ref<_W_SPEC_DRAW_ARRAY> objects_;
  Ref<_W_TABLE> table_;
};

class _W_CELL_PARA final : public _W_BASE_PARA {
 public:
  static Ref<_W_CELL_PARA> New(void* app, int* err) { return Make<_W_CELL_PARA>(app, err); }

  int Type() const override { return kParaCell; }
  void CleanLines() override;

  /// Links `para` (in no chain) at the end of the cell's content and takes a reference on it.
  void AppendPara(_W_BASE_PARA* para);
  _W_BASE_PARA* FirstPara() const { return content_.First(); }
  _W_BASE_PARA* LastPara() const { return content_.Last(); }
  WParaChain* Content() { return &content_; }
  bool IsEmbed(const _W_BASE_PARA* para) const;

  void SetTC(Ref<_W_TC> tc) { tc_ = std::move(tc); }
  _W_TC* TC() const { return tc_.get(); }
  bool IsVertical() const { return tc_ && tc_->IsVertical(); }
  /// The span from the descriptors of this cell and those following: 0 for a merged
  /// continuation, else the columns of this cell and of the horizontally merged cells that
  /// follow (one each, or the span each was read with).
  void CalcColSpan();
  /// Width in twips by the row's boundaries.
  int CellWidth(const _W_TABLE_STYLE* props) const;
  /// Columns covered by first..last (last null: to the chain's end).
  static int CellCount(const _W_CELL_PARA* first, const _W_CELL_PARA* last);
  _W_CELL_PARA* NextCell() const;

  // Cell line records, document units.
  void AddLine(Owned<_W_LINE_REC> line) { lines_.Append(std::move(line)); }
  _W_LINE_REC* LastLine() const { return lines_.Last(); }
  _W_LINE_REC* GetLineInfo(int y) const { return lines_.LineAt(y); }
  _W_LINE_REC* GetEndLineInfo(int y) const { return lines_.LineContaining(y); }
  /// Keeps the slices that end at or above `y`.
  void KeepLinesAbove(int y) { lines_.KeepAbove(y); }

  /// Part of a vertical merge, as its top or as a continuation.
  bool IsVertMerged() const { return tc_ && tc_->f.fVertMerge; }
  bool IsVertRestart() const { return tc_ && tc_->f.fVertMerge && tc_->f.fVertRestart; }

  int32_t column = -1;  // first grid column; -1 marks the end of the row's cells
  int32_t span = -1;    // columns covered; -1 not known; 0 merged into a neighbour
  int32_t x_offset = -1;
  int32_t width = -1;
  int32_t content_height = -1;
  int32_t margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  // Half the bottom border's width: kept clear of by content aligned to the cell's foot, though
  // the row does not grow by it.
  int32_t border_bottom = 0;
  int32_t shd = -1;  // .docx cell shading index
  int8_t first_cell = 0;
  int8_t last_cell = 0;
  int8_t row_top = 0;
  int8_t row_bottom = 0;

  // Layout's cursor while the cell's row is cut into pieces.
  _W_BASE_PARA* cur_para = nullptr;
  int32_t cur_offset = -1;
  int32_t used_height = 0;
  int32_t carried_height = 0;
  int8_t vertical = 0;
  int8_t first_piece = 1;

 protected:
  WParaChain* Children() override { return &content_; }

 private:
  friend class _W_TABLE_PARA;
  WParaChain content_;
  _W_LINE_CHAIN lines_;
  Ref<_W_TC> tc_;
  mutable _W_CELL_PARA* vert_top_ = nullptr;  // cache of `VertTopCell`, a cell of the same table
};

/// The first line at or below offset `y` (with the space before) of `para`: for a row, the line
/// at that depth of its first cell's content. `*below` gets the offset just under the line, in
/// `para`'s terms. Null past the node's lines.
const _W_LINE_REC* QueryTextLine(const _W_BASE_PARA* para, int y, int* below);

}  // namespace zq
