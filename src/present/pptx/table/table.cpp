/*
 * Turns the XML of a table into a group of drawing items while it is being parsed. The table
 * handler passes the grid, the properties and each row to child handlers; a row opens its cells,
 * and these call back into the table to create and finish themselves. Cells take their place from
 * the column sums and their look from the style, so the grid and properties must be read before
 * the rows. Borders wait for the end of the row, when text has been measured and the height is
 * settled. The end of the table sets the total size and adds a background if some cell needs it.
 */
#include "present/pptx/table/table.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/text_style.h"
#include "ooxml/values/presentation_value.h"
#include "ooxml/values/tag_attr.h"
#include "present/pptx/pptx_doc.h"
#include "present/pptx/table/cell_look.h"
#include "present/pptx/text_body.h"
#include "present/view/txbox_layout.h"

namespace zq {

namespace {

constexpr int kStraightLine = 20;
constexpr int kRectangle = 1;
/// EMU to the 1/900,000 inch of text insets.
constexpr double kInsetScale = 0.984252;

// Table units are 1/576 inch, or 1,587.5 EMU, and the fraction is cut off: 370,840 EMU gives 233,
// not 233.6. The 64-bit parameter keeps the product of an int height from overflowing.
int ToUnit(int64_t emu) { return ClampToInt(emu * 576 / 914400); }

Ref<_DRAW_ITEM> NewItem(void* app, int w, int h, int* err) {
  Ref<_DRAW_ITEM> item = _DRAW_ITEM::New(app, err);
  // Each step runs only if the one before succeeded, so the first error is kept and the caller
  // gets null.
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(app, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(app, err);
  if (*err) return nullptr;
  item->SetGeometryStyle(geometry.get());
  item->SetTransformStyle(transform.get());
  item->shape_type = kRectangle;
  item->SetFrame(0, 0, w, h);
  return item;
}

Ref<_DRAW_GROUP> NewGroup(void* app, int x, int y, int w, int h, int* err) {
  Ref<_DRAW_GROUP> group = _DRAW_GROUP::New(app, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(app, err);
  if (*err) return nullptr;
  group->SetTransformStyle(transform.get());
  group->SetFrame(x, y, w, h);
  return group;
}

/// `a:tblGrid`: the column widths.
class _P_TableGrid_Hcy final : public _XML_Prog_Hcy {
 public:
  // Writes straight into the table's own array; clearing it lets a second grid replace the first
  // instead of adding to it.
  void Begin(Array<int>* widths) {
    widths_ = widths;
    widths_->Clear();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // Negative widths become 0, so the column sums never fall. A column of no width still gets an
    // entry, which keeps later column indexes right.
    if (tag->IsTag("a:gridCol")) widths_->Add(std::max(0, _XML_P_Value::ToUnit(AttrOf(tag, "w"))), err);
    return Start_NoDefinition(tag, err);
  }

 private:
  Array<int>* widths_ = nullptr;
};

/// `a:tblPr`: the style flags, the table's own fill and its style (by id or inline).
class _P_TablePrty_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_XML_Element_Tag* tag, int* err) {
    props_ = _P_TablePrty::New(app(), err);
    if (*err) return;
    // An absent flag counts as false.
    auto flag = [&](const char* name) { return _XML_Value::ToBool(AttrOf(tag, name), 0) != 0; };
    props_->band_col = flag("bandCol");
    props_->band_row = flag("bandRow");
    props_->first_col = flag("firstCol");
    props_->first_row = flag("firstRow");
    props_->last_col = flag("lastCol");
    props_->last_row = flag("lastRow");
  }
  void Close() override {
    props_.reset();
    fills_.Close();
    if (inline_) inline_->Close();
    if (id_) id_->Close();
  }
  // Moves the properties out, so it has to be called before Close, which would drop them.
  Ref<_P_TablePrty> TakeProps() { return std::move(props_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // There are no properties if Begin failed or they were already taken; the children are then
    // passed over.
    if (!props_) return Start_NoDefinition(tag, err);
    if (tag->IsTag("a:tableStyleId") && !tag->IsEmptyTag()) {
      if (!id_) id_ = _XML_Text_Hcy::New(app(), err);
      if (*err) return this;
      id_->Begin();
      return Begin_Child(id_, tag, err);
    }
    if (tag->IsTag("a:tableStyle") && !tag->IsEmptyTag()) {
      if (!inline_) inline_ = _P_TableStyle_Hcy::New(app(), viewer_, err);
      if (*err) return this;
      inline_->Begin(tag, err);
      return Begin_Child(inline_, tag, err);
    }
    if (PptxFills::IsFill(tag)) {
      if (tag->IsTag("a:noFill")) {
        props_->background = PptxFills::NoFill(app(), err);
        return Start_NoDefinition(tag, err);
      }
      return Begin_Child(fills_.Begin(app(), viewer_, tag, err), tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child == id_.get()) {
      // This is a view, not a copy, so the handler is closed only after the style has been looked
      // up.
      const std::string_view id = id_->View();
      auto* doc = static_cast<_7_P_DOC*>(viewer_->DocReader());
      _P_TableStyle* style = doc ? doc->Create_TableStyle(id, err) : nullptr;
      // An id that yields no style leaves the present one in place. Otherwise the later of an id
      // and an inline style wins.
      if (style) props_->style = Ref<_P_TableStyle>(style);
      id_->Close();
    } else if (child == inline_.get()) {
      props_->style = inline_->TakeStyle();
      inline_->Close();
    } else {
      fills_.Ended(child, &props_->background);
    }
  }

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_P_TablePrty> props_;
  PptxFills fills_;
  Ref<_P_TableStyle_Hcy> inline_;
  Ref<_XML_Text_Hcy> id_;
};

/// `a:tc`: one cell, its properties and its text.
class _P_TableCell_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_P_VIEWER* viewer, _P_Table_Hcy* table, int* err) {
    viewer_ = viewer;
    table_ = table;
  }
  void Begin(int column, _XML_Element_Tag* tag, int* err) {
    Close();
    column_ = column;
    // A missing, zero or negative span counts as 1.
    grid_span_ = std::max(1, _XML_Value::ToInt(AttrOf(tag, "gridSpan"), 1));
    const int row_span = row_span_ = std::max(1, _XML_Value::ToInt(AttrOf(tag, "rowSpan"), 1));
    // Cells covered by a merge make nothing.
    if (_XML_Value::ToBool(AttrOf(tag, "hMerge"), 0) || _XML_Value::ToBool(AttrOf(tag, "vMerge"), 0)) return;
    // cell_ stays null for a covered cell or after a failure; Parse then skips the content and End
    // reports nothing to the table.
    cell_ = table_->Create_Cell(column, row_span, grid_span_, err);
    if (*err || !cell_) return;
    // Create_Cell links the text item into the new group first, so it is child 0.
    text_ = static_cast<_DRAW_ITEM*>(cell_->ChildAt(0));
    _P_TblStyleItem* part = table_->CellPart();
    if (part && part->border) {
      own_ = _P_CellBorder::New(app(), err);
      if (*err) return;
      // A copy is needed because the cell's own lines are written over it side by side; writing
      // into the part's border would change every other cell using that part.
      own_->CopyFrom(part->border.get());
    }
  }
  void Close() override {
    cell_.reset();
    own_.reset();
    text_ = nullptr;
    if (look_) look_->Close();
    if (body_) body_->Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (!cell_) return Start_NoDefinition(tag, err);
    if (tag->IsTag("a:tcPr")) {
      ReadInsets(tag, err);
      if (*err) return this;
      // The style part may have had no border, yet the look handler needs one to write the cell's
      // lines into.
      if (!own_) own_ = _P_CellBorder::New(app(), err);
      if (!look_) look_ = *err ? nullptr : _P_CellLook_Hcy::New(app(), viewer_, err);
      if (*err) return this;
      look_->Begin(_P_CellLook_Hcy::kCellProperties, own_.get());
      return Begin_Child(look_, tag, err);
    }
    if (tag->IsTag("a:txBody")) {
      if (!body_) body_ = _P_TextBody_Hcy::New(app(), viewer_, err);
      if (*err) return this;
      // CellText is the text style picked by the latest Create_Cell, which is still this cell's.
      body_->Begin(text_, false, table_->CellText(), _A_ShapeStyle_Hcy::kNoFontColour, err);
      return Begin_Child(body_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int*) override {
    if (child == look_.get()) {
      // Replaces the fill that Create_Cell took from the table style. This must precede closing
      // the handler, which drops its fill.
      if (look_->Fill()) text_->SetFillStyle(look_->Fill());
      look_->Close();
    } else if (child == body_.get()) {
      body_->Close();
    }
  }
  void End(int* err) override {
    // Only hands the cell over. Its borders cannot be made yet, since a later cell of the row may
    // still make the row taller.
    if (cell_) table_->EndCell(cell_.get(), own_.get(), column_, grid_span_, row_span_, err);
  }

 private:
  // Reuses the item's style when it is of the MS kind, else gives the item a new one. The local
  // reference ends on return, so the pointer relies on the item holding the style.
  _MS_TEXT_STYLE* TextStyle(int* err) {
    if (auto* style = text_->TextStyle(); style && style->Type() == TEXT_STYLE_MS)
      return static_cast<_MS_TEXT_STYLE*>(style);
    Ref<_MS_TEXT_STYLE> style = _MS_TEXT_STYLE::New(app(), viewer_, err);
    if (*err) return nullptr;
    text_->SetTextStyle(style.get());
    return style.get();
  }
  void ReadInsets(_XML_Element_Tag* tag, int* err) {
    _MS_TEXT_STYLE* style = TextStyle(err);
    if (!style) return;
    // Each property given marks its bit, as the cell's own.
    auto inset = [&](const char* name, int* field, uint32_t bit) {
      // An absent attribute leaves both the value and its mask bit alone, so the margin does not
      // count as the cell's own.
      if (const AttrText v = AttrOf(tag, name)) {
        *field = Saturate(_XML_Value::ToInt(v, 0) * kInsetScale);
        style->mask |= bit;
      }
    };
    inset("marL", &style->inset_left, TEXT_MASK_LEFT);
    inset("marT", &style->inset_top, TEXT_MASK_TOP);
    inset("marR", &style->inset_right, TEXT_MASK_RIGHT);
    inset("marB", &style->inset_bottom, TEXT_MASK_BOTTOM);
    if (const AttrText anchor = AttrOf(tag, "anchor")) {
      style->anchor = _XML_Value::ToTextAnchor(anchor, 0);
      style->mask |= TEXT_MASK_ANCHOR;
    }
    // Centred horizontally: top, middle and bottom become their centred forms.
    if (_XML_Value::ToBool(AttrOf(tag, "anchorCtr"), 0) && style->anchor >= 0 && style->anchor <= 2) {
      // Middle, 1, becomes 4. The test for 0 to 2 stops a value that is already centred from being
      // shifted again. It must follow the reading of `anchor`, whose value it changes.
      style->anchor += 3;
      style->mask |= TEXT_MASK_ANCHOR;
    }
    if (const AttrText vert = AttrOf(tag, "vert")) {
      style->flow = _XML_Value::ToTextboxFlow(vert, 0);
      style->mask |= TEXT_MASK_FLOW;
    }
    if (const AttrText wrap = AttrOf(tag, "wrap")) {
      style->wrap = _XML_Value::ToWrappingType(wrap, 0);
      style->mask |= TEXT_MASK_WRAP;
    }
  }

  _7_P_VIEWER* viewer_ = nullptr;
  _P_Table_Hcy* table_ = nullptr;
  Ref<_DRAW_GROUP> cell_;
  _DRAW_ITEM* text_ = nullptr;  // the cell holds it
  Ref<_P_CellBorder> own_;
  int column_ = 0, grid_span_ = 1, row_span_ = 1;
  Ref<_P_CellLook_Hcy> look_;
  Ref<_P_TextBody_Hcy> body_;
};

/// `a:tr`: one row of cells.
class _P_TableRow_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_P_VIEWER* viewer, _P_Table_Hcy* table, int* err) {
    viewer_ = viewer;
    table_ = table;
  }
  void Begin() { column_ = 0; }
  void Close() override {
    if (cell_) cell_->Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (!tag->IsTag("a:tc") || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
    if (!cell_) cell_ = Make<_P_TableCell_Hcy>(app(), err, viewer_, table_);
    if (*err) return this;
    // The column moves on by one for each cell element with content, whatever its gridSpan,
    // because the cells a merge covers have elements of their own.
    cell_->Begin(column_++, tag, err);
    return Begin_Child(cell_, tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int*) override { child->Close(); }
  void End(int* err) override { table_->EndRow(err); }

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  _P_Table_Hcy* table_ = nullptr;
  int column_ = 0;
  Ref<_P_TableCell_Hcy> cell_;
};

}  // namespace

void _P_Table_Hcy::Construct(_7_P_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  columns_.SetApp(app());
  column_starts_.SetApp(app());
  merges_.SetApp(app());
}

void _P_Table_Hcy::Begin(int cx, int cy, int* err) {
  Close();
  // The size is in EMU; IsLastRow compares the height with the running EMU position. The group
  // starts with no size, and End sets it once the rows are known.
  cx_ = std::max(cx, 0);
  cy_ = std::max(cy, 0);
  table_ = NewGroup(app(), 0, 0, 0, 0, err);
}

void _P_Table_Hcy::Close() {
  table_.reset();
  props_.reset();
  // whole_ comes out of the style that props_ holds, so both are cleared together.
  whole_ = nullptr;
  columns_.Clear();
  column_starts_.Clear();
  merges_.Clear();
  row_cells_.Clear();
  // StartRow counts up before anything else, so the first row becomes 0.
  row_ = -1;
  row_top_ = row_height_ = height_ = 0;
  row_emu_ = position_emu_ = 0;
  row_top_allowance_ = row_bottom_allowance_ = last_bottom_allowance_ = last_row_allowance_ = 0;
  cell_part_ = nullptr;
  cell_text_ = nullptr;
  background_needed_ = false;
  if (grid_) grid_->Close();
  if (props_handler_) props_handler_->Close();
  if (row_handler_) row_handler_->Close();
}

_XML_Prog_Hcy* _P_Table_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // A row without cells still takes its height; other empty elements say nothing.
  if (!table_ || (tag->IsEmptyTag() && !tag->IsTag("a:tr"))) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:tblGrid")) {
    if (!grid_) grid_ = Make<_P_TableGrid_Hcy>(app(), err);
    if (*err) return this;
    static_cast<_P_TableGrid_Hcy*>(grid_.get())->Begin(&columns_);
    return Begin_Child(grid_, tag, err);
  }
  if (tag->IsTag("a:tblPr")) {
    if (!props_handler_) props_handler_ = Make<_P_TablePrty_Hcy>(app(), err, viewer_);
    if (*err) return this;
    static_cast<_P_TablePrty_Hcy*>(props_handler_.get())->Begin(tag, err);
    return Begin_Child(props_handler_, tag, err);
  }
  if (tag->IsTag("a:tr")) {
    // Runs before the row's cells are parsed, because Create_Cell reads the row number, top and
    // height it sets.
    StartRow(_XML_Value::ToInt(AttrOf(tag, "h"), 0), err);
    if (!row_handler_) row_handler_ = Make<_P_TableRow_Hcy>(app(), err, viewer_, this);
    if (*err) return this;
    static_cast<_P_TableRow_Hcy*>(row_handler_.get())->Begin();
    return Begin_Child(row_handler_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _P_Table_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == grid_.get()) {
    // Prefix sums, so that a cell's place and width are one subtraction.
    column_starts_.Clear();
    // Widths of 100, 200 and 50 give 0, 100, 300 and 350: one entry more than there are columns,
    // the last being the full width.
    int64_t sum = 0;
    column_starts_.Add(0, err);
    for (int i = 0; i < columns_.Size() && !*err; ++i) column_starts_.Add(sum += columns_[i], err);
  } else if (child == props_handler_.get()) {
    auto* handler = static_cast<_P_TablePrty_Hcy*>(props_handler_.get());
    // Taken before the handler is closed, as closing it drops the properties.
    Ref<_P_TablePrty> props = handler->TakeProps();
    handler->Close();
    Set_TablePrty(props.get());
  } else if (child == row_handler_.get()) {
    row_handler_->Close();
  }
}

void _P_Table_Hcy::Set_TablePrty(_P_TablePrty* props) {
  props_ = Ref<_P_TablePrty>(props);
  _P_TableStyle* style = props ? props->style.get() : nullptr;
  whole_ = style ? style->Get(_P_TableStyle::kWholeTbl) : nullptr;
  auto bottom = [this](_P_TblStyleItem* part) {
    return part && part->border ? Allowance(part->border->Get(_P_CellBorder::kBottom)) : 0;
  };
  // IsLastRow is asked while cells are being created, before the row's real border lines are
  // known, so the larger bottom line of the two style parts stands in for them.
  last_row_allowance_ =
      std::max(bottom(style ? style->Get(_P_TableStyle::kLastRow) : nullptr), bottom(whole_));
}

// The result is added to positions in EMU and only serves to find the last row; drawn heights do
// not include it. No line gives 0.
int _P_Table_Hcy::Allowance(_LINE_STYLE* line) const {
  if (!line) return 0;
  return static_cast<int>(static_cast<float>(_MS_LINE_STYLE::LineWidth(line, viewer_)) * 2.35f);
}

int _P_Table_Hcy::ColumnsWidth(int first, int count) const {
  // Columns beyond the grid have no width.
  if (first < 0 || count < 0 || first + count >= column_starts_.Size()) return 0;
  return ClampToInt(column_starts_[first + count] - column_starts_[first]);
}

void _P_Table_Hcy::StartRow(int height_emu, int* err) {
  ++row_;
  // The height is kept twice: in EMU for finding the last row, and in table units for drawing.
  row_emu_ = std::max(height_emu, 0);
  row_height_ = ToUnit(row_emu_);
  // Cells merged down from the rows above grow by this row.
  for (int i = 0; i < merges_.Size();) {
    Merge& m = merges_[i];
    m.cell->Sizing(m.cell->frame_width, ClampToInt(int64_t{m.cell->frame_height} + row_height_));
    // A cell with rowSpan 3 is entered with 2 rows left, so it grows in the next two rows and is
    // then removed. After a removal the index stays, since the next entry has moved into its
    // place.
    if (--m.rows_left <= 0)
      merges_.RemoveAt(i);
    else
      ++i;
  }
}

void _P_Table_Hcy::EndCell(_DRAW_GROUP* cell, _P_CellBorder* own, int column, int gridSpan, int rowSpan,
                           int* err) {
  // The part is stored with the cell because the next Create_Cell overwrites cell_part_. The
  // reference to the border keeps it alive after the cell handler lets go of it.
  row_cells_.Add(RowCell{cell, Ref<_P_CellBorder>(own), cell_part_, column, gridSpan, rowSpan}, err);
}

// Answers the height the text needs in table units, or 0 when there is nothing to measure; as the
// caller takes the maximum, 0 leaves the row as it is. `err` is reset at the start.
int _P_Table_Hcy::TextHeight(_DRAW_GROUP* cell, int* err) {
  *err = ERR_OK;
  auto* text = static_cast<_DRAW_ITEM*>(cell->ChildAt(0));
  auto* box = text ? static_cast<_PPT_TxBx*>(text->ClientTextbox()) : nullptr;
  _TEXT_STYLE* style = text ? text->TextStyle() : nullptr;
  if (!box || !box->String() || !style || style->Type() != TEXT_STYLE_MS) return 0;
  // Text that runs downwards wraps at the row's height, not the cell's width: it keeps the row.
  if (style->IsVertical()) return 0;
  // The text is laid out at the cell's width (table units are 1/576 inch, layout units 1/600)
  // with room enough below, as it will be drawn; its height and the insets are what it needs.
  const auto* ms = static_cast<const _MS_TEXT_STYLE*>(style);
  constexpr int kUnlimited = 1 << 24;
  int status = ERR_OK;
  PptTxboxAlign(viewer_, text, style, ClampToInt(int64_t{cell->frame_width} * 600 / 576), kUnlimited, nullptr,
                -1, &status);
  // Text that cannot be measured leaves the row as stored; only a shortage of memory stops.
  if (status == ERR_NO_MEMORY) *err = status;
  if (status || box->text_height <= 0) return 0;
  constexpr int kEmuPerUnit = 1500;
  // Insets are in 1/900,000 inch, so dividing by 1,500 gives layout units of 1/600 inch. Insets of
  // 45,000 above and below add 60; with text 240 high that makes 300, which is returned as 288
  // table units, half an inch. Negative insets count as 0.
  const int64_t insets = (int64_t{std::max(ms->inset_top, 0)} + std::max(ms->inset_bottom, 0)) / kEmuPerUnit;
  return ClampToInt((box->text_height + insets) * 576 / 600);
}

void _P_Table_Hcy::EndRow(int* err) {
  // A row grows to hold the text of its cells: rows of no height would print over each other.
  int needed = row_height_;
  for (const RowCell& c : row_cells_) {
    // A cell that spans rows can use the height of the rows below, so its text does not stretch
    // this one.
    if (c.row_span != 1) continue;
    needed = std::max(needed, TextHeight(c.cell, err));
    if (*err) return;
  }
  if (needed > row_height_) {
    row_height_ = needed;
    // The EMU height has to follow, or the last-row test would use the stored height: 288 units
    // become 457,200 EMU.
    row_emu_ = int64_t{needed} * 914400 / 576;
    for (const RowCell& c : row_cells_) {
      const int h = c.row_span == 1 ? needed : std::max(needed, c.cell->frame_height);
      c.cell->SetFrame(c.cell->frame_x, c.cell->frame_y, c.cell->frame_width, h);
      // The text item lies inside the cell's group, so its origin stays at 0, 0 and only its
      // height follows the cell.
      if (_DRAW_BASE* text = c.cell->ChildAt(0)) text->SetFrame(0, 0, text->frame_width, h);
    }
  }
  for (int i = 0; i < row_cells_.Size() && !*err; ++i) {
    const RowCell& c = row_cells_[i];
    // Update_CellBorder reads the part from this member, which by now belongs to the row's last
    // created cell, so each cell's own part is put back first.
    cell_part_ = c.part;
    Update_CellBorder(c.cell, c.own.get(), c.column, c.grid_span, err);
  }
  row_cells_.Clear();
  row_top_ = ClampToInt(int64_t{row_top_} + row_height_);
  height_ = row_top_;
  position_emu_ += row_emu_;
  // Neighbouring rows share the larger of the two lines where they meet. The upper row's bottom
  // line is already counted, so only the excess is added: after a bottom of 20, a top of 30 adds
  // 10 and a top of 15 adds nothing.
  if (row_top_allowance_ > last_bottom_allowance_)
    position_emu_ += row_top_allowance_ - last_bottom_allowance_;
  position_emu_ += row_bottom_allowance_;
  last_bottom_allowance_ = row_bottom_allowance_;
  // Cleared for the next row, whose cells raise them again through Update_CellBorder.
  row_top_allowance_ = row_bottom_allowance_ = 0;
}

// Rows arrive one at a time, so the last is found by height, not by count: it is the one that
// reaches the table's stated height. With a height of 1,000,000, a position of 600,000, a row of
// 370,840 and an allowance of 30,000, the sum is 1,000,840 and the test holds.
bool _P_Table_Hcy::IsLastRow() const { return position_emu_ + row_emu_ + last_row_allowance_ >= cy_; }

// Picks a single part, the first that applies, and does not blend parts. If a first or last row or
// column applies but the style lacks that part, the answer is null and banding is not tried;
// Create_Cell then falls back to the whole table's part.
_P_TblStyleItem* _P_Table_Hcy::TableStyleItem(int column) const {
  _P_TableStyle* style = props_ ? props_->style.get() : nullptr;
  if (!style) return nullptr;
  const _P_TablePrty& p = *props_;
  if (row_ == 0 && p.first_row) return style->Get(_P_TableStyle::kFirstRow);
  if (p.last_row && IsLastRow()) return style->Get(_P_TableStyle::kLastRow);
  // The header row is left out of the banding, so row 1 below a header counts as 0 and gets the
  // first band.
  const int r = p.first_row ? row_ - 1 : row_;
  if (column == 0 && p.first_col) return style->Get(_P_TableStyle::kFirstCol);
  if (p.last_col && column == columns_.Size() - 1) return style->Get(_P_TableStyle::kLastCol);
  if (p.band_row && r % 2 == 0) return style->Get(_P_TableStyle::kBand1H);
  if (p.band_col && column % 2 == 0) return style->Get(_P_TableStyle::kBand1V);
  // The second row band is taken only if the style has one; otherwise the second column band may
  // still apply.
  if (p.band_row && style->Get(_P_TableStyle::kBand2H)) return style->Get(_P_TableStyle::kBand2H);
  if (p.band_col) return style->Get(_P_TableStyle::kBand2V);
  return nullptr;
}

Ref<_DRAW_GROUP> _P_Table_Hcy::Create_Cell(int column, int rowSpan, int gridSpan, int* err) {
  // Kept in a member, as cell_text_ is below, because the cell handler fetches both right after
  // this call.
  cell_part_ = TableStyleItem(column);
  // A cell that spans rows starts with the height of this row alone; StartRow adds the others as
  // they come.
  const int w = ColumnsWidth(column, gridSpan), h = row_height_;
  Ref<_DRAW_GROUP> cell = NewGroup(app(), ColumnsWidth(0, column), row_top_, w, h, err);
  Ref<_DRAW_ITEM> text = *err ? nullptr : NewItem(app(), w, h, err);
  if (*err) return nullptr;
  // The chosen part's fill, else the whole table's; a cell without either shows the background.
  _FILL_STYLE* fill = cell_part_ && cell_part_->fill ? cell_part_->fill.get() : nullptr;
  if (_FILL_STYLE::IsNull(fill, viewer_)) fill = whole_ && whole_->fill ? whole_->fill.get() : nullptr;
  // One such cell is enough, and the flag stays set until Close; End reads it to decide on the
  // background.
  if (_FILL_STYLE::IsNull(fill, viewer_)) background_needed_ = true;
  text->SetFillStyle(fill);
  // The chosen part's text style wins whenever it has one.
  cell_text_ = cell_part_ && cell_part_->text ? cell_part_->text.get()
               : whole_                       ? whole_->text.get()
                                              : nullptr;
  cell->LinkObject(text.get(), 1, err);
  if (!*err) table_->LinkObject(cell.get(), 1, err);
  if (!*err && rowSpan > 1) merges_.Add(Merge{cell.get(), rowSpan - 1}, err);
  return *err ? nullptr : cell;
}

void _P_Table_Hcy::Update_CellBorder(_DRAW_GROUP* cell, const _P_CellBorder* own, int column, int gridSpan,
                                     int* err) {
  const _P_CellBorder* part = cell_part_ && cell_part_->border ? cell_part_->border.get() : nullptr;
  const _P_CellBorder* whole = whole_ && whole_->border ? whole_->border.get() : nullptr;
  // A cell that spans into the last column ends at the table's right edge.
  const bool last_column = int64_t{column} + std::max(gridSpan, 1) - 1 >= columns_.Size() - 1;
  // Used for the whole table's border, where the outer lines apply only at the table's edge and
  // the inside lines elsewhere. A cell in column 0 of a middle row takes left, inside horizontal,
  // inside vertical and inside horizontal, in the order left, top, right, bottom.
  const int fallback[_P_CellBorder::kLines] = {column == 0 ? _P_CellBorder::kLeft : _P_CellBorder::kInsideV,
                                               row_ == 0 ? _P_CellBorder::kTop : _P_CellBorder::kInsideH,
                                               last_column ? _P_CellBorder::kRight : _P_CellBorder::kInsideV,
                                               IsLastRow() ? _P_CellBorder::kBottom : _P_CellBorder::kInsideH,
                                               -1,
                                               -1,
                                               -1,
                                               -1};
  _LINE_STYLE* lines[6] = {};
  bool any = false;
  for (int i = 0; i < 6; ++i) {
    // The first four indexes serve directly as sides, so this order must match the side numbers of
    // _P_CellBorder. The two diagonals come only from the cell or its part, never from the whole
    // table.
    const int side = i == 4 ? _P_CellBorder::kTl2Br : i == 5 ? _P_CellBorder::kTr2Bl : i;
    _LINE_STYLE* line = own ? own->Get(side) : nullptr;
    if (!line && part) line = part->Get(side);
    if (!line && whole && i < 4) line = whole->Get(fallback[i]);
    lines[i] = line;
    any = any || line;
  }
  if (!any) return;
  // The row keeps the widest top and bottom line among its cells; EndRow adds them to the position
  // afterwards.
  row_top_allowance_ = std::max(row_top_allowance_, Allowance(lines[1]));
  row_bottom_allowance_ = std::max(row_bottom_allowance_, Allowance(lines[3]));
  const int W = cell->frame_width, H = cell->frame_height;
  Ref<_DRAW_GROUP> border = NewGroup(app(), 0, 0, W, H, err);
  if (*err) return;
  // Boxes relative to the cell, in the same order as `lines`. In a cell of 200 by 100 the right
  // line is at x 200 with width 0 and height 100. Both diagonals fill the cell, and the flip turns
  // the second to run from top right to bottom left.
  const struct {
    int x, y, w, h;
    bool flip;
  } kBoxes[6] = {{0, 0, 0, H, false}, {0, 0, W, 0, false}, {W, 0, 0, H, false},
                 {0, H, W, 0, false}, {0, 0, W, H, false}, {0, 0, W, H, true}};
  for (int i = 0; i < 6 && !*err; ++i) {
    if (!lines[i]) continue;
    Ref<_DRAW_ITEM> line = NewItem(app(), kBoxes[i].w, kBoxes[i].h, err);
    if (*err) return;
    // NewItem makes a rectangle at the origin, so the place and the shape type are both set anew.
    line->SetFrame(kBoxes[i].x, kBoxes[i].y, kBoxes[i].w, kBoxes[i].h);
    line->shape_type = kStraightLine;
    if (kBoxes[i].flip) line->shape_flags |= SHAPE_FLAG_FLIP_H;
    line->SetLineStyle(lines[i]);
    border->LinkObject(line.get(), 0, err);
  }
  if (!*err) cell->LinkObject(border.get(), 1, err);
}

void _P_Table_Hcy::End(int* err) {
  if (!table_) return;
  // Only now is the height final, since any row may have grown to fit its text.
  const int width = ColumnsWidth(0, columns_.Size());
  table_->SetFrame(0, 0, width, height_);
  _FILL_STYLE* background = props_ ? props_->TableBackground() : nullptr;
  if (!background_needed_ || _FILL_STYLE::IsNull(background, viewer_)) return;
  // One item as large as the table carries the background, so a gradient or picture runs across
  // the cells and does not start afresh in each.
  Ref<_DRAW_ITEM> under = NewItem(app(), width, height_, err);
  if (*err) return;
  under->SetFillStyle(background);
  table_->LinkObject(under.get(), 0, err);
}

}  // namespace zq
