// Page view: a sheet becomes printed pages on the paper of its page setup.
#include <algorithm>

#include "framework/viewer/viewer.h"
#include "sheet/layout/sheet_aligner.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

constexpr int kFullScale = 10000;

enum Choice { kNext, kWait, kEnd };

int DecimalDigits(int n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void _XLS_PAGE_ALIGN_Hcy::Construct(_VIEWER* viewer, int sheet, int* err) {
  _XLS_Aligner::Construct(viewer, err);
  requested_ = sheet;
}

_ALIGN_Hcy* _XLS_PAGE_ALIGN_Hcy::DoAlign(int* counter, int* err) {
  *err = ERR_OK;
  switch (state_) {
    case kChoose:
      switch (ChooseSheet(err)) {
        case kNext:
          return this;
        case kWait:
          if (!*err) *err = ERR_CONTINUE;
          return this;
        default:
          break;
      }
      if (!*err && viewer_->PageCount() == 0) {
        if (_X_Func::GetSheet(viewer_, 0))
          AddEmptyPage(err);
        else
          *err = ERR_SHEET_MISSING;
      }
      return Finish();
    case kCells:
      if (CellPassStep(counter, err)) state_ = kPages;
      break;
    case kPages:
      // The pass may have widened the used range (overflow, merged areas): take it now.
      SheetAlignBegin(err);
      if (!*err) CreatePages(false, err);
      if (!*err) EndEarlyPages();
      state_ = kChoose;
      break;
    default:
      if (!*err) *err = ERR_FAILED;
      break;
  }
  if (*err && *err != ERR_CONTINUE) state_ = kFailed;
  return this;
}

int _XLS_PAGE_ALIGN_Hcy::ChooseSheet(int* err) {
  _X_WORKBOOK* book = _X_Func::Book(viewer_);
  if (!book) return kEnd;
  _Xls_Sheet* sheet = nullptr;
  int index = -1;
  if (requested_ >= 0) {
    // The host names sheets by their place among the workbook's entries. The request stands
    // until that sheet is complete.
    sheet = book->SheetOfEntry(requested_);
    if (!sheet) return ReadingDone() ? kEnd : kWait;
    if (!sheet->IsComplete() && !ReadingDone()) {
      EarlyPages(sheet, err);
      return kWait;
    }
    index = book->SheetIndex(sheet);
    requested_ = -2;
  } else if (requested_ == -2) {
    return kEnd;
  } else {
    index = sheet_index_ + 1;
    if (index >= book->SheetCount()) return ReadingDone() ? kEnd : kWait;
    sheet = book->SheetAt(index);
    const _X_SHEET_INFO* entry = sheet->Entry();
    if (!sheet->IsComplete() && !ReadingDone()) {
      if (entry && !entry->hidden) EarlyPages(sheet, err);
      return kWait;
    }
    sheet_index_ = index;
    if (!entry || entry->hidden) return kNext;
  }
  *err = ERR_OK;
  sheet_index_ = index;
  sheet_ = sheet;
  sheet_first_page_ = next_page_;
  CellRange area;
  print_area_ = _X_Func::IsUsePrintArea(viewer_) && book->PrintArea(sheet, &area);
  if (print_area_)
    BeginCellPass(area.first_row, area.last_row + 1);
  else
    BeginCellPass(0, sheet->RowBound());
  state_ = kCells;
  return kNext;
}

void _XLS_PAGE_ALIGN_Hcy::SetupPaper(_Xls_Sheet* sheet) {
  paper_w_ = std::max(1, sheet->PaperSize_Width());
  paper_h_ = std::max(1, sheet->PaperSize_Height());
  const double least = sheet->MinMargin();
  left_ = _X_Func::inch_to_ViewerPixel(viewer_, std::max(sheet->MarginLeft(), least));
  top_ = _X_Func::inch_to_ViewerPixel(viewer_, std::max(sheet->MarginTop(), least));
  const int right = _X_Func::inch_to_ViewerPixel(viewer_, std::max(sheet->MarginRight(), least));
  const int bottom = _X_Func::inch_to_ViewerPixel(viewer_, std::max(sheet->MarginBottom(), least));
  printable_w_ = std::max(1, ClampInt(int64_t{paper_w_} - left_ - right));
  printable_h_ = std::max(1, ClampInt(int64_t{paper_h_} - top_ - bottom));
  header_pos_ = _X_Func::inch_to_ViewerPixel(viewer_, sheet->HeaderMargin());
  footer_pos_ = ClampInt(int64_t{paper_h_} - _X_Func::inch_to_ViewerPixel(viewer_, sheet->FooterMargin()));
  over_then_down_ = sheet->FilePageInfo().left_to_right;
  const int percent = sheet->PageScale();
  scale_ = percent > 0 ? percent * 100 : kFullScale;
  laid_out_ = true;
}

void _XLS_PAGE_ALIGN_Hcy::SheetAlignBegin(int* err) {
  sheet_->shrink = 0;
  SetupPaper(sheet_);
  FindUsedRange();
  fit_w_ = fit_h_ = 0;
  FitScale(err);
  LimitBandRows();
  SkipEmptyLead();
}

// The first pages appear while the rest of the sheet still loads. They are laid out as the
// whole sheet would be, from the rows read whole so far (the last row with cells may still
// grow), without the cell pass, which writes into the sheet and must see its merged areas
// first. The complete sheet is laid out afresh and its pages take the places of these, so
// that what shows once loading ends is what a layout of the loaded sheet gives.
void _XLS_PAGE_ALIGN_Hcy::EarlyPages(_Xls_Sheet* sheet, int* err) {
  *err = ERR_OK;
  // Only before the first page, and not where the scale or paper comes from the whole range.
  if (next_page_ != 1 || early_pages_ >= kMaxEarlyPages || sheet->Kind() != _Xls_Sheet::kWorksheet) return;
  if (_X_Func::IsSheetPaging(viewer_) || sheet->FitToPage()) return;
  int read_end = 0;
  for (int i = sheet->RowCount(); i-- > 0;) {
    const _XLS_ROW* row = sheet->RowAt(i);
    if (sheet->ColMac(*row) > 0) {
      read_end = row->row;
      break;
    }
  }
  _Xls_Sheet* const was = sheet_;
  sheet_ = sheet;
  sheet_->shrink = 0;
  SetupPaper(sheet_);
  CellRange area;
  print_area_ = _X_Func::IsUsePrintArea(viewer_) && _X_Func::Book(viewer_)->PrintArea(sheet_, &area);
  FindUsedRange();
  row_end_ = std::min(row_end_, read_end);
  fit_w_ = fit_h_ = 0;
  LimitBandRows();
  SkipEmptyLead();
  sheet_first_page_ = next_page_ = 1;
  CreatePages(true, err);
  early_pages_ = std::max(early_pages_, next_page_ - 1);
  viewer_->SetProvisionalPages(early_pages_);
  next_page_ = 1;
  sheet_ = was;
  // A shortage here costs only the early pages.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
}

void _XLS_PAGE_ALIGN_Hcy::EndEarlyPages() {
  if (early_pages_ == 0) return;
  if (next_page_ <= early_pages_) viewer_->DeletePagesFrom(next_page_);
  early_pages_ = 0;
  viewer_->SetProvisionalPages(0);
  viewer_->cbPagecount(viewer_->PageCount());
}

void _XLS_PAGE_ALIGN_Hcy::PlacePage(Owned<_XLS_PAGE> page, int* err) {
  if (page->page_number > early_pages_) return AddPage(std::move(page), err);
  viewer_->ReplacePage(Owned<_PAGE_STYLE>(page.release()), err);
}

void _XLS_PAGE_ALIGN_Hcy::FindUsedRange() {
  // The last row that shows something, but never above what drawing objects reach.
  int rows = 0;
  for (int i = sheet_->RowCount(); i-- > 0;) {
    const _XLS_ROW* row = sheet_->RowAt(i);
    if (sheet_->ColMac(*row) > 0) {
      rows = row->row + 1;
      break;
    }
  }
  const int used_rows = std::max(rows, sheet_->DrawingRowBound());
  auto used_cols = [&](int row_end) {
    int cols = 0;
    for (int i = 0; i < sheet_->RowCount(); ++i) {
      const _XLS_ROW* row = sheet_->RowAt(i);
      if (row->row >= row_end) break;
      cols = std::max(cols, sheet_->ColMac(*row));
    }
    return std::max(cols, sheet_->DrawingColBound());
  };
  CellRange area;
  if (print_area_ && _X_Func::Book(viewer_)->PrintArea(sheet_, &area)) {
    first_row_ = area.first_row;
    first_col_ = area.first_col;
    row_end_ = area.last_row + 1;
    col_end_ = area.last_col + 1;
    // An area of whole columns (or whole rows) prints as far as the sheet is used.
    if (first_row_ == 0 && row_end_ >= kWholeColumn) row_end_ = std::max(1, used_rows);
    if (first_col_ == 0 && col_end_ >= kWholeRow) col_end_ = std::max(first_col_ + 1, used_cols(row_end_));
    return;
  }
  print_area_ = false;
  first_row_ = first_col_ = 0;
  row_end_ = used_rows;
  col_end_ = used_cols(row_end_);
}

// Pages are cut from the sheet's corner, but an empty strip above or left of the cells as wide
// as whole pages prints no blank pages: the leading bands and column groups that no cell and no
// object that draws something reach are passed over.
void _XLS_PAGE_ALIGN_Hcy::SkipEmptyLead() {
  if (print_area_) return;
  int i = 0, first_row = -1;
  for (; i < sheet_->RowCount() && sheet_->RowAt(i)->row < row_end_; ++i) {
    if (sheet_->ColMic(*sheet_->RowAt(i)) >= 0) {
      first_row = sheet_->RowAt(i)->row;
      break;
    }
  }
  const int object_row = sheet_->FirstShownDrawingRow();
  if (object_row >= 0 && (first_row < 0 || object_row < first_row)) first_row = object_row;
  if (first_row < 0 || first_row >= row_end_) return;
  for (int end = CalcRowEnd(first_row_); end < first_row; end = CalcRowEnd(first_row_)) first_row_ = end + 1;
  // The search for the first used column ends at a cell inside the first column group.
  const int group_end = CalcColEnd(first_col_);
  int first_col = sheet_->FirstShownDrawingCol();
  if (first_col >= 0 && first_col <= group_end) return;
  for (; i < sheet_->RowCount() && sheet_->RowAt(i)->row < row_end_; ++i) {
    const int col = sheet_->ColMic(*sheet_->RowAt(i));
    if (col < 0 || (first_col >= 0 && col >= first_col)) continue;
    first_col = col;
    if (first_col <= group_end) return;
  }
  if (first_col < 0) return;
  for (int end = CalcColEnd(first_col_); end < first_col; end = CalcColEnd(first_col_)) first_col_ = end + 1;
}

int _XLS_PAGE_ALIGN_Hcy::HeadingDigits() const {
  return sheet_->print_headings ? std::max(4, DecimalDigits(std::max(row_end_, 1))) : 0;
}

int _XLS_PAGE_ALIGN_Hcy::HeadingWidth(int scale) const {
  const int chars = HeadingDigits();
  return chars ? _X_Func::ColWidthtoViewerPixel(viewer_, chars * 256, scale) : 0;
}

int _XLS_PAGE_ALIGN_Hcy::HeadingHeight(int scale) const {
  if (!sheet_->print_headings) return 0;
  return _X_Func::RowPixeltoViewerPixel(viewer_, sheet_->DefaultRowHeight(), scale);
}

void _XLS_PAGE_ALIGN_Hcy::FitScale(int* err) {
  *err = ERR_OK;
  const int64_t head_w = HeadingWidth(kFullScale);
  const int64_t head_h = HeadingHeight(kFullScale);
  if (_X_Func::IsSheetPaging(viewer_)) {
    // The paper grows to hold the whole range at 100 %.
    const int64_t w =
        head_w + (col_end_ > first_col_ ? sheet_->ColWidth(first_col_, col_end_ - 1, kFullScale) : 0);
    const int64_t h =
        head_h + (row_end_ > first_row_ ? sheet_->RowHeight(first_row_, row_end_ - 1, kFullScale) : 0);
    if (w > printable_w_) {
      paper_w_ = ClampInt(paper_w_ + (w - printable_w_));
      printable_w_ = ClampInt(w);
    }
    if (h > printable_h_) {
      paper_h_ = ClampInt(paper_h_ + (h - printable_h_));
      footer_pos_ = ClampInt(footer_pos_ + (h - printable_h_));
      printable_h_ = ClampInt(h);
    }
    scale_ = kFullScale;
    return;
  }
  if (!sheet_->FitToPage()) return;
  int64_t ws = scale_, hs = scale_;
  if (sheet_->FitWidth() >= 1) {
    // The heading band shrinks with the cells, so it counts in the measure.
    const int64_t w = QuerySize(true, sheet_->FitWidth(), &fit_w_, err);
    if (*err) return;
    if (w >= 1) ws = int64_t{printable_w_} * kFullScale / (w + head_w);
  }
  if (sheet_->FitHeight() > 0) {
    const int64_t h = QuerySize(false, sheet_->FitHeight(), &fit_h_, err);
    if (*err) return;
    if (h >= 1) hs = int64_t{printable_h_} * kFullScale / (h + head_h);
  }
  // Fitting only ever shrinks: a range smaller than its pages prints at 100 %.
  scale_ = static_cast<int>(std::clamp<int64_t>(std::min(ws, hs), kMinScale, kFullScale));
  // A fit count is at most so many pages: its groups cut the pages only where that direction
  // chose the scale. Otherwise the range takes fewer pages there, and they are cut at the
  // paper (1 wide by 1000 tall must not print a row per page).
  fit_w_ = scale_ == ws ? fit_w_ * scale_ / kFullScale : 0;
  fit_h_ = scale_ == hs ? fit_h_ * scale_ / kFullScale : 0;
}

int64_t _XLS_PAGE_ALIGN_Hcy::QuerySize(bool columns, int pages, int64_t* target, int* err) {
  const int first = columns ? first_col_ : first_row_;
  const int end = columns ? col_end_ : row_end_;
  *target = 0;
  if (end <= first) return 0;
  const int64_t total =
      columns ? sheet_->ColWidth(first, end - 1, kFullScale) : sheet_->RowHeight(first, end - 1, kFullScale);
  if (pages <= 1) return total;
  *target = total / pages;
  // Greedy groups from the start, each growing until it reaches the target; the widest
  // group decides, but one group above the target and narrower than that wins.
  int64_t result = -1, group = 0;
  for (int i = first; i < end; ++i) {
    group += columns ? sheet_->ColPixel(i, kFullScale) : sheet_->RowPixel(i, kFullScale);
    if (group >= *target || i == end - 1) {
      if (result < 0 || (group > *target && group < result)) result = group;
      group = 0;
    }
  }
  (void)err;
  return std::max<int64_t>(result, 0);
}

// Hidden rows and columns draw nothing: only the shown ones count toward a page's cells, so
// that a filtered list keeps its pages.
void _XLS_PAGE_ALIGN_Hcy::LimitBandRows() {
  int widest = 1;
  for (int c = first_col_; c < col_end_;) {
    const int end = CalcColEnd(c);
    int shown = 0;
    for (int i = c; i <= end; ++i) shown += sheet_->ColUnits(i) > 0;
    widest = std::max(widest, shown);
    c = end + 1;
  }
  max_band_rows_ = std::max(1, kMaxPageCells / widest);
}

int _XLS_PAGE_ALIGN_Hcy::CalcRowEnd(int first) const {
  const int64_t limit = (fit_h_ ? fit_h_ : printable_h_) + kRowTolerance;
  int64_t total = HeadingHeight(scale_);
  int shown = 0;
  for (int r = first; r < row_end_; ++r) {
    const int twips = sheet_->RowTwips(r);
    total += _X_Func::RowPixeltoViewerPixel(viewer_, twips, scale_);
    if (total > limit && r > first) return r - 1;
    if (twips > 0 && ++shown >= max_band_rows_) return r;
  }
  return std::max(first, row_end_ - 1);
}

int _XLS_PAGE_ALIGN_Hcy::CalcColEnd(int first) const {
  const int64_t limit = (fit_w_ ? fit_w_ : printable_w_) + kColTolerance;
  int64_t total = HeadingWidth(scale_);
  for (int c = first; c < col_end_; ++c) {
    total += sheet_->ColPixel(c, scale_);
    if (total > limit && c > first) return c - 1;
  }
  return std::max(first, col_end_ - 1);
}

int _XLS_PAGE_ALIGN_Hcy::SeekColEnd(int first_row, int last_row, int first_col, int last_col) const {
  int used = -1;
  for (int i = sheet_->RowLowerBound(first_row); i < sheet_->RowCount(); ++i) {
    const _XLS_ROW* row = sheet_->RowAt(i);
    if (row->row > last_row) break;
    used = std::max(used, sheet_->ColMac(*row) - 1);
  }
  // Drawing objects whose rows overlap the band extend it to their last column.
  if (used < last_col) used = std::max(used, sheet_->DrawingColEnd(first_row, last_row) - 1);
  if (used < first_col) return -1;
  return std::min(used, last_col);
}

void _XLS_PAGE_ALIGN_Hcy::CreatePages(bool early, int* err) {
  *err = ERR_OK;
  // An early band is whole when a row below it was read: it ended at the page's foot.
  auto stop = [&](int last) { return early && (last >= row_end_ - 1 || next_page_ > kMaxEarlyPages); };
  if (sheet_->Kind() == _Xls_Sheet::kChartSheet) {
    Owned<_XLS_PAGE_PRINT> page = _XLS_PAGE_PRINT::New(app(), sheet_, 0, 0, err);
    if (*err) return;
    FillPage(page.get(), 0, 0);
    page->scale = kFullScale;
    page->x_origin = left_;
    page->y_origin = top_;
    page->content_width = printable_w_;
    page->content_height = printable_h_;
    return PlacePage(std::move(page), err);
  }
  if (row_end_ <= first_row_) return;
  if (over_then_down_) {
    for (int band = first_row_; band < row_end_ && !*err;) {
      const int last = CalcRowEnd(band);
      if (stop(last)) return;
      const int used = SeekColEnd(band, last, first_col_, std::max(first_col_, col_end_ - 1));
      if (used < 0) {
        MakePage(first_col_, CalcColEnd(first_col_), band, last, err);
      } else {
        for (int c = first_col_; c <= used && !*err;) {
          const int e = std::min(CalcColEnd(c), used);
          MakePage(c, e, band, last, err);
          c = e + 1;
        }
      }
      band = last + 1;
    }
    return;
  }
  // The row bands are the same in every column group: they are found once, and each group
  // visits only the bands that hold something of it. A vast used range that is nearly empty (a
  // cell at the last row and column) then costs what it holds.
  Array<int32_t> ends;
  ends.SetApp(app());
  for (int band = first_row_; band < row_end_;) {
    const int last = CalcRowEnd(band);
    ends.Add(last, err);
    if (*err) return;
    band = last + 1;
  }
  int c = first_col_;
  do {
    const int e = CalcColEnd(c);
    for (int b = 0; b < ends.Size() && !*err; b = NextUsedBand(ends, b, c)) {
      const int band = b > 0 ? ends[b - 1] + 1 : first_row_;
      const int last = ends[b];
      if (stop(last)) return;
      const int used = SeekColEnd(band, last, c, e);
      if (used >= 0) MakePage(c, std::min(e, used), band, last, err);
    }
    c = e + 1;
  } while (c < col_end_ && !*err);
}

int _XLS_PAGE_ALIGN_Hcy::NextUsedBand(const Array<int32_t>& ends, int band, int first_col) const {
  const int count = ends.Size();
  if (band + 1 >= count) return count;
  const int from = ends[band] + 1;
  // The first row after this band that a cell or a drawing object of the group reaches.
  int next = sheet_->NextDrawingRow(from, first_col);
  for (int i = sheet_->RowLowerBound(from); i < sheet_->RowCount(); ++i) {
    const _XLS_ROW* row = sheet_->RowAt(i);
    if (row->row >= row_end_ || (next >= 0 && row->row >= next)) break;
    if (sheet_->ColMac(*row) <= first_col) continue;
    next = row->row;
    break;
  }
  if (next < 0) return count - 1;
  const int32_t* at = std::lower_bound(&ends[0], &ends[0] + count, next);
  return std::min(count - 1, std::max(band + 1, static_cast<int>(at - &ends[0])));
}

void _XLS_PAGE_ALIGN_Hcy::FillPage(_XLS_PAGE_PRINT* page, int last_col, int last_row) {
  const int nth = next_page_ - sheet_first_page_ + 1;
  page->header_kind = nth == 1       ? _XLS_PAGE_PRINT::kFirstPage
                      : nth % 2 == 0 ? _XLS_PAGE_PRINT::kEvenPage
                                     : _XLS_PAGE_PRINT::kAnyPage;
  page->page_number = next_page_++;
  page->width = paper_w_;
  page->height = paper_h_;
  page->left_margin = left_;
  page->top_margin = top_;
  page->printable_width = printable_w_;
  page->printable_height = printable_h_;
  page->header_pos = header_pos_;
  page->footer_pos = footer_pos_;
  page->last_col = last_col;
  page->last_row = last_row;
  page->scale = scale_;
}

void _XLS_PAGE_ALIGN_Hcy::MakePage(int first_col, int last_col, int first_row, int last_row, int* err) {
  Owned<_XLS_PAGE_PRINT> page = _XLS_PAGE_PRINT::New(app(), sheet_, first_col, first_row, err);
  if (*err) return;
  FillPage(page.get(), last_col, last_row);
  page->heading_digits = HeadingDigits();
  int64_t w = HeadingWidth(scale_);
  if (w < printable_w_) w += sheet_->ColWidth(first_col, last_col, scale_);
  const int64_t h = HeadingHeight(scale_) + sheet_->RowHeight(first_row, last_row, scale_);
  page->content_width = ClampInt(w);
  page->content_height = ClampInt(h);
  if (w > printable_w_ || h > printable_h_) {
    const double f = std::min(static_cast<double>(printable_w_) / std::max<int64_t>(w, 1),
                              static_cast<double>(printable_h_) / std::max<int64_t>(h, 1));
    const int shrink = static_cast<int>(scale_ * f);
    if (sheet_->shrink == 0 || shrink < sheet_->shrink) sheet_->shrink = shrink;
  }
  page->x_origin = sheet_->CenterH() ? ClampInt(left_ + (int64_t{printable_w_} - w) / 2) : left_;
  page->y_origin = sheet_->CenterV() ? ClampInt(top_ + (int64_t{printable_h_} - h) / 2) : top_;
  PlacePage(std::move(page), err);
}

void _XLS_PAGE_ALIGN_Hcy::AddEmptyPage(int* err) {
  _Xls_Sheet* first = _X_Func::GetSheet(viewer_, 0);
  if (!laid_out_) SetupPaper(first);
  Owned<_XLS_PAGE_PRINT> page = _XLS_PAGE_PRINT::New(app(), first, -1, -1, err);
  if (*err) return;
  next_page_ = sheet_first_page_ = 1;
  FillPage(page.get(), -1, -1);
  page->x_origin = left_;
  page->y_origin = top_;
  AddPage(std::move(page), err);
}

}  // namespace zq
