/*
 * Turns table markup into row nodes through three nested handlers, for table, row and cell, each
 * reused for the next element of its kind. Properties pass down: a row starts from the table's and
 * a cell from the row's. Finished nodes pass up: the row collects each cell as it ends, builds the
 * column boundaries and the row node in End, and the table hands that node to its sink. The grid
 * therefore has to be read before a row ends, and a row node is created only after the text of its
 * cells.
 */
#include "docx/read/table.h"

#include "docx/props/styles.h"
#include "docx/read/context.h"
#include "docx/read/names.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"

namespace zq {

namespace {

/// Width of a cell whose table gives neither a grid nor a width: an inch.
constexpr int kDefaultCellWidth = 1440;
/// Widths beyond this many twips (about 11 m) are damage, not layout.
constexpr int kMaxWidth = 0x7FFF;

// For example, -20 becomes 0 and 40000 becomes 32767. A grid column of 0 makes MakeTableStyle fall
// back to the cell's own width.
int ClampWidth(int w) { return w < 0 ? 0 : w > kMaxWidth ? kMaxWidth : w; }

}  // namespace

// ---- Table

void _W_Table_Hcy::Construct(_7_W_CONTEXT* context, int* err) {
  context_ = context;
  grid_.SetApp(app());
}

void _W_Table_Hcy::Close() {
  creater_ = nullptr;
  sink_ = nullptr;
  grid_.Clear();
  props_.reset();
}

void _W_Table_Hcy::BeginTable(_W_Char_Creater* creater, WParaSink* sink, int level) {
  ResetWrappers();
  creater_ = creater;
  sink_ = sink;
  level_ = level;
  rows_ = 0;
  grid_.Clear();
  props_.reset();
}

_W_TABLE_STYLE* _W_Table_Hcy::OwnProps(int* err) {
  if (props_) return props_.get();
  const _7_W_STYLE* style = context_->Props()->DefaultStyle(k7StyleTable);
  const _W_TABLE_STYLE* from = style ? style->TableStyle() : nullptr;
  // The clone keeps the document's default style out of reach of readers that get these properties
  // through a non-const pointer.
  props_ = from ? from->Clone(err) : _W_TABLE_STYLE::New(app(), err);
  return props_.get();
}

_XML_Prog_Hcy* _W_Table_Hcy::ParseChild(_XML_Element_Tag* tag, int* err) {
  using namespace _W_CStr;
  if (tag->IsTag(c_w_tr)) {
    if (tag->IsClosed()) return this;
    // Needed before BeginRow, which picks up the table's properties: a table without "w:tblPr" may
    // reach its first row with none made.
    OwnProps(err);
    if (!*err && !row_) row_ = _W_Row_Hcy::New(app(), context_, err);
    if (*err) return this;
    row_->BeginRow(this, creater_, level_);
    return Begin_Child(row_, tag, err);
  }
  if (tag->IsClosed()) return this;
  if (tag->IsTag(c_w_tblPr)) {
    if (!props_reader_) props_reader_ = _7_W_Table_P_Hcy::New(app(), context_->Props(), err);
    _W_TABLE_STYLE* inherited = *err ? nullptr : OwnProps(err);
    if (!*err) props_reader_->Begin(inherited, err);
    if (*err) return this;
    return Begin_Child(props_reader_, tag, err);
  }
  if (tag->IsTag(c_w_tblGrid)) {
    OwnProps(err);
    if (!*err && !grid_reader_) grid_reader_ = _W_Table_Grid_Hcy::New(app(), err);
    if (*err) return this;
    grid_reader_->Begin(props_.get());
    return Begin_Child(grid_reader_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _W_Table_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_reader_.get()) {
    props_ = Ref<_W_TABLE_STYLE>(props_reader_->Result());
    return;
  }
  if (child == grid_reader_.get()) {
    // Column widths from the boundaries; an empty grid leaves the cells to give widths.
    const Array<int32_t>& at = grid_reader_->Positions();
    grid_.Clear();
    // Boundaries 0, 2400 and 7200 give the widths 2400 and 4800. Starting at 1 means that fewer
    // than two boundaries add no column.
    for (int i = 1; i < at.Size() && !*err; ++i) grid_.Add(ClampWidth(at[i] - at[i - 1]), err);
    return;
  }
  if (child != row_.get()) return;
  Ref<_W_TABLE_PARA> row = row_->TakeRow();
  // A row without cells yields no node, so it is neither delivered nor counted.
  if (!row || !sink_) return;
  sink_->TakePara(row.get(), err);
  ++rows_;
}

// ---- Row

void _W_Row_Hcy::Construct(_7_W_CONTEXT* context, int* err) {
  context_ = context;
  cells_.SetApp(app());
}

void _W_Row_Hcy::Close() {
  cells_.Clear();
  props_.reset();
  row_.reset();
  table_ = nullptr;
  creater_ = nullptr;
}

void _W_Row_Hcy::BeginRow(_W_Table_Hcy* table, _W_Char_Creater* creater, int level) {
  Close();
  ResetWrappers();
  table_ = table;
  creater_ = creater;
  level_ = level;
  // Shared with the table, not copied. Later steps point this reference at other properties, and
  // MakeTableStyle clones before it writes.
  props_ = Ref<_W_TABLE_STYLE>(table->Props());
  grid_before_ = 0;
}

_XML_Prog_Hcy* _W_Row_Hcy::ParseChild(_XML_Element_Tag* tag, int* err) {
  // Tested before IsClosed, so a self-closed cell is begun like any other.
  if (tag->IsTag(_W_CStr::c_w_tc)) {
    if (!cell_reader_) cell_reader_ = _W_Cell_Hcy::New(app(), context_, err);
    if (*err) return this;
    cell_reader_->BeginCell(creater_, level_, props_.get(), err);
    if (*err) return this;
    return Begin_Child(cell_reader_, tag, err);
  }
  if (tag->IsClosed()) return this;
  if (tag->IsTag(_W_CStr::c_w_tblPrEx)) {
    if (!exceptions_) exceptions_ = _7_W_Table_P_Hcy::New(app(), context_->Props(), err);
    if (!*err) exceptions_->Begin(props_.get(), err);
    if (*err) return this;
    return Begin_Child(exceptions_, tag, err);
  }
  if (tag->IsTag(_W_CStr::c_w_trPr)) {
    if (!row_props_) row_props_ = _W_Table_Row_Style_Hcy::New(app(), context_->Props(), err);
    // Starts from the row's current properties, so exceptions read earlier in the row are carried
    // on.
    if (!*err) row_props_->BeginRow(props_.get(), err);
    if (*err) return this;
    return Begin_Child(row_props_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _W_Row_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == exceptions_.get() && exceptions_->Result()) {
    props_ = Ref<_W_TABLE_STYLE>(exceptions_->Result());
    return;
  }
  if (child == row_props_.get()) {
    grid_before_ = row_props_->GridBefore();
    if (row_props_->Result()) props_ = Ref<_W_TABLE_STYLE>(row_props_->Result());
    return;
  }
  if (child != cell_reader_.get()) return;
  const int span = cell_reader_->Span();
  const int width = cell_reader_->Width();
  Ref<_W_CELL_PARA> cell = cell_reader_->TakeCell();
  if (cell) cells_.Add(CellEntry{std::move(cell), span, width}, err);
}

Ref<_W_TABLE_STYLE> _W_Row_Hcy::MakeTableStyle(int* err) {
  const Array<int32_t>& grid = table_->Grid();
  // The properties may still be the table's, shared with its other rows, so this row's boundaries
  // go into a clone.
  Ref<_W_TABLE_STYLE> props = props_ ? props_->Clone(err) : _W_TABLE_STYLE::New(app(), err);
  if (*err) return nullptr;
  // Slots are filled from 0 below, so cell data that came with the clone has to go first.
  props->DeleteAllTableInfos();
  // The row's first cell starts after the grid columns it leaves empty; its boundaries are
  // numbered from that cell. Each cell covers `span` grid columns, clamped to those left; past
  // the grid (or without one) a column is as wide as its cell says.
  int column = grid_before_ < grid.Size() ? grid_before_ : grid.Size();
  int64_t x = 0;
  // With grid columns 1000, 2000, 3000 and one column left empty, the row's left boundary is 1000
  // and its first cell starts at column 1.
  for (int k = 0; k < column; ++k) x += grid[k];
  const int row_left = static_cast<int>(x < INT32_MAX ? x : INT32_MAX);
  int slot = 0;
  for (int i = 0; i < cells_.Size() && !*err; ++i) {
    CellEntry& entry = cells_[i];
    const int left = grid.Size() - column;
    int span = entry.span < 1 ? 1 : entry.span;
    // A span of 4 with two columns left becomes 2; with none left the cell gets a single slot.
    if (left > 0 && span > left) span = left;
    if (left <= 0) span = 1;
    entry.span = span;
    entry.cell->span = span;
    const int first = slot;
    // With the grid 1000, 2000, 3000 and no empty columns, a first cell of span 2 fills slots 0
    // and 1 and sets boundaries 1 and 2 to 1000 and 3000. The next cell takes slot 2 and sets
    // boundary 3 to 6000.
    for (int k = 0; k < span && !*err; ++k, ++column, ++slot) {
      int w = column < grid.Size() ? grid[column] : -1;
      // The cell's width is shared among its slots: 3000 over a span of 2 gives 1500 each.
      if (w <= 0) w = entry.width > 0 ? entry.width / span : kDefaultCellWidth;
      x += w;
      props->SetDxaCenter(slot + 1, static_cast<int>(x < INT32_MAX ? x : INT32_MAX), err);
    }
    if (*err) return nullptr;
    _W_TC* tc = entry.cell->TC();
    // Only the first slot of a spanning cell receives the descriptor.
    if (tc) props->SetTc(first, context_->Document()->AddTc(tc, err), err);
  }
  // The arrays exist once a cell made them; the left boundary is set after.
  if (!*err) props->SetDxaCenter(0, row_left, err);
  return *err ? nullptr : props;
}

void _W_Row_Hcy::End(int* err) {
  // Returning here leaves row_ empty, which is how TakeRow reports a row without cells.
  if (*err || cells_.Empty()) return;
  Ref<_W_TABLE_STYLE> table = MakeTableStyle(err);
  Ref<_W_PARA_STYLE> props = *err ? nullptr : _W_PARA_STYLE::New(app(), err);
  if (*err) return;
  // Nesting counts from 0 in level_ but from 1 here: a table in a story gives 1, a table inside
  // its cell gives 2.
  props->itap = level_ + 1;
  props->grfPap |= kPapInTable | (level_ > 0 ? kPapInnerTtp : kPapTtp);
  props->SetTableStyle(context_->Document()->InternTable(table.get()));
  Ref<_W_PARA_STYLE> interned = context_->Document()->InternPara(props.get());
  row_ = creater_->CreateTablePara(interned, err);
  if (*err) return;
  for (CellEntry& entry : cells_) row_->AppendCell(entry.cell.get());
  cells_.Clear();
  row_->SetCellPara();
  // Walks the chain built by AppendCell, so it can run only after the last cell is in.
  MergeCells(row_.get());
  creater_->FinishRow(row_.get());
}

void _W_Row_Hcy::MergeCells(_W_TABLE_PARA* row) {
  // A cell that the next one merges into (w:hMerge) spans both; the merged cell spans nothing.
  // Grid columns were numbered before, cell by cell.
  for (_W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
    const _W_CELL_PARA* next = cell->NextCell();
    const bool merged = cell->TC() && cell->TC()->f.fMerged;
    const bool merges = next && next->TC() && next->TC()->f.fMerged;
    // With cells A, B and C of which only B is flagged as merged, A is recalculated because its
    // neighbour merges into it and B because it is merged; C keeps its span.
    if (merged || merges) cell->CalcColSpan();
  }
}

// ---- Cell

void _W_Cell_Hcy::BeginCell(_W_Char_Creater* creater, int level, const _W_TABLE_STYLE* row, int* err) {
  Close();
  // The cell is its own sink, so paragraphs and the rows of inner tables arrive in TakePara. Its
  // content lies one level below the row's table.
  Begin(creater, this, level + 1);
  span_ = width_ = -1;
  cell_ = _W_CELL_PARA::New(app(), err);
  if (!*err && !props_) props_ = _W_Cell_Tc_P_Hcy::New(app(), Context()->Props(), err);
  // A cell without properties still has a descriptor: the one the row's style gives it.
  if (!*err) props_->Begin(row, err);
  if (*err) return;
  cell_->first_cp = creater->Position();
  // Sets the defaults taken from the row. When "w:tcPr" is present, Update_Child runs this again
  // with the cell's own values.
  TakeProps(err);
}

void _W_Cell_Hcy::TakeProps(int* err) {
  cell_->SetTC(Ref<_W_TC>(props_->Result()));
  span_ = props_->GridSpan();
  // Only a positive width counts. Otherwise width_ keeps its value, -1 at first, and
  // MakeTableStyle relies on the grid or the default width.
  if (props_->Result() && props_->Result()->f.wWidth > 0) width_ = props_->Result()->f.wWidth;
  if (_W_SHD* shading = props_->Shading()) cell_->shd = Context()->Document()->AddShd(shading, err);
}

void _W_Cell_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_.get()) return TakeProps(err);
  _W_Paras_Hcy::Update_Child(child, err);
}

void _W_Cell_Hcy::Close() {
  _W_Paras_Hcy::Close();
  cell_.reset();
}

void _W_Cell_Hcy::TakePara(_W_BASE_PARA* para, int* err) {
  if (cell_) cell_->AppendPara(para);
}

_XML_Prog_Hcy* _W_Cell_Hcy::ParseOther(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(_W_CStr::c_w_tcPr) || tag->IsClosed()) return Start_NoDefinition(tag, err);
  // BeginCell has already begun props_ from the row's properties, so it is not begun again here.
  return Begin_Child(props_, tag, err);
}

void _W_Cell_Hcy::End(int* err) {
  if (*err || !cell_) return;
  // A cell always shows a paragraph, even when the file gives it none.
  if (!cell_->FirstPara()) {
    Ref<_W_TEXT_PARA> para = Creater()->BeginPara(Ref<_W_PARA_STYLE>(Context()->DefaultParaStyle()), err);
    Ref<_W_CHAR_STYLE> mark = Context()->InternRun(nullptr);
    // Ending the paragraph with its mark gives an otherwise empty cell text of its own.
    if (!*err) para = Creater()->EndPara(mark.get(), kCharParaMark, err);
    if (*err) return;
    cell_->AppendPara(para.get());
  }
  // Read last, so that the range also covers a paragraph added just above.
  cell_->end_cp = Creater()->Position();
}

}  // namespace zq
