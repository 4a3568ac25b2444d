#include "docx/read/table.h"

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

int ClampWidth(int w) { return w < 0 ? 0 : w > kMaxWidth ? kMaxWidth : w; }

/// Collects the column widths of "w:tblGrid".
class _W_Grid_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Grid_Hcy> New(void* app, int* err) { return Make<_W_Grid_Hcy>(app, err); }
  void BeginGrid(Array<int32_t>* grid) {
    grid_ = grid;
    grid_->Clear();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag(_W_CStr::c_w_gridCol)) {
      grid_->Add(ClampWidth(_XML_Value::ToInt(AttrOf(tag, _W_CStr::c_w_w), 0)), err);
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  Array<int32_t>* grid_ = nullptr;
};

}  // namespace

/// The structure a cell's properties give: span, vertical merge and width.
class _W_Cell_Props_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Cell_Props_Hcy> New(void* app, int* err) { return Make<_W_Cell_Props_Hcy>(app, err); }
  void BeginProps(_W_Cell_Hcy* cell) { cell_ = cell; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const std::string_view local = tag->LocalName();
    if (local == "gridSpan") {
      cell_->span_ = _XML_Value::ToInt(AttrOf(tag, _W_CStr::c_w_val), 1);
    } else if (local == "vMerge") {
      cell_->tc_->f.fVertMerge = 1;
      cell_->tc_->f.fVertRestart = tag->AttrView(_W_CStr::c_w_val) == "restart" ? 1 : 0;
    } else if (local == "tcW") {
      const std::string_view type = tag->AttrView(_W_CStr::c_w_type);
      if (type.empty() || type == "dxa") {
        cell_->width_ = ClampWidth(_XML_Value::ToInt(AttrOf(tag, _W_CStr::c_w_w), -1));
      }
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  _W_Cell_Hcy* cell_ = nullptr;
};

// ---- Table

void _W_Table_Hcy::Construct(_7_W_CONTEXT* context, int* err) {
  context_ = context;
  grid_.SetApp(app());
}

void _W_Table_Hcy::Close() {
  creater_ = nullptr;
  sink_ = nullptr;
  grid_.Clear();
}

void _W_Table_Hcy::BeginTable(_W_Char_Creater* creater, WParaSink* sink, int level) {
  ResetWrappers();
  creater_ = creater;
  sink_ = sink;
  level_ = level;
  rows_ = 0;
  grid_.Clear();
}

_XML_Prog_Hcy* _W_Table_Hcy::ParseChild(_XML_Element_Tag* tag, int* err) {
  using namespace _W_CStr;
  if (tag->IsTag(c_w_tr)) {
    if (tag->IsClosed()) return this;
    if (!row_) row_ = _W_Row_Hcy::New(app(), context_, err);
    if (*err) return this;
    row_->BeginRow(this, creater_, level_);
    return Begin_Child(row_, tag, err);
  }
  if (tag->IsTag(c_w_tblGrid)) {
    if (!grid_reader_) grid_reader_ = _W_Grid_Hcy::New(app(), err);
    if (*err) return this;
    static_cast<_W_Grid_Hcy*>(grid_reader_.get())->BeginGrid(&grid_);
    return Begin_Child(grid_reader_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _W_Table_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != row_.get()) return;
  Ref<_W_TABLE_PARA> row = row_->TakeRow();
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
}

_XML_Prog_Hcy* _W_Row_Hcy::ParseChild(_XML_Element_Tag* tag, int* err) {
  if (tag->IsTag(_W_CStr::c_w_tc)) {
    if (!cell_reader_) cell_reader_ = _W_Cell_Hcy::New(app(), context_, err);
    if (*err) return this;
    cell_reader_->BeginCell(creater_, level_, err);
    if (*err) return this;
    return Begin_Child(cell_reader_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _W_Row_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != cell_reader_.get()) return;
  const int span = cell_reader_->Span();
  const int width = cell_reader_->Width();
  Ref<_W_CELL_PARA> cell = cell_reader_->TakeCell();
  if (cell) cells_.Add(CellEntry{std::move(cell), span, width}, err);
}

Ref<_W_TABLE_STYLE> _W_Row_Hcy::MakeTableStyle(int* err) {
  const Array<int32_t>& grid = table_->Grid();
  Ref<_W_TABLE_STYLE> props = _W_TABLE_STYLE::New(app(), err);
  if (*err) return nullptr;
  // Each cell covers `span` grid columns, clamped to those left; past the grid (or without one)
  // a column is as wide as its cell says.
  int column = 0;
  int x = 0;
  props->SetDxaCenter(0, 0, err);
  for (int i = 0; i < cells_.Size() && !*err; ++i) {
    CellEntry& entry = cells_[i];
    const int left = grid.Size() - column;
    int span = entry.span < 1 ? 1 : entry.span;
    if (left > 0 && span > left) span = left;
    if (left <= 0) span = 1;
    entry.span = span;
    entry.cell->span = span;
    const int first = column;
    for (int k = 0; k < span && !*err; ++k, ++column) {
      int w = column < grid.Size() ? grid[column] : -1;
      if (w <= 0) w = entry.width > 0 ? entry.width / span : kDefaultCellWidth;
      x += w;
      props->SetDxaCenter(column + 1, x, err);
    }
    if (*err) return nullptr;
    _W_TC* tc = entry.cell->TC();
    if (tc) props->SetTc(first, context_->Document()->AddTc(tc, err), err);
  }
  return *err ? nullptr : props;
}

void _W_Row_Hcy::End(int* err) {
  if (*err || cells_.Empty()) return;
  Ref<_W_TABLE_STYLE> table = MakeTableStyle(err);
  Ref<_W_PARA_STYLE> props = *err ? nullptr : _W_PARA_STYLE::New(app(), err);
  if (*err) return;
  props->itap = level_ + 1;
  props->grfPap |= kPapInTable | (level_ > 0 ? kPapInnerTtp : kPapTtp);
  props->SetTableStyle(context_->Document()->InternTable(table.get()));
  Ref<_W_PARA_STYLE> interned = context_->Document()->InternPara(props.get());
  row_ = creater_->CreateTablePara(interned, err);
  if (*err) return;
  for (CellEntry& entry : cells_) row_->AppendCell(entry.cell.get());
  cells_.Clear();
  row_->SetCellPara();
  creater_->FinishRow(row_.get());
}

// ---- Cell

void _W_Cell_Hcy::BeginCell(_W_Char_Creater* creater, int level, int* err) {
  Close();
  Begin(creater, this, level + 1);
  span_ = 1;
  width_ = -1;
  cell_ = _W_CELL_PARA::New(app(), err);
  if (!*err) tc_ = _W_TC::New(app(), err);
  if (*err) return;
  cell_->first_cp = creater->Position();
  cell_->SetTC(tc_);
}

void _W_Cell_Hcy::Close() {
  _W_Paras_Hcy::Close();
  cell_.reset();
  tc_.reset();
}

void _W_Cell_Hcy::TakePara(_W_BASE_PARA* para, int* err) {
  if (cell_) cell_->AppendPara(para);
}

_XML_Prog_Hcy* _W_Cell_Hcy::ParseOther(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(_W_CStr::c_w_tcPr) || tag->IsClosed()) return Start_NoDefinition(tag, err);
  if (!props_) props_ = _W_Cell_Props_Hcy::New(app(), err);
  if (*err) return this;
  static_cast<_W_Cell_Props_Hcy*>(props_.get())->BeginProps(this);
  return Begin_Child(props_, tag, err);
}

void _W_Cell_Hcy::End(int* err) {
  if (*err || !cell_) return;
  // A cell always shows a paragraph, even when the file gives it none.
  if (!cell_->FirstPara()) {
    Ref<_W_TEXT_PARA> para = Creater()->BeginPara(Ref<_W_PARA_STYLE>(Context()->DefaultParaStyle()), err);
    Ref<_W_CHAR_STYLE> mark = Context()->InternRun(nullptr);
    if (!*err) para = Creater()->EndPara(mark.get(), kCharParaMark, err);
    if (*err) return;
    cell_->AppendPara(para.get());
  }
  cell_->end_cp = Creater()->Position();
}

}  // namespace zq
