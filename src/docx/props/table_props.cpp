/*
 * Turns the property elements of tables, rows, cells and the table grid into the records of the
 * Word model. A handler starts from a clone of inherited properties or from a blank record, lays
 * over it what the tags state, and takes in borders and margins from child handlers when those
 * end. Rows build on the table handler and pass it the elements they do not know. Cells use the
 * row's style name and condition code to find the conditional format they start from, so the row's
 * properties must be read before its cells begin.
 */
#include "docx/props/table_props.h"

#include "docx/props/para_props.h"
#include "docx/props/word_names.h"

namespace zq {

using namespace w7;

namespace {

enum TableElement : int {
  kBiDi,
  kJustify,
  kShading,
  kBorders,
  kCellMargins,
  kIndent,
  kOverlap,
  kPosition,
  kStyle,
};

ZQ_NAMES(kTableElements, {"bidiVisual", kBiDi}, {"jc", kJustify}, {"shd", kShading}, {"tblBorders", kBorders},
         {"tblCellMar", kCellMargins}, {"tblInd", kIndent}, {"tblOverlap", kOverlap}, {"tblpPr", kPosition},
         {"tblStyle", kStyle});

enum RowElement : int { kCantSplit, kCnf, kDeleted, kGridAfter, kGridBefore, kHeader, kHeight, kSkipped };

// The names marked as skipped are known but have no effect. Listing them keeps them from being
// passed on to the table handler, as unlisted names are.
ZQ_NAMES(kRowElements, {"cantSplit", kCantSplit}, {"cnfStyle", kCnf}, {"del", kDeleted},
         {"gridAfter", kGridAfter}, {"gridBefore", kGridBefore}, {"tblHeader", kHeader},
         {"trHeight", kHeight}, {"hidden", kSkipped}, {"wAfter", kSkipped}, {"wBefore", kSkipped});

enum CellElement : int {
  kSpan,
  kHMerge,
  kNoWrap,
  kCellShading,
  kCellBorders,
  kFitText,
  kCellMar,
  kWidth,
  kDirection,
  kVAlign,
  kVMerge,
  kCellCnf,
};

ZQ_NAMES(kCellElements, {"gridSpan", kSpan}, {"hMerge", kHMerge}, {"noWrap", kNoWrap}, {"shd", kCellShading},
         {"tcBorders", kCellBorders}, {"tcFitText", kFitText}, {"tcMar", kCellMar}, {"tcW", kWidth},
         {"textDirection", kDirection}, {"vAlign", kVAlign}, {"vMerge", kVMerge}, {"cnfStyle", kCellCnf});

// The sides a border group gives a table: own field, style field, group side.
struct TableSide {
  int32_t WTableFields::*own;
  int32_t WTableFields::*style;
  int side;
};
constexpr TableSide kTableSides[] = {
    {&WTableFields::brcTop, &WTableFields::brcTopStyle, k7BrcTop},
    {&WTableFields::brcLeft, &WTableFields::brcLeftStyle, k7BrcLeft},
    {&WTableFields::brcBottom, &WTableFields::brcBottomStyle, k7BrcBottom},
    {&WTableFields::brcRight, &WTableFields::brcRightStyle, k7BrcRight},
    {&WTableFields::brcInsideH, &WTableFields::brcInsideHStyle, k7BrcInsideH},
    {&WTableFields::brcInsideV, &WTableFields::brcInsideVStyle, k7BrcInsideV},
};

}  // namespace

// Reduces the conditions a row or cell states to one code, the first match in the order below. The
// value "101000000000" marks both the first row (place 0) and the first column (place 2); the
// column is tested earlier, so the answer is k7CondFirstCol.
int WordCnfStyle(const _XML_Element_Tag* tag) {
  // The attributes in the order that decides, with their place in the older bit string of
  // "w:val" (first row, last row, first column, last column, odd and even vertical bands, odd
  // and even horizontal bands, then the corner cells).
  struct Condition {
    std::string_view name;
    int bit;
    int code;
  };
  static constexpr Condition kOrder[] = {
      {"w:lastColumn", 3, k7CondLastCol},  {"w:firstColumn", 2, k7CondFirstCol},
      {"w:lastRow", 1, k7CondLastRow},     {"w:firstRow", 0, k7CondFirstRow},
      {"w:evenHBand", 7, k7CondBand2Horz}, {"w:oddHBand", 6, k7CondBand1Horz},
      {"w:evenVBand", 5, k7CondBand2Vert}, {"w:oddVBand", 4, k7CondBand1Vert},
  };
  // The named attributes are tried first, and the bit string counts only when none of them is 1.
  for (const Condition& c : kOrder)
    if (_XML_Value::ToInt(AttrOf(tag, c.name), 0) == 1) return c.code;
  const AttrText bits = Val(tag);
  if (!bits) return k7CondNone;
  // The length is tested for each place, so a string shorter than expected just lacks the later
  // conditions.
  for (const Condition& c : kOrder)
    if (static_cast<size_t>(c.bit) < bits->size() && (*bits)[c.bit] == '1') return c.code;
  if (bits->size() > 9 && (*bits)[9] == '1') return k7CondNeCell;
  if (bits->size() > 8 && (*bits)[8] == '1') return k7CondNwCell;
  return k7CondNone;
}

// ---- margins

_XML_Prog_Hcy* _W_Margins_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = LocalName(tag);
  // -1 stands for a side that is not stated, and ApplyTo leaves such a side alone.
  const int value = To16(Int(tag, "w:w", -1));
  if (name == "left" || name == "start") left = value;
  if (name == "right" || name == "end") right = value;
  if (name == "top") top = value;
  if (name == "bottom") bottom = value;
  return Start_NoDefinition(tag, err);
}

// Writes only the stated sides and so keeps the inherited ones: over margins of 115 left and
// right, a group that states just left as 108 gives 108 and 115.
void _W_Margins_Hcy::ApplyTo(int16_t* left_out, int16_t* top_out, int16_t* right_out,
                             int16_t* bottom_out) const {
  if (left != -1) *left_out = static_cast<int16_t>(left);
  if (top != -1) *top_out = static_cast<int16_t>(top);
  if (right != -1) *right_out = static_cast<int16_t>(right);
  if (bottom != -1) *bottom_out = static_cast<int16_t>(bottom);
}

// ---- table properties

void _7_W_Table_P_Hcy::Begin(const _W_TABLE_STYLE* inherited, int* err) {
  *err = ERR_OK;
  Close();
  // A clone is needed because the inherited record may belong to a style or table that others
  // still use.
  result_ = inherited ? inherited->Clone(err) : _W_TABLE_STYLE::New(app(), err);
}

// Simple values are written straight into the result. Borders and cell margins are groups, read by
// child handlers that are made once, restarted for each group and merged in Update_Child.
_XML_Prog_Hcy* _7_W_Table_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _W_TABLE_STYLE* r = result_.get();
  const int element = ElementCode(kTableElements, tag);
  if (!r || element < 0) return Start_NoDefinition(tag, err);
  switch (element) {
    case kBiDi:
      r->fBiDi = On(tag) ? 1 : 0;
      break;
    case kJustify:
      // Without a value the table is justified (3), which places it at the left like 0.
      r->jc = static_cast<int16_t>(WordParaAlign(Val(tag)));
      break;
    case kShading: {
      Ref<_W_SHD> shd = NewWordShading(app(), tag, err);
      // The record stores an index into the document's shading table; 0 means that there is no
      // shading.
      const int index = shd ? props_->AddShd(shd.get(), err) : 0;
      if (!*err) r->shdTable = index;
      break;
    }
    case kBorders:
      if (!borders_) borders_ = _7_W_Border_P_Hcy::New(app(), err);
      if (*err) return this;
      borders_->Begin();
      return Begin_Child(borders_, tag, err);
    case kCellMargins:
      if (!margins_) margins_ = _W_Margins_Hcy::New(app(), err);
      if (*err) return this;
      margins_->Begin();
      return Begin_Child(margins_, tag, err);
    case kIndent:
      r->SetDxaGapHalf(To16(Int(tag, "w:w", 0)));
      break;
    case kOverlap:
      r->fNoAllowOverlap = _XML_W_Value::ToTableOverlap(Val(tag), 0) == 1 ? 0 : 1;
      break;
    case kPosition:
      ParsePosition(tag);
      break;
    case kStyle:
      SetTableStyle(tag, err);
      break;
    default:
      break;
  }
  return Start_NoDefinition(tag, err);
}

// Lays a table style under the table. All fields are replaced, so values read before "w:tblStyle"
// are lost, while those read after it are laid over the style's.
void _7_W_Table_P_Hcy::SetTableStyle(const _XML_Element_Tag* tag, int* err) {
  const AttrText id = Val(tag);
  _7_W_STYLE* style = id ? props_->Style(*id) : nullptr;
  const _W_TABLE_STYLE* from = style && style->Type() == k7StyleTable ? style->TableStyle() : nullptr;
  _W_TABLE_STYLE* r = result_.get();
  if (from) {
    // The condition code belongs to the row being read and not to the style, so it is carried
    // across the copy.
    const int32_t cnf = r->cnfStyle;
    static_cast<WTableFields&>(*r) = from->Fields();
    r->cnfStyle = cnf;
    r->CopyInfos(*from, err);
    if (*err) return;
    // The style's borders are the table's style borders; the table's own stay empty until
    // its own "w:tblBorders".
    for (const TableSide& s : kTableSides) {
      // The style's own border is preferred, then the one it took from its style in turn. With 5
      // as its own top border, the table gets brcTopStyle 5 and brcTop 0; with 0 and an inherited
      // 3, it gets brcTopStyle 3.
      r->*s.style = from->*s.own ? from->*s.own : from->*s.style;
      r->*s.own = 0;
    }
  }
  // The name is recorded also when the style is of another kind, and an id that names no style is
  // kept as written. Whoever looks the name up must therefore check again, as RowTableStyle does.
  if (style) {
    r->SetStyle(Ref<_STRING>(style->IdString()));
  } else if (id) {
    Ref<_STRING> name(const_cast<_XML_Element_Tag*>(tag)->Attr_Value("w:val", err));
    if (!*err) r->SetStyle(std::move(name));
  }
}

// Bit 1 of grfPos records that a horizontal place was given and bit 2 a vertical one. An alignment
// word wins over a number on the same axis. With "w:tblpX" 720 and "w:tblpY" 300 alone, grfPos
// gains 3 and the offsets are 720 and 300; distances from the text that are not stated become 0.
void _7_W_Table_P_Hcy::ParsePosition(const _XML_Element_Tag* tag) {
  _W_TABLE_STYLE* r = result_.get();
  const AttrText x = AttrOf(tag, "w:tblpX"), x_spec = AttrOf(tag, "w:tblpXSpec");
  const AttrText y = AttrOf(tag, "w:tblpY"), y_spec = AttrOf(tag, "w:tblpYSpec");
  if (x || x_spec) {
    r->grfPos |= 1;
    r->dxaAbs = To16(x_spec ? _XML_W_Value::xAlign(x_spec) : _XML_Value::ToInt(x, 0));
  }
  if (y || y_spec) {
    r->grfPos |= 2;
    r->dyaAbs = To16(y_spec ? _XML_W_Value::yAlign(y_spec) : _XML_Value::ToInt(y, 0));
  }
  r->pcHorz = static_cast<uint8_t>(_XML_W_Value::hAnchor(AttrOf(tag, "w:horzAnchor")));
  r->pcVert = static_cast<uint8_t>(_XML_W_Value::vAnchor(AttrOf(tag, "w:vertAnchor")));
  r->dxaFromText = To16(Int(tag, "w:leftFromText", 0));
  r->dxaFromTextRight = To16(Int(tag, "w:rightFromText", 0));
  r->dyaFromText = To16(Int(tag, "w:topFromText", 0));
  r->dyaFromTextBottom = To16(Int(tag, "w:bottomFromText", 0));
}

void _7_W_Table_P_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _W_TABLE_STYLE* r = result_.get();
  if (!r) return;
  if (child == borders_.get()) {
    // Borders stated here win over the style's.
    for (const TableSide& s : kTableSides) {
      // A side that is not stated keeps what the style gave. If the style gave 5 to top and left
      // and the table states only a top border with index 8, both top fields become 8, while the
      // left ones stay at 0 and 5.
      if (!borders_->Side(s.side)) continue;
      const int index = borders_->Intern(props_, s.side, r->*s.own, err);
      if (*err) return;
      r->*s.own = index;
      r->*s.style = index;
    }
    borders_->Close();
  } else if (child == margins_.get()) {
    margins_->ApplyTo(&r->dxaCellLeft, &r->dyaCellTop, &r->dxaCellRight, &r->dyaCellBottom);
  }
}

// ---- rows

void _W_Table_Row_Style_Hcy::BeginRow(const _W_TABLE_STYLE* inherited, int* err) {
  // A row starts from the properties of its table, but the counts of skipped grid columns and the
  // condition code are its own and begin at 0. The result is tested because the clone can fail.
  Begin(inherited, err);
  grid_before_ = grid_after_ = 0;
  if (result_) result_->cnfStyle = 0;
}

_XML_Prog_Hcy* _W_Table_Row_Style_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const int element = ElementCode(kRowElements, tag);
  _W_TABLE_STYLE* r = result_.get();
  // A row may also carry table properties, which the base class reads into the same record.
  if (!r || element < 0) return _7_W_Table_P_Hcy::Parse(tag, err);
  switch (element) {
    case kCantSplit:
      r->fCantSplit = On(tag) ? 1 : 0;
      break;
    case kCnf:
      r->cnfStyle = WordCnfStyle(tag);
      break;
    case kDeleted:
      r->reserved = On(tag) ? 1 : 0;  // the row is a tracked deletion
      break;
    case kGridAfter:
      // A missing or negative count becomes 0, which End takes as no skipped columns.
      grid_after_ = Clamp(_XML_Value::ToInt(Val(tag), 0), 0, INT16_MAX);
      break;
    case kGridBefore:
      grid_before_ = Clamp(_XML_Value::ToInt(Val(tag), 0), 0, INT16_MAX);
      break;
    case kHeader:
      r->fTableHeader = On(tag) ? 1 : 0;
      break;
    case kHeight: {
      // "auto" leaves the height to the text. The row model keeps a least height positive and an
      // exact one as minus its twips, as .doc rows hold them.
      const AttrText rule = AttrOf(tag, "w:hRule");
      const int height = rule && *rule == "auto" ? 0 : Clamp(_XML_Value::ToInt(Val(tag), 0), 0, INT16_MAX);
      // An exact 400 is stored as -400, a least height of 400 as 400, and "auto" as 0. The clamp
      // above makes sure that the negated value fits in 16 bits.
      r->dyaRowHeight = static_cast<int16_t>(rule && *rule == "exact" ? -height : height);
      break;
    }
    default:
      break;
  }
  return Start_NoDefinition(tag, err);
}

void _W_Table_Row_Style_Hcy::End(int* err) {
  // Applied at the end of the row because both counts go into one call and their elements are read
  // separately.
  if (result_ && (grid_before_ > 0 || grid_after_ > 0)) result_->tripGrid(grid_before_, grid_after_);
}

// ---- grid

void _W_Table_Grid_Hcy::Begin(_W_TABLE_STYLE* target) {
  // The target is only borrowed and must live until End, which writes the collected positions into
  // it.
  target_ = target;
  positions_.Clear();
}

_XML_Prog_Hcy* _W_Table_Grid_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (LocalName(tag) == "gridCol") {
    // Positions are cell edges, so the list opens with 0 and has one entry more than there are
    // columns: widths 1000 and 2000 give 0, 1000 and 3000.
    if (positions_.Empty()) positions_.Add(0, err);
    if (*err) return this;
    const int64_t width = Clamp(Int(tag, "w:w", 0), 0, INT16_MAX);
    // The sum is made in 64 bits and then capped, so very many columns cannot overflow the 32-bit
    // position.
    const int64_t at = positions_.Last() + width;
    if (!*err) positions_.Add(at > INT32_MAX ? INT32_MAX : static_cast<int32_t>(at), err);
  }
  return Start_NoDefinition(tag, err);
}

void _W_Table_Grid_Hcy::End(int* err) {
  // An empty list gives -1. Without a column the target keeps the cells it has.
  const int cells = positions_.Size() - 1;
  if (!target_ || cells < 1) return;
  // The old cells go first, so that the grid replaces them and does not add to them.
  target_->DeleteAllTableInfos();
  target_->AllocTableInfo(cells, err);
  for (int i = 0; i <= cells && !*err; ++i) target_->SetDxaCenter(i, positions_[i], err);
}

// ---- cells

_7_W_STYLE* _W_Cell_Tc_P_Hcy::RowTableStyle() const {
  const _STRING* name = row_ ? row_->Style() : nullptr;
  if (!name || !name->Length()) return nullptr;
  char id[256];
  const int n = name->Length() < 256 ? name->Length() : 256;
  for (int i = 0; i < n; ++i) id[i] = static_cast<char>(name->GetAt(i));
  _7_W_STYLE* style = props_->Style(std::string_view(id, n));
  return style && style->Type() == k7StyleTable ? style : nullptr;
}

void _W_Cell_Tc_P_Hcy::Begin(const _W_TABLE_STYLE* row, int* err) {
  // Set before the lookup, which reads it, and again at the end, because BeginFrom calls Close and
  // that clears it.
  row_ = row;
  const _7_W_STYLE* style = RowTableStyle();
  // A row without a condition has code 0, for which there is no format; the cell then starts
  // blank.
  const _7_W_STYLE* format = style && row ? style->Condition(row->cnfStyle) : nullptr;
  BeginFrom(format ? format->Tc() : nullptr, err);
  row_ = row;
}

void _W_Cell_Tc_P_Hcy::BeginFrom(const _W_TC* tc, int* err) {
  *err = ERR_OK;
  Close();
  // The clone keeps the cell's own changes out of the format, which other cells of the table start
  // from too.
  result_ = tc ? tc->Clone(err) : _W_TC::New(app(), err);
}

void _W_Cell_Tc_P_Hcy::Close() {
  result_.reset();
  shading_.reset();
  // -1 means that no span was stated. A stated one is clamped to 0 or more, so the two cannot be
  // confused.
  grid_span_ = -1;
  row_ = nullptr;
}

_XML_Prog_Hcy* _W_Cell_Tc_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const int element = ElementCode(kCellElements, tag);
  if (!result_ || element < 0) return Start_NoDefinition(tag, err);
  _W_TC::Fields& f = result_->f;
  switch (element) {
    case kSpan:
      grid_span_ = Clamp(_XML_Value::ToInt(Val(tag), 0), 0, INT16_MAX);
      break;
    case kHMerge:
      if (const AttrText v = Val(tag)) (*v == "continue" ? f.fMerged : f.fFirstMerged) = 1;
      break;
    case kNoWrap:
      f.fNoWrap = On(tag) ? 1 : 0;
      break;
    case kCellShading:
      // The shading is kept beside the result as a record and not as an index, and the first one
      // read stands.
      if (!shading_) shading_ = NewWordShading(app(), tag, err);
      break;
    case kCellBorders:
      if (!borders_) borders_ = _7_W_Border_P_Hcy::New(app(), err);
      if (*err) return this;
      borders_->Begin();
      return Begin_Child(borders_, tag, err);
    case kFitText:
      f.fFitText = On(tag) ? 1 : 0;
      break;
    case kCellMar:
      if (!margins_) margins_ = _W_Margins_Hcy::New(app(), err);
      if (*err) return this;
      margins_->Begin();
      return Begin_Child(margins_, tag, err);
    case kWidth: {
      // Only a width in twips is one: "auto", "nil" and fiftieths of a percent leave it unset.
      const AttrText type = AttrOf(tag, "w:type");
      const int width = Int(tag, "w:w", 0);
      if ((!type || *type == "dxa") && width > 0) f.wWidth = To16(width);
      break;
    }
    case kDirection:
      f.textFlow = static_cast<int16_t>(_XML_W_Value::ToTextFlow(Val(tag), 0));
      break;
    case kVAlign:
      f.vertAlign = static_cast<int8_t>(_XML_W_Value::vAlign(Val(tag), 0));
      break;
    case kVMerge: {
      const AttrText v = Val(tag);
      f.fVertMerge = 1;
      // An element without a value continues the merge above it: fVertMerge is 1 and fVertRestart
      // 0. With "restart" both are 1.
      f.fVertRestart = v && *v != "continue" ? 1 : 0;
      break;
    }
    case kCellCnf: {
      // The cell started from the format of its row's condition; here the format of its own
      // condition is laid over that, for the four edge borders only.
      const _7_W_STYLE* style = RowTableStyle();
      const int code = WordCnfStyle(tag);
      const _7_W_STYLE* format = style ? style->Condition(code) : nullptr;
      if (const _W_TC* tc = format ? format->Tc() : nullptr) {
        // The first and last rows outrank columns and bands: a side that the row's format
        // gives (a line or "nil") stays; the corner cells outrank them all.
        const bool row_wins = row_ && (row_->cnfStyle == k7CondFirstRow || row_->cnfStyle == k7CondLastRow) &&
                              code != k7CondNeCell && code != k7CondNwCell;
        // In a first row whose format gave top 4 and left 0, a first-column format with top 6 and
        // left 7 leaves 4 and 7. In an ordinary row the cell's format replaces the sides outright,
        // and the result is 6 and 7.
        auto take = [row_wins](int32_t* side, int32_t from) {
          if (!row_wins || *side == 0) *side = from;
        };
        take(&f.brcTop, tc->f.brcTop);
        take(&f.brcLeft, tc->f.brcLeft);
        take(&f.brcBottom, tc->f.brcBottom);
        take(&f.brcRight, tc->f.brcRight);
      }
      break;
    }
    default:
      break;
  }
  return Start_NoDefinition(tag, err);
}

void _W_Cell_Tc_P_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (!result_) return;
  _W_TC::Fields& f = result_->f;
  if (child == borders_.get()) {
    using F = _W_TC::Fields;
    // A cell has its four edges and two diagonals; the inside borders that tables know have no
    // slot here.
    static constexpr BorderSlot<F> kSlots[] = {
        {&F::brcTop, k7BrcTop},     {&F::brcLeft, k7BrcLeft},   {&F::brcBottom, k7BrcBottom},
        {&F::brcRight, k7BrcRight}, {&F::brcTL2BR, k7BrcTl2br}, {&F::brcTR2BL, k7BrcTr2bl},
    };
    InternBorders<F>(*borders_, props_, kSlots, &f, err);
    if (*err) return;
    borders_->Close();
  } else if (child == margins_.get()) {
    // Sides that are not stated keep the margins the cell started with, which may come from a
    // conditional format.
    margins_->ApplyTo(&f.marginLeft, &f.marginTop, &f.marginRight, &f.marginBottom);
  }
}

}  // namespace zq
