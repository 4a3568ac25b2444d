/*
 * Writes the merge records that tie cells to a merged area, or to a neighbour whose text runs over
 * them. Do_Merge filters out cells that cannot overflow, cheapest tests first, then measures the
 * text through CellTextWidth and lets Spill claim blank columns and record the result. Do_Merge
 * sets the sheet, row, column and text width members that the private helpers read, so Spill,
 * IsBlank and Cover only make sense after it has set them. Merged areas should be attached before
 * overflow is computed, since a cell that already carries a record is left alone.
 */
#include "sheet/layout/cell_merger.h"

#include <algorithm>

#include "framework/viewer/viewer.h"
#include "sheet/layout/cell_font.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

// 100 % in hundredths of a percent; widths are stored unscaled, so records do not depend on any
// page's scale.
constexpr int kFullScale = 10000;

// A negative format index means the cell has none of its own, and the column's index is used
// instead.
int CellXf(const _Xls_Sheet* sheet, const XlsCell& cell) {
  return cell.Xf() >= 0 ? cell.Xf() : sheet->IdxFe(cell.col);
}

/// Indent levels are 280 twips each.
int IndentUnits(const _X_XF_STYLE* xf) { return static_cast<int>(int64_t{xf->indent} * 280 * 600 / 1440); }

}  // namespace

// The owner's record is written first, even when the call is for another cell of the area, so a
// reference never points at a cell without one. A bad index or a position outside the area answers
// false with ERR_OK.
bool AttachMergedArea(_Xls_Sheet* sheet, int row, int col, int range, int* err) {
  *err = ERR_OK;
  if (!sheet || range < 0 || range >= sheet->Merges().Count()) return false;
  const CellRange& area = sheet->Merges().At(range);
  if (!area.Holds(row, col)) return false;
  CellExtra* owner = sheet->Extra(area.first_row, area.first_col, err);
  if (!owner) return false;
  // An owner already recorded for this range keeps its sizes, so the area is summed once and not
  // again for every cell in it.
  if (owner->merge.kind != MergeInfo::kOwner || owner->merge.range != range) {
    MergeInfo m;
    m.kind = MergeInfo::kOwner;
    m.a = static_cast<int>(
        std::min<int64_t>(sheet->ColWidth(area.first_col, area.last_col, kFullScale), INT32_MAX));
    m.b = static_cast<int>(
        std::min<int64_t>(sheet->RowHeight(area.first_row, area.last_row, kFullScale), INT32_MAX));
    m.owner_row = area.first_row;
    m.owner_col = area.first_col;
    m.range = range;
    owner->merge = m;
  }
  if (row == area.first_row && col == area.first_col) return true;
  CellExtra* extra = sheet->Extra(row, col, err);
  if (!extra) return false;
  MergeInfo m;
  m.kind = MergeInfo::kRef;
  // Sums the columns before this one: in an area starting at column 2, the cell in column 4 gets
  // the widths of columns 2 and 3. The first column is handled apart because its range would end
  // before it starts.
  m.a = col > area.first_col ? static_cast<int>(std::min<int64_t>(
                                   sheet->ColWidth(area.first_col, col - 1, kFullScale), INT32_MAX))
                             : 0;
  m.b = row > area.first_row ? static_cast<int>(std::min<int64_t>(
                                   sheet->RowHeight(area.first_row, row - 1, kFullScale), INT32_MAX))
                             : 0;
  m.owner_row = area.first_row;
  m.owner_col = area.first_col;
  m.range = range;
  extra->merge = m;
  return true;
}

void _XLS_CELL_Merger::Construct(_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  format_ = _XLS_FMT_STR::New(app(), err);
  if (*err) return;
  fonts_ = _XLS_CELL_FONT::New(app(), viewer, err);
}

void _XLS_CELL_Merger::destruct() {
  format_.reset();
  fonts_.reset();
}

int _XLS_CELL_Merger::CellTextWidth(_Xls_Sheet* sheet, int row, const XlsCell& cell, int* err) {
  *err = ERR_OK;
  _X_WORKBOOK* book = _X_Func::Book(viewer_);
  if (!book) return 0;
  _X_XF_STYLE* xf = book->FindXF(CellXf(sheet, cell));
  // Stacked text measures with another policy and never overflows.
  if (xf && xf->Stacked()) return 0;
  // A formula must be evaluated before its value is read below.
  if (cell.Has(XlsCell::kExtra)) book->Evaluate(sheet, row, cell.col, err);
  if (*err) return 0;
  CellValue value = sheet->Value(row, cell);
  const _X_STRING* string = sheet->CellString(cell);
  std::span<const TextRun> runs = string ? string->Runs() : std::span<const TextRun>();
  if (value.kind == CellValue::kText && value.text.size() > kLongText) {
    // No overflow reaches past the columns a text may cover: a longer text is measured only
    // that far.
    const int first = std::max(cell.col - kMaxSpill, 0),
              last = std::min(cell.col + kMaxSpill, kMaxSheetCols - 1);
    const int64_t reach = sheet->ColWidth(first, last, kFullScale);
    // The count includes the unit that passes the reach, so the shortened text still measures wide
    // enough to claim every column it could.
    const int n =
        fonts_->UnitsWithin(book->XFFont(xf), value.text, runs, 0, static_cast<int>(value.text.size()),
                            static_cast<float>(std::min<int64_t>(reach, INT32_MAX)), true, kFullScale, err);
    if (*err) return 0;
    value.text = value.text.first(static_cast<size_t>(n));
  }
  book->FormatValue(sheet, cell, value, format_.get(), err);
  if (*err) return 0;
  // Run positions count units of the stored text. When formatting changed the length they no
  // longer fit, and the whole text is measured in the cell's font.
  if (!string || format_->Length() != static_cast<int>(value.text.size())) runs = {};
  const float w = fonts_->TextWidth(book->XFFont(xf), format_->Units(), runs, 0, format_->Length(), -1, 0,
                                    kFullScale, false, err);
  if (*err) return 0;
  const int indent = xf && (xf->h_align == XF_H_LEFT || xf->h_align == XF_H_RIGHT) ? IndentUnits(xf) : 0;
  // The cap leaves room for the conversion: INT32_MAX as a float rounds up to 2^31, which an int
  // cannot hold.
  return static_cast<int>(std::min(w + indent, static_cast<float>(INT32_MAX / 2)));
}

int _XLS_CELL_Merger::OwnWidth(int col) const { return sheet_->ColPixel(col, kFullScale); }

bool _XLS_CELL_Merger::Do_Merge(_Xls_Sheet* sheet, int row, int col, int* err) {
  *err = ERR_OK;
  const XlsCell* cell = sheet ? sheet->FindCell(row, col) : nullptr;
  if (!cell) return false;
  // A kept formula is evaluated on first use: its value may be text.
  if (cell->Has(XlsCell::kExtra)) {
    if (_X_WORKBOOK* book = _X_Func::Book(viewer_)) book->Evaluate(sheet, row, col, err);
    if (*err) return false;
    // Looked up again rather than trusting the pointer taken before the evaluation.
    cell = sheet->FindCell(row, col);
  }
  if (!cell || sheet->Value(row, *cell).kind != CellValue::kText) return false;
  // A cell that already owns or belongs to an area or overflow keeps its record, so a repeated
  // call writes nothing.
  if (const CellExtra* extra = sheet->FindExtra(row, col); extra && extra->merge.kind) return false;
  _X_XF_STYLE* xf = _X_Func::FindXFStyle(viewer_, CellXf(sheet, *cell));
  if (!xf || !xf->IsAutoMergeable()) return false;
  // The count belongs to one sheet at a time and restarts whenever another sheet is passed.
  if (counted_ != sheet) {
    counted_ = sheet;
    records_ = 0;
  }
  if (records_ >= kMaxRecords) return false;
  sheet_ = sheet;
  row_ = row;
  col_ = col;
  const Shape shape = xf->h_align == XF_H_CENTER          ? kCenter
                      : xf->h_align == XF_H_RIGHT         ? kRight
                      : xf->h_align == XF_H_CENTER_ACROSS ? kAcross
                                                          : kLeft;
  // Dense tables leave no room: look before measuring.
  const bool room_left = col > 0 && IsBlank(col - 1);
  const bool room_right = col + 1 < kMaxSheetCols && IsBlank(col + 1);
  // Left-aligned text needs room on its right and right-aligned text on its left; the centred
  // shapes go on with room on either side.
  if (shape == kLeft ? !room_right : shape == kRight ? !room_left : !room_left && !room_right) return false;
  text_width_ = CellTextWidth(sheet, row, *cell, err);
  // Without usable fonts nothing can be measured: the text stays in its cell.
  if (*err == ERR_FONT_ENGINE || *err == ERR_FONT_FILE) *err = ERR_OK;
  if (*err) return false;
  const int own = OwnWidth(col);
  // A column of no width shows nothing and does not spill; text that fits needs no neighbours.
  if (own == 0 || own >= text_width_) return false;
  const bool done = Spill(shape, err);
  if (done && !*err) sheet->Changed();
  return done && !*err;
}

// Merged areas are looked up in the sheet's own list as well, so one whose records are not
// attached yet still blocks an overflow. An absent cell counts as blank.
bool _XLS_CELL_Merger::IsBlank(int col) const {
  if (sheet_->FindMergeIndex(row_, col) >= 0) return false;
  if (const CellExtra* extra = sheet_->FindExtra(row_, col); extra && extra->merge.kind) return false;
  const XlsCell* cell = sheet_->FindCell(row_, col);
  return !cell || cell->IsBlank();
}

XlsCell* _XLS_CELL_Merger::BlankNeighbour(int col, int* err) {
  // A cell of a merged area or of another overflow is taken, whatever it holds.
  if (col < 0 || col >= kMaxSheetCols || !IsBlank(col)) return nullptr;
  return sheet_->GetCell(row_, col, err);
}

void _XLS_CELL_Merger::Cover(int col, int area_offset, int box_offset, int* err) {
  CellExtra* extra = sheet_->Extra(row_, col, err);
  if (!extra) return;
  MergeInfo m;
  m.kind = MergeInfo::kWrapRef;
  m.a = area_offset;
  m.b = box_offset;
  m.owner_row = row_;
  m.owner_col = col_;
  extra->merge = m;
  if (XlsCell* c = sheet_->FindCell(row_, col)) c->flags |= XlsCell::kAligned;
}

// Collects columns outwards until the text fits, a neighbour is occupied or kMaxSpill is reached,
// and only then writes records. Running out of room is no failure: the text is clipped to what was
// taken.
bool _XLS_CELL_Merger::Spill(Shape shape, int* err) {
  const int own = OwnWidth(col_);
  // Columns taken on each side, with their widths, in order away from the owner.
  int left_cols[kMaxSpill], left_widths[kMaxSpill], right_cols[kMaxSpill], right_widths[kMaxSpill];
  int nl = 0, nr = 0;
  int64_t left = 0, right = 0;
  int64_t box = own;  // the alignment box

  // Starts after the columns already in right_cols, so the across case can extend its own run.
  // `right` counts only the widths added here, because the run's widths went into `box`.
  auto take_right = [&](int64_t until) {
    for (int c = col_ + 1 + nr; nr < kMaxSpill && right < until && !*err; ++c) {
      if (!BlankNeighbour(c, err)) break;
      right_cols[nr] = c;
      right_widths[nr] = OwnWidth(c);
      right += right_widths[nr++];
    }
  };
  auto take_left = [&](int64_t until) {
    for (int c = col_ - 1; c >= 0 && nl < kMaxSpill && left < until && !*err; --c) {
      if (!BlankNeighbour(c, err)) break;
      left_cols[nl] = c;
      left_widths[nl] = OwnWidth(c);
      left += left_widths[nl++];
    }
  };

  switch (shape) {
    case kLeft:
      // With an own width of 500 and a text of 1200, 700 is missing; neighbours of 400 each give
      // two columns and `right` = 800.
      take_right(text_width_ - own);
      break;
    case kRight:
      take_left(text_width_ - own);
      break;
    case kCenter: {
      // At least one blank neighbour on each side when the text is wider at all.
      const int64_t half = std::max<int64_t>((int64_t{text_width_} - own) / 2, 1);
      take_left(half);
      take_right(half);
      break;
    }
    case kAcross: {
      // The run takes each following blank cell formatted centre-across, however wide the text is,
      // as together they form the alignment box. An absent cell has no such format and ends it.
      for (int c = col_ + 1; nr < kMaxSpill && !*err; ++c) {
        const XlsCell* n = c < kMaxSheetCols ? sheet_->FindCell(row_, c) : nullptr;
        const _X_XF_STYLE* nxf =
            n && n->IsBlank() ? _X_Func::FindXFStyle(viewer_, CellXf(sheet_, *n)) : nullptr;
        if (!nxf || nxf->h_align != XF_H_CENTER_ACROSS || !BlankNeighbour(c, err)) break;
        right_cols[nr] = c;
        right_widths[nr] = OwnWidth(c);
        box += right_widths[nr++];
      }
      const int64_t half = (int64_t{text_width_} - box) / 2;
      // Only text wider than the whole run spills past it, by half the excess on each side.
      if (half > 0) {
        take_left(half);
        take_right(half);
      }
      break;
    }
  }
  if (*err) return false;
  if (nl == 0 && nr == 0) return false;
  if (shape == kLeft && nr == 0) return false;

  const int64_t area = left + box + right;
  MergeInfo m;
  m.kind = MergeInfo::kWrapOwner;
  m.a = static_cast<int>(std::min<int64_t>(area, INT32_MAX));
  m.b = static_cast<int>(left);
  // Left and right aligned text is aligned in the whole area, centred text in its box only.
  // WrapBoxOffset tells them apart by comparing c with a.
  m.c = static_cast<int>(shape == kLeft || shape == kRight ? area : box);
  m.owner_row = row_;
  m.owner_col = col_;
  CellExtra* owner = sheet_->Extra(row_, col_, err);
  if (!owner) return false;
  owner->merge = m;
  records_ += 1 + nl + nr;

  // Cells left of the owner, at distance d from its left edge.
  int64_t d = 0;
  // Right-aligned with two left columns of 400: `left` is 800, the nearer cell gets offset 400 and
  // the farther 0, the same for area and box. Centred, their box offsets are -400 and -800, as the
  // box starts at the owner.
  for (int i = 0; i < nl && !*err; ++i) {
    d += left_widths[i];
    const int box_offset = shape == kRight ? static_cast<int>(left - d) : static_cast<int>(-d);
    Cover(left_cols[i], static_cast<int>(left - d), box_offset, err);
  }
  // Cells right of it, at distance e from its left edge.
  int64_t e = own;
  // With `left` 400 and an own width of 500, the first cell on the right lies 900 into the area
  // and 500 into the box.
  for (int i = 0; i < nr && !*err; ++i) {
    Cover(right_cols[i], static_cast<int>(left + e), static_cast<int>(e), err);
    e += right_widths[i];
  }
  return !*err;
}

}  // namespace zq
