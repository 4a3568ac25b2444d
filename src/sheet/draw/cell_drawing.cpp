// Rows and cells: the boxes of a cell, its fill, text, diagonals and marks, and its link.
#include "sheet/draw/drawer_common.h"

#include "framework/viewer/viewer.h"
#include "sheet/model/cell_paint.h"
#include "sheet/model/facade.h"

namespace zq {

using sheet_draw::Clamp;
using sheet_draw::kZoom;

namespace {

/// A diagonal's flags: bit 0 top-left to bottom-right, bit 1 bottom-left to top-right.
constexpr int kDiagonalDown = 1, kDiagonalUp = 2;

/// The distance from an overflow owner's text box to its own left edge (the box is the whole
/// area when the text is centred across it, else the owner's own column).
int TextBoxOffset(const MergeInfo& m) { return m.kind == MergeInfo::kWrapOwner && m.c == m.a ? m.b : 0; }

}  // namespace

void _XLS_DRAW_Hcy::MeasureColumns(int* err) {
  col_widths_.Clear();
  cells_width_ = 0;
  for (int col = area_.first_col; col <= area_.last_col && !*err; ++col) {
    const int w = area_.sheet->ColPixel(col, kZoom);
    col_widths_.Add(w, err);
    cells_width_ += w;
  }
}

void _XLS_DRAW_Hcy::DrawRow(_DC* dc, int row, bool borders, int* counter, int* err) {
  const int h = area_.sheet->RowPixel(row, kZoom);
  if (h <= 0) return;
  // A row outside the device draws nothing, but its links still answer on the page.
  const bool shown = dc->TestClip(area_.x, y_, Clamp(cells_width_), h);
  if (!shown && !borders && area_.links && area_.sheet->HLinkCount() > 0) {
    for (int col = area_.first_col; col <= area_.last_col && !*err; ++col) {
      if (col_widths_[col - area_.first_col] > 0) AddCellLink(row, col, err);
    }
  }
  int x = area_.x;
  for (int col = area_.first_col; shown && col <= area_.last_col && !*err; ++col) {
    const int w = col_widths_[col - area_.first_col];
    if (w <= 0) continue;
    if (!borders) {
      DrawCell(dc, row, col, x, y_, w, h, err);
      ++*counter;
    } else {
      DrawCellBorder(dc, row, col, x, y_, w, h, err);
    }
    x = Clamp(int64_t{x} + w);
  }
  y_ = Clamp(int64_t{y_} + h);
}

_X_XF_STYLE* _XLS_DRAW_Hcy::XfOf(int row, int col) const {
  const XlsCell* cell = area_.sheet->FindCell(row, col);
  const int xf = cell && cell->Xf() >= 0 ? cell->Xf() : area_.sheet->PositionXf(row, col);
  return xf >= 0 ? book_->FindXF(xf) : nullptr;
}

_XLS_DRAW_Hcy::CellBoxes _XLS_DRAW_Hcy::Boxes(int row, int col, int x, int y, int w, int h) const {
  CellBoxes b{x, y, w, h, x, y, w, h, x, w, row, col, row, col, MergeInfo::kNone};
  const CellExtra* extra = area_.sheet->FindExtra(row, col);
  if (!extra) return b;
  const MergeInfo& m = extra->merge;
  b.kind = m.kind;
  switch (m.kind) {
    case MergeInfo::kOwner:
      b.aw = b.tw = m.a;
      b.ah = m.b;
      break;
    case MergeInfo::kRef: {
      const CellExtra* owner = area_.sheet->FindExtra(m.owner_row, m.owner_col);
      if (!owner || owner->merge.kind != MergeInfo::kOwner) return b;
      b.ax = b.tx = Clamp(int64_t{x} - m.a);
      b.ay = Clamp(int64_t{y} - m.b);
      b.aw = b.tw = owner->merge.a;
      b.ah = owner->merge.b;
      b.fill_row = b.text_row = m.owner_row;
      b.fill_col = b.text_col = m.owner_col;
      break;
    }
    case MergeInfo::kWrapOwner:
      b.ax = Clamp(int64_t{x} - m.b);
      b.aw = m.a;
      b.tx = Clamp(int64_t{x} - TextBoxOffset(m));
      b.tw = m.c;
      break;
    case MergeInfo::kWrapRef: {
      const CellExtra* owner = area_.sheet->FindExtra(m.owner_row, m.owner_col);
      if (!owner || owner->merge.kind != MergeInfo::kWrapOwner) return b;
      b.ax = Clamp(int64_t{x} - m.a);
      b.aw = owner->merge.a;
      b.tx = Clamp(int64_t{x} - m.b);
      b.tw = owner->merge.c;
      b.text_row = m.owner_row;
      b.text_col = m.owner_col;
      break;
    }
    default:
      break;
  }
  return b;
}

void _XLS_DRAW_Hcy::AddShapeLink(_MS_Hyperlink* link, int left, int top, int right, int bottom, int* err) {
  *err = ERR_OK;
  if (area_.links && link) area_.links->AddOnce(link, left, top, right, bottom, err);
}

void _XLS_DRAW_Hcy::AddCellLink(int row, int col, int* err) {
  const CellLink* cell_link = area_.links ? area_.sheet->FindHLink(row, col) : nullptr;
  if (!cell_link || !cell_link->link) return;
  const CellRange& r = cell_link->range;
  const int first_row = std::max(r.first_row, area_.first_row),
            last_row = std::min(r.last_row, area_.last_row);
  const int first_col = std::max(r.first_col, area_.first_col),
            last_col = std::min(r.last_col, area_.last_col);
  const int64_t left = area_.x + ColOffset(first_col), top = area_.y + RowOffset(first_row);
  int64_t right = left + area_.sheet->ColWidth(first_col, last_col, kZoom);
  int64_t bottom = top + area_.sheet->RowHeight(first_row, last_row, kZoom);
  // A link on the owner of a merged area answers over the whole area, as far as the page shows it.
  const CellExtra* extra = area_.sheet->FindExtra(row, col);
  if (extra && extra->merge.kind == MergeInfo::kOwner) {
    const int64_t x = area_.x + ColOffset(col), y = area_.y + RowOffset(row);
    const int64_t page_right = area_.x + area_.sheet->ColWidth(area_.first_col, area_.last_col, kZoom);
    const int64_t page_bottom = area_.y + area_.sheet->RowHeight(area_.first_row, area_.last_row, kZoom);
    right = std::max(right, std::min(x + extra->merge.a, page_right));
    bottom = std::max(bottom, std::min(y + extra->merge.b, page_bottom));
  }
  area_.links->AddOnce(cell_link->link.get(), Clamp(left), Clamp(top), Clamp(right), Clamp(bottom), err);
}

void _XLS_DRAW_Hcy::DrawCell(_DC* dc, int row, int col, int x, int y, int w, int h, int* err) {
  AddCellLink(row, col, err);
  if (*err || !dc->TestClip(x, y, w, h)) return;
  // A kept formula is evaluated when its cell is first drawn; one that fails shows its error
  // and the page goes on.
  const XlsCell* cell = area_.sheet->FindCell(row, col);
  if (cell && cell->Has(XlsCell::kExtra)) {
    const bool was_text = area_.sheet->Value(row, *cell).kind == CellValue::kText;
    book_->Evaluate(area_.sheet, row, col, err);
    if (*err) return;
    // A formula whose result turns out to be text may overflow into its neighbours.
    const CellExtra* extra = area_.sheet->FindExtra(row, col);
    cell = area_.sheet->FindCell(row, col);
    if (cell && !was_text && area_.sheet->Value(row, *cell).kind == CellValue::kText &&
        (!extra || extra->merge.kind == MergeInfo::kNone)) {
      if (!merger_) merger_ = _XLS_CELL_Merger::New(app(), viewer_, err);
      if (!*err) merger_->Do_Merge(area_.sheet, row, col, err);
      if (*err) return;
    }
  }
  const CellBoxes b = Boxes(row, col, x, y, w, h);
  // A cell of no area, without a record, a note or a format that paints draws nothing.
  if (b.kind == MergeInfo::kNone && !cell && !Paints(XfOf(row, col)) && !area_.sheet->TableAt(row, col) &&
      !area_.sheet->NoteAt(row, col))
    return;
  const int clip = dc->InsertClip(x, y, w, h, err);
  if (*err) return;
  DrawShade(dc, b, err);
  if (!*err) DrawText(dc, b, err);
  if (!*err) DrawDiagonals(dc, b, err);
  if (!*err) DrawMarks(dc, b, row, col, err);
  dc->ReleaseClip(clip);
}

bool _XLS_DRAW_Hcy::Paints(const _X_XF_STYLE* xf) const {
  return xf && ((xf->fill && !xf->fill->IsNull(viewer_)) || (xf->borders && xf->borders->diagonal));
}

void _XLS_DRAW_Hcy::DrawShade(_DC* dc, const CellBoxes& b, int* err) {
  _X_XF_STYLE* xf = XfOf(b.fill_row, b.fill_col);
  if (!xf || !xf->fill || xf->fill->IsNull(viewer_)) {
    // A cell without a fill of its own takes its table's.
    const _X_TABLE* table = area_.sheet->TableAt(b.fill_row, b.fill_col);
    const int colour = table ? _X_Func::ThemeColor(viewer_, table->Fill(b.fill_row, b.fill_col)) : -1;
    if (colour == -1) return;
    dc->SetSolidPalette(colour, 0);
    FillRect(dc, b.x, b.y, b.w, b.h, err);
    return;
  }
  // The fill frame spans the whole area, so gradients and patterns run on across it.
  dc->SetDrawXYHint(b.ax, b.ay, b.ax + b.aw, b.ay, b.ax, b.ay + b.ah);
  // A fill makes its back colour the table's background: the job's own copy, never the
  // workbook's, which drawings on other threads read.
  _IndexColor* table = dc->IndexColorTable() ? dc->IndexColorTable() : book_->ColorTable();
  SetFillPalette(dc, viewer_, xf->fill.get(), table, err);
  if (!*err) FillRect(dc, b.x, b.y, b.w, b.h, err);
  dc->SetClientXYHint();
}

void _XLS_DRAW_Hcy::DrawDiagonals(_DC* dc, const CellBoxes& b, int* err) {
  _X_XF_STYLE* xf = XfOf(b.fill_row, b.fill_col);
  if (!xf || !xf->borders || !xf->borders->diagonal) return;
  _X_BORDER_STYLE* line = xf->borders->Line(_X_BORDERS_7::kDiagonal);
  if (!line || line->style == BORDER_NONE) return;
  const bool merged = b.kind == MergeInfo::kOwner || b.kind == MergeInfo::kRef;
  const int x = merged ? b.ax : b.x, y = merged ? b.ay : b.y;
  const int w = merged ? b.aw : b.w, h = merged ? b.ah : b.h;
  _X_Func::SetBorderPalette(viewer_, dc, line->style, line->Color(book_->ColorTable(), 0),
                            _X_Func::BorderWidth(viewer_, line->style, area_.page_view), err);
  if (!*err && (xf->borders->diagonal & kDiagonalDown)) StrokeLine(dc, x, y, x + w, y + h, err);
  if (!*err && (xf->borders->diagonal & kDiagonalUp)) StrokeLine(dc, x, y + h, x + w, y, err);
}

void _XLS_DRAW_Hcy::DrawMarks(_DC* dc, const CellBoxes& b, int row, int col, int* err) {
  const int x = b.tx, y = b.ay, w = b.tw, h = b.ah;
  const int legs = _X_Func::DocPixeltoViewerPixel(viewer_, kMarkLegs);
  if (legs <= 0 || w < legs || h < legs) return;
  if (area_.sheet->NoteAt(row, col)) {
    dc->SetSolidPalette(kNoteColour, 0);
    FillTriangle(dc, x + w - legs, y, x + w, y, x + w, y + legs, err);
  }
  if (*err) return;
  const FormulaCell* formula = area_.sheet->Formula(row, col);
  const XlsCell* cell = area_.sheet->FindCell(row, col);
  if ((formula && formula->IsError()) || (cell && cell->IsError() && cell->Has(XlsCell::kFuncError))) {
    dc->SetSolidPalette(kErrorColour, 0);
    FillTriangle(dc, x, y, x + legs, y, x, y + legs, err);
  }
}

void _XLS_DRAW_Hcy::DrawText(_DC* dc, const CellBoxes& b, int* err) {
  _Xls_Sheet* sheet = area_.sheet;
  const XlsCell* cell = sheet->FindCell(b.text_row, b.text_col);
  if (!cell || cell->IsBlank() || no_fonts_) return;
  if (dc->IsCaptureString()) {
    // Merged and overflowing text is captured once, from the first of its cells drawn.
    const uint64_t key = static_cast<uint64_t>(b.text_row) << 16 | static_cast<uint32_t>(b.text_col);
    if (b.text_row != b.fill_row || b.text_col != b.fill_col || b.kind != MergeInfo::kNone) {
      if (captured_.Contains(key)) return;
      captured_.Put(key, 1, err);
      if (*err) return;
    }
  }
  if (b.text_row != b.fill_row || b.text_col != b.fill_col) {
    // The owner of an overflow drawn from a neighbour may not have been drawn yet.
    if (cell->Has(XlsCell::kExtra)) book_->Evaluate(sheet, b.text_row, b.text_col, err);
    if (*err) return;
  }
  _X_XF_STYLE* found = XfOf(b.text_row, b.text_col);
  _X_XF_STYLE* xf = found ? found : plain_xf_.get();
  constexpr int kInset = 16;
  const int w = b.tw - 2 * kInset, h = b.ah - 2 * kInset;
  // Every cell of a merged or overflow area shows the same text in the same box: it is
  // formatted, measured and wrapped once, for the first of them drawn.
  const KeptOwner owner{b.text_row, b.text_col, w, h, xf};
  const bool area = b.kind != MergeInfo::kNone;
  if (!area || !(owner == kept_owner_)) {
    kept_owner_ = KeptOwner{};
    FormatText(b, found, w, err);
    if (*err || no_fonts_ || format_->Length() == 0) return;
    if (area) kept_owner_ = owner;
  }
  text_->SetColorOverride(format_->Colour());
  // Automatic text takes the colour its table's style gives the cell.
  const _X_TABLE* table = sheet->TableAt(b.text_row, b.text_col);
  const int table_colour =
      table ? _X_Func::ThemeColor(viewer_, table->TextColor(b.text_row, b.text_col)) : -1;
  text_->SetAutoColor(table_colour == -1 ? 0 : table_colour);
  text_->DrawText(dc, xf, b.tx + kInset, b.ay + kInset, w, h, kZoom, err);
  FontsMissing(err);
}

void _XLS_DRAW_Hcy::FormatText(const CellBoxes& b, _X_XF_STYLE* found, int w, int* err) {
  _Xls_Sheet* sheet = area_.sheet;
  const XlsCell* cell = sheet->FindCell(b.text_row, b.text_col);
  _X_XF_STYLE* xf = found ? found : plain_xf_.get();
  format_->Close();
  format_->Set1904(book_->Date1904());
  text_->CalcStringWidth(format_.get(), xf, w, kZoom, err);
  if (*err && FontsMissing(err)) return;
  if (*err) return;
  const _X_STRING* string = cell->kind == CELL_TEXT ? sheet->CellString(*cell) : nullptr;
  std::span<const TextRun> runs = string ? string->Runs() : std::span<const TextRun>();
  CellValue value = sheet->Value(b.text_row, *cell);
  if (value.kind == CellValue::kText) {
    // Only the part of a long text that the box can show is formatted, measured and drawn.
    const TextPart part =
        ShownPart(text_->Fonts(), xf, book_->XFFont(xf), value.text, runs, w, b.ah, kZoom, err);
    if (*err && FontsMissing(err)) return;
    if (*err) return;
    if (part.count < static_cast<int>(value.text.size())) {
      value.text = value.text.subspan(static_cast<size_t>(part.from), static_cast<size_t>(part.count));
      PartRuns(runs, part, &part_runs_, err);
      if (*err) return;
      runs = part_runs_.Span();
    }
  }
  format_->MakeString(book_->XFNumFormat(found), value, err);
  if (*err || format_->Length() == 0) return;
  text_->SetText(*format_, runs, err);
  // The phonetic guide shows where the sheet asks for it, over the string as it stands.
  if (!*err && string && cell->Has(XlsCell::kPhonetic) && !string->Phonetic().empty() &&
      string->SameText(format_->Units()))
    text_->SetPhonetic(string->Guide(), err);
}

bool _XLS_DRAW_Hcy::FontsMissing(int* err) {
  if (*err == ERR_FONT_FILE || *err == ERR_FONT_ENGINE) {
    // Without fonts the page still shows its fills, lines and objects.
    *err = ERR_OK;
    no_fonts_ = true;
  }
  return no_fonts_;
}

}  // namespace zq
