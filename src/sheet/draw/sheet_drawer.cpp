#include "sheet/draw/sheet_drawer.h"

#include <algorithm>

#include "base/numbers/date_time.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"
#include "sheet/draw/header_footer.h"
#include "sheet/model/cell_paint.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

constexpr int kZoom = 10000;  // the drawer works at 100 %; page scaling is the device's zoom
constexpr int kRowsPerCall = 2;
constexpr double kMinGridZoom = 40;  // percent: below it gridlines would grey the whole sheet

/// A diagonal's flags: bit 0 top-left to bottom-right, bit 1 bottom-left to top-right.
constexpr int kDiagonalDown = 1, kDiagonalUp = 2;

/// The distance from an overflow owner's text box to its own left edge (the box is the whole
/// area when the text is centred across it, else the owner's own column).
int TextBoxOffset(const MergeInfo& m) { return m.kind == MergeInfo::kWrapOwner && m.c == m.a ? m.b : 0; }

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

}  // namespace

void _XLS_DRAW_Hcy::Construct(_VIEWER* viewer, const SheetDrawArea& area, int* err) {
  viewer_ = viewer;
  book_ = _X_Func::Book(viewer);
  area_ = area;
  if (!area_.sheet) book_ = nullptr;
  path_ = _PATH::New(app(), err);
  if (*err) return;
  format_ = _XLS_FMT_STR::New(app(), err);
  if (!*err) text_ = _XLS_CELL_TEXT::New(app(), viewer, err);
  if (!*err) plain_xf_ = _X_XF_STYLE::New(app(), err);
  if (!*err) heading_xf_ = _X_XF_STYLE::New(app(), err);
  if (*err) return;
  plain_xf_->font_index = 0;
  heading_xf_->font_index = 0;
  captured_.SetApp(app());
  text_units_.SetApp(app());
  part_runs_.SetApp(app());
}

_DRAW_Hcy* _XLS_DRAW_Hcy::DoDraw(_DC* dc, int* counter, int* err) {
  *err = ERR_OK;
  switch (state_) {
    case State::kStart:
      if (!area_.sheet || !book_ || !dc) {
        state_ = State::kFailed;
        return Fail(err, ERR_FAILED, this);
      }
      // References without a sheet read the sheet being drawn.
      book_->SetCurrentSheet(area_.sheet);
      if (_FontLib* lib = FontLib(viewer_, dc)) {
        text_->Fonts()->SetUserFontLib(lib, err);
      } else {
        text_->Fonts()->UseLocalFontLib(err);
      }
      FontsMissing(err);
      if (*err) break;
      if (!area_.cells) {
        state_ = State::kExtras;
        return this;
      }
      dc->DCFill(0xFFFFFF, err);
      if (area_.sheet->Kind() == _Xls_Sheet::kChartSheet) {
        // The chart's own fill may cover it; a transparent chart area shows it.
        DrawChartSheetBackground(dc, err);
        // A printed chart sheet carries its header and footer around the chart.
        if (area_.page_view && !*err) DrawHeaderFooter(dc, false, err);
        if (area_.page_view && !*err) DrawHeaderFooter(dc, true, err);
        if (*err) break;
        return DrawChartSheet(err);
      }
      if (!area_.page_view) DrawBackground(dc, err);
      if (*err) break;
      row_ = area_.first_row;
      y_ = area_.y;
      state_ = area_.first_row <= area_.last_row && area_.first_col <= area_.last_col ? State::kRows
                                                                                      : State::kExtras;
      return this;
    case State::kRows: {
      int drawn = 0;
      while (row_ <= area_.last_row && drawn < kRowsPerCall && !*err) {
        if (area_.sheet->RowPixel(row_, kZoom) > 0) ++drawn;
        DrawRow(dc, row_, counter, err);
        ++row_;
      }
      if (*err) break;
      if (row_ > area_.last_row) {
        state_ = State::kObjects;
        object_ = 0;
        // Objects are clipped to the cells of the page.
        const int64_t w = area_.sheet->ColWidth(area_.first_col, area_.last_col, kZoom);
        const int64_t h = area_.sheet->RowHeight(area_.first_row, area_.last_row, kZoom);
        object_clip_ = dc->InsertClip(area_.x, area_.y, Clamp(w), Clamp(h), err);
        if (*err) break;
      }
      return this;
    }
    case State::kObjects:
      if (_DRAW_Hcy* step = NextObject(dc, err)) return step;
      if (*err) break;
      dc->ReleaseClip(object_clip_);
      object_clip_ = -1;
      state_ = State::kExtras;
      return this;
    case State::kExtras:
      DrawExtras(dc, err);
      if (*err) break;
      ++*counter;
      state_ = State::kDone;
      [[fallthrough]];
    case State::kDone: {
      _DRAW_Hcy* parent = Parent();
      Release();
      return parent;
    }
    case State::kFailed:
      return Fail(err, ERR_FAILED, this);
  }
  state_ = State::kFailed;
  return this;
}

// ---- Chart sheets

_DRAW_Hcy* _XLS_DRAW_Hcy::DrawChartSheet(int* err) {
  state_ = State::kDone;
  _DRAW_CHART* chart = area_.sheet->ChartAt(0);
  if (!chart || !chart->IsDrawable()) return this;
  const int* box = area_.chart_box;
  Owned<_DRAW_Hcy> node = chart->NewSheetDrawNode(viewer_, box[0], box[1], box[2], box[3], err);
  if (*err && *err != ERR_NO_MEMORY) *err = ERR_OK;  // a chart without a drawer leaves the page blank
  if (*err || !node) {
    state_ = *err ? State::kFailed : State::kDone;
    return this;
  }
  node->SetParent(this);
  return node.release();
}

// ---- Rows and cells

void _XLS_DRAW_Hcy::DrawRow(_DC* dc, int row, int* counter, int* err) {
  const int h = area_.sheet->RowPixel(row, kZoom);
  if (h <= 0) return;
  // Fills, texts and marks of the whole row first, then its borders, so that a border is
  // never covered by the fill of its right-hand neighbour.
  for (int pass = 0; pass < 2 && !*err; ++pass) {
    int x = area_.x;
    for (int col = area_.first_col; col <= area_.last_col && !*err; ++col) {
      const int w = area_.sheet->ColPixel(col, kZoom);
      if (w <= 0) continue;
      if (pass == 0) {
        DrawCell(dc, row, col, x, y_, w, h, err);
        ++*counter;
      } else {
        DrawCellBorder(dc, row, col, x, y_, w, h, err);
      }
      x = Clamp(int64_t{x} + w);
    }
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
  const int64_t right = left + area_.sheet->ColWidth(first_col, last_col, kZoom);
  const int64_t bottom = top + area_.sheet->RowHeight(first_row, last_row, kZoom);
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
  const int clip = dc->InsertClip(x, y, w, h, err);
  if (*err) return;
  DrawShade(dc, b, err);
  if (!*err) DrawText(dc, b, err);
  if (!*err) DrawDiagonals(dc, b, err);
  if (!*err) DrawMarks(dc, b, row, col, err);
  dc->ReleaseClip(clip);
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
  SetFillPalette(dc, viewer_, xf->fill.get(), book_->ColorTable(), err);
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
  SetBorderPalette(dc, line->style, line->Color(book_->ColorTable(), 0),
                   BorderWidth(viewer_, line->style, area_.page_view), err);
  if (!*err && (xf->borders->diagonal & kDiagonalDown)) StrokeLine(dc, x, y, x + w, y + h, err);
  if (!*err && (xf->borders->diagonal & kDiagonalUp)) StrokeLine(dc, x, y + h, x + w, y, err);
}

void _XLS_DRAW_Hcy::DrawMarks(_DC* dc, const CellBoxes& b, int row, int col, int* err) {
  const int x = b.tx, y = b.ay, w = b.tw, h = b.ah;
  if (w < kMarkSize || h < kMarkSize) return;
  if (area_.sheet->NoteAt(row, col)) {
    dc->SetSolidPalette(kNoteColour, 0);
    FillTriangle(dc, x + w - kMarkSize, y, x + w, y, x + w, y + kMarkSize, err);
  }
  if (*err) return;
  const FormulaCell* formula = area_.sheet->Formula(row, col);
  if (formula && formula->IsError()) {
    dc->SetSolidPalette(kErrorColour, 0);
    FillTriangle(dc, x, y, x + kMarkSize, y, x, y + kMarkSize, err);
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

// ---- Borders and gridlines

bool _XLS_DRAW_Hcy::SetGridPen(_DC* dc, int x, int y, bool leading, int* err) {
  if (!area_.grid) {
    dc->SetNullPalette();
    return false;
  }
  if (area_.page_view) {
    // Printed gridlines: the page's first column and row also get their leading lines.
    SetBorderPalette(dc, BORDER_HAIR, kPrintGridColour, 1, err);
    return !leading || (!area_.headings && (x == area_.x || y == area_.y));
  }
  SetBorderPalette(dc, BORDER_THIN, kGridColour, 1, err);
  return !leading;
}

void _XLS_DRAW_Hcy::DrawCellBorder(_DC* dc, int row, int col, int x, int y, int w, int h, int* err) {
  if (!dc->TestClip(x, y, w, h)) return;
  const CellBoxes b = Boxes(row, col, x, y, w, h);
  // The box whose outline is stroked, and the cells whose formats give each side.
  int bx = x, by = y, bw = w, bh = h;
  _X_XF_STYLE* side_xf[4];
  for (_X_XF_STYLE*& s : side_xf) s = XfOf(row, col);
  if (b.kind == MergeInfo::kOwner || b.kind == MergeInfo::kRef) {
    bx = b.ax, by = b.ay, bw = b.aw, bh = b.ah;
    if (b.kind == MergeInfo::kRef) {
      _X_XF_STYLE* corner = XfOf(b.fill_row, b.fill_col);
      const bool last_col = int64_t{x} + w >= int64_t{bx} + bw;
      const bool last_row = int64_t{y} + h >= int64_t{by} + bh;
      side_xf[0] = side_xf[1] = corner;
      if (!last_col) side_xf[2] = corner;
      if (!last_row) side_xf[3] = corner;
    }
  } else if (b.kind == MergeInfo::kWrapOwner || b.kind == MergeInfo::kWrapRef) {
    bx = b.ax, bw = b.aw;
  }
  _X_BORDER_STYLE* lines[4] = {};
  int automatic[4] = {};
  const _X_TABLE* table = area_.sheet->TableAt(row, col);
  for (int side = 0; side < 4; ++side) {
    const _X_BORDERS_7* set = side_xf[side] ? side_xf[side]->borders.get() : nullptr;
    _X_BORDER_STYLE* line = !set        ? nullptr
                            : side == 0 ? set->Left(false)
                            : side == 1 ? set->Top(false)
                            : side == 2 ? set->Right(false)
                                        : set->Bottom(false);
    if (line && line->style != BORDER_NONE) {
      lines[side] = line;
    } else if (table) {
      lines[side] = TableLine(*table, row, col, side);
    }
    if (table && lines[side]) {
      const int colour = _X_Func::ThemeColor(viewer_, table->BorderColor(row, col, side));
      automatic[side] = colour == -1 ? 0 : colour;
    }
  }
  int widths[4];
  for (int side = 0; side < 4; ++side)
    widths[side] = lines[side] ? BorderWidth(viewer_, lines[side]->style, area_.page_view) : 0;
  // The clip is the cell's own box widened by the lines' widths, and by one device pixel to the
  // right and below, where the trailing lines fall.
  const int pixel = std::max(dc->ToDocPixel(1), 1);
  const int clip = dc->InsertClip(x - widths[0] / 2 - 1, y - widths[1] / 2 - 1,
                                  w + (widths[0] + widths[2]) / 2 + pixel + 1,
                                  h + (widths[1] + widths[3]) / 2 + pixel + 1, err);
  if (*err) return;
  const bool all = lines[0] && lines[0] == lines[1] && lines[0] == lines[2] && lines[0] == lines[3];
  if (all) {
    SetBorderPalette(dc, lines[0]->style, lines[0]->Color(book_->ColorTable(), automatic[0]), widths[0], err);
    if (!*err) StrokeRect(dc, bx, by, bw, bh, err);
  } else {
    const int right = Clamp(int64_t{bx} + bw), bottom = Clamp(int64_t{by} + bh);
    const int ends[4][4] = {
        {bx, by, bx, bottom}, {bx, by, right, by}, {right, by, right, bottom}, {bx, bottom, right, bottom}};
    for (int side = 0; side < 4 && !*err; ++side) {
      bool stroke = true;
      if (lines[side]) {
        SetBorderPalette(dc, lines[side]->style, lines[side]->Color(book_->ColorTable(), automatic[side]),
                         widths[side], err);
      } else {
        stroke = SetGridPen(dc, x, y, side < 2, err);
      }
      if (stroke && !*err) StrokeLine(dc, ends[side][0], ends[side][1], ends[side][2], ends[side][3], err);
    }
  }
  dc->ReleaseClip(clip);
}

_X_BORDER_STYLE* _XLS_DRAW_Hcy::TableLine(const _X_TABLE& table, int row, int col, int side) const {
  int dxf = -1, edge = 0;
  if (!table.BorderSource(row, col, side, &dxf, &edge)) return nullptr;
  const _X_XF_STYLE* format = book_->FindDXF(dxf);
  const _X_BORDERS_7* set = format ? format->borders.get() : nullptr;
  _X_BORDER_STYLE* line = set ? set->Line(static_cast<_X_BORDERS_7::Edge>(edge)) : nullptr;
  return line && line->style != BORDER_NONE ? line : nullptr;
}

// ---- Drawing objects

int64_t _XLS_DRAW_Hcy::ColOffset(int col) const {
  return col >= area_.first_col ? area_.sheet->ColWidth(area_.first_col, col - 1, kZoom)
                                : -area_.sheet->ColWidth(col, area_.first_col - 1, kZoom);
}

int64_t _XLS_DRAW_Hcy::RowOffset(int row) const {
  return row >= area_.first_row ? area_.sheet->RowHeight(area_.first_row, row - 1, kZoom)
                                : -area_.sheet->RowHeight(row, area_.first_row - 1, kZoom);
}

_DRAW_Hcy* _XLS_DRAW_Hcy::NextObject(_DC* dc, int* err) {
  if (!area_.drawings || !area_.shape_viewer) return nullptr;
  while (object_ < area_.drawings->Count()) {
    const _XLS_DRAW_ITEM* item = area_.drawings->At(object_++);
    if (!item || !item->shape || item->shape->IsHidden()) continue;
    const int x = Clamp(area_.x + ColOffset(item->col) + item->x);
    const int y = Clamp(area_.y + RowOffset(item->row) + item->y);
    // Shadows and turned shapes reach past the anchor box: it is tested widened by half its size.
    const int64_t w = std::max(0, item->width), h = std::max(0, item->height);
    if (!dc->TestClip(Clamp(x - w / 2), Clamp(y - h / 2), Clamp(2 * w), Clamp(2 * h))) continue;
    Owned<_DRAW_Hcy> step =
        _XLS_DRAW_ITEM_Hcy::New(app(), area_.shape_viewer, area_.sheet, item->shape.get(), x, y, err);
    if (*err == ERR_FAILED) {  // an object that is neither shape nor group draws nothing
      *err = ERR_OK;
      continue;
    }
    if (*err) return nullptr;
    step->SetParent(this);
    return step.release();
  }
  return nullptr;
}

// ---- Page extras

void _XLS_DRAW_Hcy::DrawBackground(_DC* dc, int* err) {
  if (area_.first_col > area_.last_col || area_.first_row > area_.last_row) return;
  // The picture is tiled from the sheet's top-left corner.
  const int x0 = Clamp(area_.x - ColOffset(0)), y0 = Clamp(area_.y - RowOffset(0));
  const int64_t w = area_.sheet->ColWidth(area_.first_col, area_.last_col, kZoom);
  const int64_t h = area_.sheet->RowHeight(area_.first_row, area_.last_row, kZoom);
  FillWithBackground(dc, x0, y0, area_.x, area_.y, Clamp(w), Clamp(h), err);
}

void _XLS_DRAW_Hcy::DrawChartSheetBackground(_DC* dc, int* err) {
  const int* box = area_.chart_box;
  if (box[2] <= 0 || box[3] <= 0) return;
  FillWithBackground(dc, box[0], box[1], box[0], box[1], box[2], box[3], err);
}

void _XLS_DRAW_Hcy::FillWithBackground(_DC* dc, int x0, int y0, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  // -1 is no picture; .xls backgrounds take ids from -2 down, so that they never meet blip ids.
  const int id = area_.drawings ? area_.drawings->BackgroundImage() : -1;
  if (id == -1 || !viewer_) return;
  ImageUse image = viewer_->FindImage(id);
  if (!image) return dc->AddImageUndrawID(id, err);  // drawn again once it is decoded
  constexpr int kFrame = 10000;
  dc->SetDrawXYHint(x0, y0, x0 + kFrame, y0, x0, y0 + kFrame);
  dc->SetTexturePalette(viewer_, image.get(), 0);
  FillRect(dc, x, y, w, h, err);
  dc->SetClientXYHint();
}

void _XLS_DRAW_Hcy::DrawExtras(_DC* dc, int* err) {
  if (area_.page_view) {
    DrawHeaderFooter(dc, false, err);
    if (!*err) DrawHeaderFooter(dc, true, err);
  } else {
    DrawFindFrame(dc, err);
  }
  if (!*err && area_.headings) DrawHeadings(dc, err);
}

void _XLS_DRAW_Hcy::DrawFindFrame(_DC* dc, int* err) {
  const int* r = area_.find_rect;
  if (r[0] < 0 || !viewer_ || viewer_->FindOpacity() == 100) return;
  if (viewer_->FindOpacity() < 0) {
    dc->SetInvertPalette();
  } else {
    dc->SetSolidPalette(0xFF8000, viewer_->FindOpacity());
  }
  // Cells start after the heading bands.
  const int x = Clamp(int64_t{r[0]} + area_.heading_width), y = Clamp(int64_t{r[1]} + area_.heading_height);
  const int w = r[2] - r[0], height = r[3] - r[1];
  const int t = std::max(static_cast<int>(viewer_->Real_Size(3.0) + 0.5), 1);
  const int half = t / 2;
  const int a = x + w + half;
  const int bars[5][4] = {
      {x - half, y - half, a, y - half + t},
      {x - half, y + height - half, a - t, y + height - half + t},
      {x - half, y - half + t, x - half + t, y + height - half},
      {a - t, y - half + t, a, y + height - half},
      {a - t + 1, y + height - half + 1, a, y + height - half + t},
  };
  for (const auto& bar : bars) {
    path_->SetZeroLength();
    path_->MoveTo(bar[0], bar[1], err);
    path_->LineTo(bar[2], bar[1], err);
    path_->LineTo(bar[2], bar[3], err);
    path_->LineTo(bar[0], bar[3], err);
    path_->Close(err);
    if (*err) return;
    dc->DrawFindBlock(path_.get(), 0, 0, err);
    if (*err) return;
  }
}

void _XLS_DRAW_Hcy::DrawHeadings(_DC* dc, int* err) {
  kept_owner_ = KeptOwner{};  // the heading texts reuse the cells' formatter and text box
  const int hw = area_.heading_width, hh = area_.heading_height;
  const int saved_x = dc->origin_x, saved_y = dc->origin_y;
  // Printed headings stand just left of and above the page's cells. In sheet view the column
  // band stays at the top of the device while the sheet scrolls, the row band at its left edge.
  const bool fixed = !area_.page_view;
  const int band_x = fixed ? 0 : area_.x - hw, band_y = fixed ? 0 : area_.y - hh;
  // Printed headings are white boxes outlined in black, the screen's grey ones.
  const int fill = fixed ? kHeadingFill : 0xFFFFFF, line = fixed ? kHeadingLine : 0;
  auto box = [&](int x, int y, int w, int h) {
    dc->SetSolidPalette(fill, 0);
    FillRect(dc, x, y, w, h, err);
    if (*err) return;
    SetBorderPalette(dc, BORDER_THIN, line, 1, err);
    if (!*err) StrokeRect(dc, x, y, w, h, err);
  };
  heading_xf_->h_align = XF_H_CENTER;
  heading_xf_->v_align = XF_V_CENTER;
  heading_xf_->wrap = 0;
  // An image cut from the sheet shows the headings only along the sheet's own top and left
  // edges.
  const bool edge = fixed && area_.edge_headings;
  const bool columns = !edge || saved_y == 0, rows = !edge || saved_x == 0;
  if (fixed) dc->origin_y = 0;
  int x = area_.x;
  for (int col = area_.first_col; columns && col <= area_.last_col && !*err; ++col) {
    const int w = area_.sheet->ColPixel(col, kZoom);
    if (w <= 0) continue;
    box(x, band_y, w, hh);
    format_->Close();
    format_->MakeColumnHeaderString(col, err);
    if (!*err) DrawHeadingText(dc, format_->Units(), x, band_y, w, hh, err);
    x = Clamp(int64_t{x} + w);
  }
  dc->origin_y = saved_y;
  if (fixed) dc->origin_x = 0;
  int y = area_.y;
  for (int row = area_.first_row; rows && row <= area_.last_row && !*err; ++row) {
    const int h = area_.sheet->RowPixel(row, kZoom);
    if (h <= 0) continue;
    box(band_x, y, hw, h);
    format_->Close();
    format_->AddInt(row + 1, 1, err);
    if (!*err) DrawHeadingText(dc, format_->Units(), band_x, y, hw, h, err);
    y = Clamp(int64_t{y} + h);
  }
  if (fixed) dc->origin_y = 0;
  if (!*err && columns && rows) box(band_x, band_y, hw, hh);
  if (!*err && !fixed) {
    // A printed grid is framed whole, headings included.
    SetBorderPalette(dc, BORDER_THIN, line, 1, err);
    if (!*err) StrokeRect(dc, band_x, band_y, Clamp(int64_t{x} - band_x), Clamp(int64_t{y} - band_y), err);
  }
  dc->origin_x = saved_x;
  dc->origin_y = saved_y;
}

void _XLS_DRAW_Hcy::DrawHeadingText(_DC* dc, std::span<const uint16_t> text, int x, int y, int w, int h,
                                    int* err) {
  if (no_fonts_) return;
  text_->SetText(text, CellValue::kText, {}, {}, err);
  if (*err) return;
  text_->SetColorOverride(-1);
  const int clip = dc->InsertClip(x, y, w, h, err);
  if (*err) return;
  text_->DrawText(dc, heading_xf_.get(), x, y, w, h, kZoom, err);
  dc->ReleaseClip(clip);
  FontsMissing(err);
}

const _XLS_HF_DRAW_ITEM* _XLS_DRAW_Hcy::NextHeaderPicture(bool footer, bool begin) {
  if (begin) {
    const _Xls_Sheet* sheet = area_.sheet;
    if (!area_.drawings || !area_.drawings->IsUseHeaderFooterImage()) {
      hf_pictures_ = nullptr;
      return nullptr;
    }
    // The first-page and even-page pictures go with the sheet's own texts for those pages.
    const int kind = area_.header_kind;
    const _X_STRING* own =
        kind == 1 || kind == 2 ? (footer ? sheet->FooterStr(kind) : sheet->HeaderStr(kind)) : nullptr;
    const _XLS_HF_DRAW_ARRAY* pictures = &area_.drawings->HFPictures(own ? kind : 0);
    // The footer goes on from where the header stopped, unless it has pictures of its own.
    if (!footer || pictures != hf_pictures_) hf_next_ = footer ? std::max(0, pictures->first_footer) : 0;
    hf_pictures_ = pictures;
    return nullptr;
  }
  if (!hf_pictures_ || hf_next_ < 0) return nullptr;
  if (hf_next_ >= hf_pictures_->items.Size()) {
    hf_next_ = -1;
    return nullptr;
  }
  return hf_pictures_->items[hf_next_++].get();
}

void _XLS_DRAW_Hcy::DrawHeaderPicture(_DC* dc, const _XLS_HF_DRAW_ITEM& picture, int x, int y, int* err) {
  if (!picture.shape || picture.shape->Drawtype() != DRAW_TYPE_ITEM || picture.width <= 0 ||
      picture.height <= 0)
    return;
  auto* shape = static_cast<_DRAW_ITEM*>(picture.shape.get());
  _FILL_STYLE* fill = shape->FillStyle();
  if (_FILL_STYLE::IsNull(fill, viewer_)) return;
  dc->SetDrawXYHint(x, y, x + picture.width, y, x, y + picture.height);
  fill->SetFillPalette(dc, viewer_, shape->ShapeType(), err, nullptr);
  if (!*err) FillRect(dc, x, y, picture.width, picture.height, err);
  dc->SetClientXYHint();
}

void _XLS_DRAW_Hcy::DrawHeaderFooter(_DC* dc, bool footer, int* err) {
  kept_owner_ = KeptOwner{};  // the texts below reuse the cells' formatter and text box
  NextHeaderPicture(footer, true);
  const int* band = footer ? area_.footer_band : area_.header_band;
  if (band[2] <= 0 || band[3] <= 0 || no_fonts_) return;
  _Xls_Sheet* sheet = area_.sheet;
  // The first-page and even-page texts only where the sheet has them.
  auto text_of = [&](int kind) { return footer ? sheet->FooterStr(kind) : sheet->HeaderStr(kind); };
  // A page kind with a text of its own shows it even when it is empty.
  const _X_STRING* code = text_of(area_.header_kind);
  if (!code) code = text_of(0);
  if (!code || code->Length() == 0) return;
  Owned<_XLS_HEADER> header = _XLS_HEADER::New(app(), err);
  if (*err) return;
  header->Parse(book_, code->Text(), err);
  if (*err) {
    *err = *err == ERR_NO_MEMORY ? *err : ERR_OK;  // a header that does not parse is left out
    return;
  }
  const int base_font = HeaderBaseFont(book_, err);
  if (*err) return;
  Owned<_DateTime> now = OpeningClock(*book_, err);
  if (*err) return;
  HeaderFields fields;
  fields.sheet_name = sheet->SheetName();
  if (_DOC_READER* reader = viewer_ ? viewer_->DocReader() : nullptr) {
    fields.file_name = reader->FileName().Span();
    fields.file_path = reader->Directory().Span();
  }
  fields.page_number = area_.page_number;
  fields.page_count = viewer_ ? viewer_->PageCount() : 0;
  fields.now = now.get();
  heading_xf_->font_index = base_font >= 0 ? base_font : 0;
  heading_xf_->wrap = 1;
  heading_xf_->v_align = footer ? XF_V_BOTTOM : XF_V_TOP;
  static constexpr uint8_t kAlign[3] = {XF_H_LEFT, XF_H_CENTER, XF_H_RIGHT};
  HeaderText runs;
  runs.runs.SetApp(app());
  const int clip = dc->InsertClip(band[0], band[1], band[2], band[3], err);
  if (*err) return;
  for (int section = 0; section < 3 && !*err; ++section) {
    const _XLS_HEADER_ITEM* item = header->At(section);
    if (!item || item->Empty()) continue;
    MakeHeaderString(*item, fields, format_.get(), &runs, err);
    if (*err || format_->Length() == 0) continue;
    std::span<const uint16_t> shown = format_->Units();
    const _XLS_HF_DRAW_ITEM* picture = runs.picture_pos >= 0 ? NextHeaderPicture(footer, false) : nullptr;
    if (runs.picture_pos >= 0 && !picture) {
      // A picture code without a picture: the text closes up over the placeholder.
      text_units_.Clear();
      text_units_.Append(shown.first(static_cast<size_t>(runs.picture_pos)), err);
      text_units_.Append(shown.subspan(static_cast<size_t>(runs.picture_pos) + 1), err);
      for (TextRun& run : runs.runs)
        if (run.pos > runs.picture_pos) --run.pos;
      if (*err) break;
      shown = text_units_.Span();
    }
    text_->SetText(shown, CellValue::kText, runs.runs.Span(), {}, err);
    if (*err) break;
    if (picture) text_->SetInlinePicture(runs.picture_pos, picture->width, picture->height);
    text_->SetColorOverride(-1);
    heading_xf_->h_align = kAlign[section];
    text_->DrawText(dc, heading_xf_.get(), band[0], band[1], band[2], band[3], kZoom, err);
    if (FontsMissing(err)) break;
    int px = 0, py = 0;
    if (picture && text_->PictureBox(&px, &py)) DrawHeaderPicture(dc, *picture, px, py, err);
  }
  dc->ReleaseClip(clip);
  heading_xf_->font_index = 0;
}

// ---- Paths

void _XLS_DRAW_Hcy::RectPath(int x, int y, int w, int h, int* err) {
  path_->SetZeroLength();
  path_->MoveTo(x, y, err);
  path_->LineTo(x + w, y, err);
  path_->LineTo(x + w, y + h, err);
  path_->LineTo(x, y + h, err);
  path_->Close(err);
}

void _XLS_DRAW_Hcy::FillRect(_DC* dc, int x, int y, int w, int h, int* err) {
  if (w <= 0 || h <= 0) return;
  RectPath(x, y, w, h, err);
  if (!*err) dc->DrawFill(path_.get(), 0, 0, err, 0);
}

void _XLS_DRAW_Hcy::StrokeRect(_DC* dc, int x, int y, int w, int h, int* err) {
  RectPath(x, y, w, h, err);
  if (!*err) dc->DrawLine(path_.get(), 0, 0, err, 0);
}

void _XLS_DRAW_Hcy::StrokeLine(_DC* dc, int x0, int y0, int x1, int y1, int* err) {
  path_->SetZeroLength();
  path_->MoveTo(x0, y0, err);
  path_->LineTo(x1, y1, err);
  if (!*err) dc->DrawLine(path_.get(), 0, 0, err, 0);
}

void _XLS_DRAW_Hcy::FillTriangle(_DC* dc, int x0, int y0, int x1, int y1, int x2, int y2, int* err) {
  path_->SetZeroLength();
  path_->MoveTo(x0, y0, err);
  path_->LineTo(x1, y1, err);
  path_->LineTo(x2, y2, err);
  path_->Close(err);
  if (!*err) dc->DrawFill(path_.get(), 0, 0, err, 0);
}

// ---- The job

namespace {

/// The width of the row heading band: room for the digits of the last row shown.
int HeadingWidth(int last_row) {
  constexpr int kDigitWidth = 48, kPadding = 32;
  int digits = 1;
  for (int n = last_row + 1; n >= 10; n /= 10) ++digits;
  return digits * kDigitWidth + kPadding;
}

/// Printed row headings are as wide as layout made room for: at least four digits, more for
/// sheets with longer row numbers.
int PrintedHeadingWidth(const _X_WORKBOOK* book, const _XLS_PAGE_PRINT& page) {
  int digits = page.heading_digits;
  if (digits <= 0) {
    digits = 1;
    for (int n = std::max(page.Sheet()->RowBound(), 1); n >= 10; n /= 10) ++digits;
  }
  return book->ColPixel(std::max(digits, 4) * 256, kZoom);
}

/// The scale a printed page is drawn at: its own. The sheet's shrink value is not applied: real
/// workbooks print an oversized page clipped, not every page of the sheet smaller.
int PrintScale(const _XLS_PAGE_PRINT& page) {
  constexpr int kMinPrintScale = 100;
  return page.scale > 0 ? std::max(page.scale, kMinPrintScale) : kZoom;
}

}  // namespace

void _XLS_DRAW_PROGRESS::AreaOfPage(const _XLS_PAGE& shown, _DC* dc) {
  _X_WORKBOOK* book = _X_Func::Book(Viewer());
  _Xls_Sheet* sheet = shown.Sheet();
  area = SheetDrawArea();
  area.sheet = sheet;
  area.links = shown.Links();
  if (!book) return;
  if (shown.Type() == _XLS_PAGE::kPrint) {
    area.page_view = true;
    area.first_row = shown.first_row, area.last_row = shown.last_row;
    area.first_col = shown.first_col, area.last_col = shown.last_col;
    // Cells are drawn at 100 % on a device zoomed by the page's scale, so positions on the
    // paper are taken back by that scale.
    const _XLS_PAGE_PRINT& paper = static_cast<const _XLS_PAGE_PRINT&>(shown);
    const int scale = PrintScale(paper);
    auto on_paper = [scale](int64_t v) { return Clamp(v * kZoom / scale); };
    int64_t gx = on_paper(shown.x_origin), gy = on_paper(shown.y_origin);
    // An empty page (a workbook without printable sheets) shows neither headings nor grid.
    const bool empty = shown.last_col < 0 || shown.last_row < 0;
    area.headings = sheet->print_headings && !empty;
    if (area.headings) {
      area.heading_width = PrintedHeadingWidth(book, paper);
      area.heading_height = book->RowPixel(sheet->DefaultRowHeight(), kZoom);
      gx += area.heading_width;
      gy += area.heading_height;
    }
    area.x = Clamp(gx), area.y = Clamp(gy);
    area.chart_box[0] = paper.left_margin, area.chart_box[1] = paper.top_margin;
    area.chart_box[2] = paper.printable_width, area.chart_box[3] = paper.printable_height;
    // The bands keep their place on the paper when the cells are drawn shrunk.
    // The footer stands on the footer margin. A margin too low for a line of text (writers
    // leave it 0) still shows the footer: its band then takes the bottom margin, or a line.
    constexpr int64_t kFooterLine = 120;
    const int64_t bottom_margin = int64_t{paper.height} - paper.top_margin - paper.printable_height;
    int64_t footer_height = static_cast<int64_t>(std::clamp(sheet->FooterMargin(), 0.0, 1000.0) * 600);
    if (footer_height < kFooterLine) footer_height = std::max(bottom_margin, kFooterLine);
    const int64_t header = paper.header_pos, footer = paper.footer_pos;
    const int64_t band_height = std::max<int64_t>(sheet->PaperSize_Height() - header, 0);
    const int band[4] = {paper.left_margin, 0, paper.printable_width, 0};
    area.header_band[0] = area.footer_band[0] = on_paper(band[0]);
    area.header_band[2] = area.footer_band[2] = on_paper(band[2]);
    area.header_band[1] = on_paper(header);
    area.header_band[3] = on_paper(band_height);
    area.footer_band[1] = on_paper(footer - footer_height);
    area.footer_band[3] = on_paper(footer_height);
    area.header_kind = paper.header_kind;
    area.page_number = page > 0 ? page : 1;
    // Printed gridlines follow the sheet's print option where the host leaves it to the sheet;
    // its window's gridlines are the screen's.
    const int grid = (book->Settings().options >> 4) & 3;
    area.grid = !empty && (grid == 3 ? sheet->print_grid != 0 : grid != 0);
    area.drawings = drawings ? drawings->Find(sheet) : nullptr;
    area.shape_viewer = shape_viewer;
    return;
  }
  // Sheet view: the cells that the scrolled device shows, below and right of the headings.
  area.headings = sheet_view_headings && book->ShowHeadings(sheet);
  area.edge_headings = sheet_view_edge != 0;
  area.grid = book->ShowGrid(sheet) && dc->Zoom() >= kMinGridZoom;
  const int64_t sx = std::max(0, dc->ToDocPixel(-dc->origin_x));
  const int64_t sy = std::max(0, dc->ToDocPixel(-dc->origin_y));
  const int64_t dw = dc->ToDocPixel(dc->Width()), dh = dc->ToDocPixel(dc->Height());
  const int last_row = sheet->RowAt(sy + dh, kZoom);
  area.chart_box[2] = Clamp(dw), area.chart_box[3] = Clamp(dh);
  if (area.headings) {
    area.heading_width = HeadingWidth(last_row);
    area.heading_height = book->RowPixel(sheet->DefaultRowHeight(), kZoom);
  }
  area.first_col = sheet->ColAt(std::max<int64_t>(0, sx - area.heading_width), kZoom);
  area.first_row = sheet->RowAt(std::max<int64_t>(0, sy - area.heading_height), kZoom);
  area.last_col = sheet->ColAt(sx + dw, kZoom);
  area.last_row = last_row;
  area.drawings = drawings ? drawings->Find(sheet) : nullptr;
  area.shape_viewer = shape_viewer;
  if (find_sheet == sheet) std::copy(find_rect, find_rect + 4, area.find_rect);
  PlaceSheetViewCells(&area);
  book->Settings().header_col_width = area.heading_width;
  book->Settings().header_row_height = area.heading_height;
}

void PlaceSheetViewCells(SheetDrawArea* area) {
  const _Xls_Sheet* sheet = area->sheet;
  area->x = Clamp(area->heading_width + sheet->ColWidth(0, area->first_col - 1, kZoom));
  area->y = Clamp(area->heading_height + sheet->RowHeight(0, area->first_row - 1, kZoom));
}

void InstallIndexColours(_DC* dc, _VIEWER* viewer, int* err) {
  _IndexColor* table = viewer ? viewer->getIndexColor() : nullptr;
  if (!table) return;
  Ref<_IndexColor> copy = table->Clone(err);
  if (!*err) dc->setIndexColor(copy.get(), 1);
}

void _XLS_DRAW_PROGRESS::DoStart(int* err) {
  DoEnd();
  _DRAW_PROGRESS::DoStart(err);
  if (*err) return;
  _DC* dc = DeviceDC();
  _VIEWER* viewer = Viewer();
  if (!dc || !viewer) return Fail(err, ERR_FAILED);
  InstallIndexColours(dc, viewer, err);
  if (*err) return;
  // A printed page drawn shrunk is drawn at 100 % on a device zoomed by the page's scale.
  const _XLS_PAGE* shown = _XLS_PAGE::Of(viewer->GetPage(page > 0 ? page : 1));
  double device_zoom = zoom;
  if ((!area.sheet || derived_) && shown && shown->Type() == _XLS_PAGE::kPrint) {
    const int scale = PrintScale(*static_cast<const _XLS_PAGE_PRINT*>(shown));
    if (scale != kZoom) device_zoom = (zoom > 0 ? zoom : 100.0) * scale / kZoom;
  }
  if (device_zoom > 0) {
    dc->SetDeviceZoom(device_zoom, err);
    if (*err) return;
  }
  dc->origin_x = x_origin;
  dc->origin_y = y_origin;
  if (!area.sheet || derived_) {
    if (!shown || !shown->Sheet()) return Fail(err, ERR_FAILED);
    AreaOfPage(*shown, dc);
    derived_ = true;
  }
  ApplyClip(dc, err);
  if (*err) return;
  Owned<_XLS_DRAW_Hcy> root = _XLS_DRAW_Hcy::New(app(), viewer, area, err);
  if (*err) return;
  SetRoot(root.release());
}

}  // namespace zq
