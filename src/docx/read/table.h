// Tables: every row becomes a row node carrying the row's table properties and its chain of
// cells, every cell a cell node with its descriptor and its own paragraphs (which may hold
// tables again). The cell structure (grid columns, spans, vertical merges) is read here; a
// table without a usable grid gets one from its cells' widths.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "docx/props/table_props.h"
#include "docx/read/block_content.h"
#include "word/model/table_nodes.h"

namespace zq {

class _W_Table_Hcy;

/// One cell ("w:tc"): its properties, then its block content, which it keeps.
class _W_Cell_Hcy final : public _W_Paras_Hcy, public WParaSink {
 public:
  static Ref<_W_Cell_Hcy> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_Cell_Hcy>(app, err, context);
  }
  /// A cell of a row with properties `row` (may be null).
  void BeginCell(_W_Char_Creater* creater, int level, const _W_TABLE_STYLE* row, int* err);
  void Close() override;
  void TakePara(_W_BASE_PARA* para, int* err) override;

  /// The finished cell, with its span as written (-1 when not given) and width (twips, -1
  /// when not given).
  Ref<_W_CELL_PARA> TakeCell() { return std::move(cell_); }
  int Span() const { return span_; }
  int Width() const { return width_; }

 protected:
  _XML_Prog_Hcy* ParseOther(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  /// The descriptor and shading the properties give, onto the cell.
  void TakeProps(int* err);

  Ref<_W_CELL_PARA> cell_;
  Ref<_W_Cell_Tc_P_Hcy> props_;
  int span_ = -1;
  int width_ = -1;
};

/// One row ("w:tr"): its cells (content controls around cells read through), made into a row
/// node at its end.
class _W_Row_Hcy final : public _W_Container_Hcy {
 public:
  static Ref<_W_Row_Hcy> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_Row_Hcy>(app, err, context);
  }
  void Construct(_7_W_CONTEXT* context, int* err);
  void BeginRow(_W_Table_Hcy* table, _W_Char_Creater* creater, int level);
  void Close() override;
  /// The finished row, taken once; none for a row without cells.
  Ref<_W_TABLE_PARA> TakeRow() { return std::move(row_); }

 protected:
  _XML_Prog_Hcy* ParseChild(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  struct CellEntry {
    Ref<_W_CELL_PARA> cell;
    int32_t span;
    int32_t width;
  };
  /// The row's table properties: boundaries from the grid, descriptors of the cells.
  Ref<_W_TABLE_STYLE> MakeTableStyle(int* err);
  /// Joins horizontally merged cells into the cell they continue.
  static void MergeCells(_W_TABLE_PARA* row);

  _7_W_CONTEXT* context_ = nullptr;
  _W_Table_Hcy* table_ = nullptr;
  _W_Char_Creater* creater_ = nullptr;
  int level_ = 0;
  int grid_before_ = 0;        // grid columns left empty before the first cell
  Ref<_W_TABLE_STYLE> props_;  // the table's until the row states its own
  Array<CellEntry> cells_;
  Ref<_W_Cell_Hcy> cell_reader_;
  Ref<_7_W_Table_P_Hcy> exceptions_;
  Ref<_W_Table_Row_Style_Hcy> row_props_;
  Ref<_W_TABLE_PARA> row_;
};

class _W_Table_Hcy final : public _W_Container_Hcy {
 public:
  static Ref<_W_Table_Hcy> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_Table_Hcy>(app, err, context);
  }
  void Construct(_7_W_CONTEXT* context, int* err);
  void Close() override;

  /// Rows go to `sink` as they end; `level` is the nesting (0 for a table in a story).
  void BeginTable(_W_Char_Creater* creater, WParaSink* sink, int level);
  int RowCount() const { return rows_; }
  /// Grid column widths, twips.
  const Array<int32_t>& Grid() const { return grid_; }
  /// The table's properties; null while it states none.
  _W_TABLE_STYLE* Props() const { return props_.get(); }

 protected:
  _XML_Prog_Hcy* ParseChild(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  /// The table's properties, made on first need from the document's default table style (the
  /// one a table without a style of its own follows), else from nothing.
  _W_TABLE_STYLE* OwnProps(int* err);

  _7_W_CONTEXT* context_ = nullptr;
  _W_Char_Creater* creater_ = nullptr;
  WParaSink* sink_ = nullptr;
  int level_ = 0;
  int rows_ = 0;
  Array<int32_t> grid_;
  Ref<_W_TABLE_STYLE> props_;
  Ref<_W_Row_Hcy> row_;
  Ref<_7_W_Table_P_Hcy> props_reader_;
  Ref<_W_Table_Grid_Hcy> grid_reader_;
};

}  // namespace zq
