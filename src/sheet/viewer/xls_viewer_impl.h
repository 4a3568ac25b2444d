// Member definitions of `XlsViewerBase`, included only where the template is instantiated: by the
// binary workbook viewer on `_MS_VIEWER` and by the Open XML workbook viewer on its base.
#pragma once

#include "sheet/viewer/xls_viewer.h"

#include <algorithm>

#include "framework/jobs/align_progress.h"
#include "sheet/draw/sheet_drawer.h"
#include "sheet/format/builtin_formats.h"
#include "sheet/layout/align_job.h"
#include "sheet/layout/sheet_page.h"
#include "sheet/model/facade.h"

namespace zq {

namespace xls_viewer_detail {

// The jobs of the page and drawing packages.
inline Ref<_ALIGN_PROGRESS> NewLayout(void* app, _VIEWER* viewer, int print_sheet, int* err) {
  Ref<_XLS_ALIGN_PROGRESS> job = _XLS_ALIGN_PROGRESS::New(app, viewer, print_sheet, err);
  // A failed creation is not handled here: AlignStart tests both the error and the pointer.
  return Ref<_ALIGN_PROGRESS>(job.get());
}

inline void RestartLayout(_ALIGN_PROGRESS* job, int print_sheet, int* err) {
  *err = ERR_OK;
  // The downcast holds only for a job that NewLayout made, so whoever replaces the makers through
  // SetJobMakers must replace layout and restart together.
  static_cast<_XLS_ALIGN_PROGRESS*>(job)->StartWithPage(print_sheet);
}

template <class Viewer>
Ref<_DRAW_PROGRESS> NewDrawing(void* app, _DC* dc, _VIEWER* viewer, int* err) {
  Ref<_XLS_DRAW_PROGRESS> job = _XLS_DRAW_PROGRESS::New(app, dc, viewer, err);
  if (*err) return nullptr;
  // Installed by the workbook viewer alone: the sheets' objects and the found cell come from it.
  Viewer* xls = static_cast<Viewer*>(viewer);
  job->drawings = xls->Drawings();
  job->shape_viewer = xls;
  const SheetFindMatch& found = xls->FindBlock();
  // A negative sheet index means there is no found cell; the job then gets a null sheet along with
  // the -1 rectangle. The rectangle is copied, so a later match does not reach a job that already
  // exists.
  job->find_sheet = found.sheet >= 0 ? xls->Workbook()->SheetAt(found.sheet) : nullptr;
  std::copy(xls->FindRect(), xls->FindRect() + 4, job->find_rect);
  return Ref<_DRAW_PROGRESS>(job.get());
}

}  // namespace xls_viewer_detail

template <class Base>
void XlsViewerBase<Base>::SheetConstruct(const WorkbookFormat& format, int* err) {
  book_ = _X_WORKBOOK::New(this->app(), this, format, err);
  if (*err) return;
  drawings_ = _XLS_DRAWINGS::New(this->app(), err);
  // These are the default jobs; a later SetJobMakers call replaces the whole set, so a maker left
  // null there is gone, not inherited.
  makers_ = {&xls_viewer_detail::NewLayout, &xls_viewer_detail::RestartLayout,
             &xls_viewer_detail::NewDrawing<XlsViewerBase>};
}

template <class Base>
void XlsViewerBase<Base>::destruct() {
  // Users go before what they use: the layout job stops first, then the pages go, then the
  // drawings and the workbook. The base is torn down last because DeleteAllPages above still needs
  // it.
  if (align_job_) align_job_->Stop();
  align_job_.reset();
  this->DeleteAllPages();  // pages name the workbook's sheets
  drawings_.reset();
  book_.reset();
  Base::destruct();
}

// ---- Layout and drawing

template <class Base>
void XlsViewerBase<Base>::AlignStart(int* err) {
  *err = ERR_OK;
  const int print_sheet = book_->Settings().print_sheet;
  // One job serves the viewer's whole life. The first call creates it, a repeated call returns at
  // once, and a call after AlignBreak restarts the same job, possibly for another print_sheet.
  if (align_job_) {
    if (!align_interrupted_) return;
    align_interrupted_ = false;
    if (makers_.restart) makers_.restart(align_job_.get(), print_sheet, err);
    return;
  }
  if (!makers_.layout) return Fail(err, ERR_FAILED);
  align_job_ = makers_.layout(this->app(), this, print_sheet, err);
  // A failed job is dropped so that the next AlignStart tries to create one again instead of
  // returning early on a job that never started.
  if (*err || !align_job_) {
    align_job_.reset();
    return;
  }
  align_job_->Start();
}

// Unlike StopAligning, which ends layout for good and marks it done, this arms align_interrupted_
// so that AlignStart restarts the job. With no job the flag stays false, since AlignStart will
// create one anyway.
template <class Base>
void XlsViewerBase<Base>::AlignBreak() {
  align_interrupted_ = false;
  if (!align_job_) return;
  align_job_->Stop();
  align_interrupted_ = true;
}

template <class Base>
void XlsViewerBase<Base>::DoProgress(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  // Short memory ends layout as if it were complete. With the interrupted flag cleared, AlignStart
  // does nothing more until AlignBreak sets it again.
  if (this->IsLowMemory()) {
    align_interrupted_ = false;
    align_job_->Stop();
    this->SetAlignDone();
    return;
  }
  if (!align_job_->IsDoing()) {
    // A job that is no longer running still has to leave the viewer marked done, or callers
    // waiting for the end of layout would wait forever.
    if (!this->IsAlignDone()) this->SetAlignDone();
    return;
  }
  align_job_->Progress(err);
  if (align_job_->IsDone()) {
    this->SetAlignDone();
    // The finished layout starts drawing once; later calls must not restart it. ResetLayout clears
    // the flag, so each new layout gets its own first draw.
    if (!first_draw_) {
      first_draw_ = true;
      this->CalcCurPageSize();
      this->DrawProgressStart(nullptr);
    }
  }
}

template <class Base>
void XlsViewerBase<Base>::StopAligning(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  align_interrupted_ = false;
  align_job_->Stop();
  this->SetAlignDone();
}

template <class Base>
bool XlsViewerBase<Base>::IsAligning() {
  return align_job_ && align_job_->IsDoing();
}

template <class Base>
void XlsViewerBase<Base>::CreatDrawer(_DC* dc, int* err) {
  // The device is required here because the job becomes the view's own draw job;
  // Create_DrawProgress hands its caller a job without a device and installs nothing.
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  if (!makers_.drawing) return Fail(err, ERR_FAILED);
  Ref<_DRAW_PROGRESS> job = makers_.drawing(this->app(), dc, this, err);
  if (*err) return;
  this->SetViewDrawJob(job.get());
}

template <class Base>
Ref<_DRAW_PROGRESS> XlsViewerBase<Base>::Create_DrawProgress(int* err) {
  if (!makers_.drawing) return Fail(err, ERR_FAILED, Ref<_DRAW_PROGRESS>());
  return makers_.drawing(this->app(), nullptr, this, err);
}

template <class Base>
bool XlsViewerBase<Base>::PageCells(int page, int* sheet, CellRange* cells) {
  const _XLS_PAGE* p = _XLS_PAGE::Of(this->GetPage(page));
  if (!p || !p->Sheet()) return false;
  *sheet = book_->SheetIndex(p->Sheet());
  *cells = {p->first_row, p->last_row, p->first_col, p->last_col};
  // Both outputs are already written at this point, so callers may use them only when the result
  // is true. A negative index means the page's sheet is not among the workbook's sheets.
  return *sheet >= 0;
}

template <class Base>
int XlsViewerBase<Base>::CapturePageFirstLine(int page, uint16_t* text, int size, int* err) {
  // The buffer must hold at least one unit and the terminator. With size 10, a 15-unit text is cut
  // to 9 units, text[9] becomes 0 and 9 is returned.
  if (!text || size < 2) return Fail(err, ERR_BAD_ARGUMENT, 0);
  *err = ERR_OK;
  text[0] = 0;
  int sheet_index = -1;
  CellRange cells;
  if (!PageCells(page, &sheet_index, &cells)) return 0;
  const _Xls_Sheet* sheet = book_->SheetAt(sheet_index);
  if (!sheet) return 0;
  int row = -1;
  const XlsCell* cell =
      sheet->QueryStringCell(cells.first_row, cells.last_row, cells.first_col, cells.last_col, &row);
  if (!cell) return 0;
  const CellValue value = sheet->Value(row, *cell);
  const int n = static_cast<int>(std::min<size_t>(value.text.size(), static_cast<size_t>(size - 1)));
  std::copy_n(value.text.begin(), n, text);
  text[n] = 0;
  return n;
}

template <class Base>
int XlsViewerBase<Base>::SheetWidth(int page) {
  if (book_->Settings().view_mode != 0) return 0;
  const _XLS_PAGE* p = _XLS_PAGE::Of(this->GetPage(page));
  if (!p || !p->Sheet()) return 0;
  // The extent is computed in 64 bits and capped, so a very wide sheet reports INT32_MAX instead
  // of wrapping to a negative width.
  return static_cast<int>(std::min<int64_t>(book_->ViewSheetWidth(p->Sheet()), INT32_MAX));
}

template <class Base>
int XlsViewerBase<Base>::SheetHeight(int page) {
  if (book_->Settings().view_mode != 0) return 0;
  const _XLS_PAGE* p = _XLS_PAGE::Of(this->GetPage(page));
  if (!p || !p->Sheet()) return 0;
  return static_cast<int>(std::min<int64_t>(book_->ViewSheetHeight(p->Sheet()), INT32_MAX));
}

template <class Base>
int XlsViewerBase<Base>::GetPageSheetName(int page, uint16_t* name) {
  int sheet_index = -1;
  CellRange cells;
  if (!PageCells(page, &sheet_index, &cells)) return 0;
  const _Xls_Sheet* sheet = book_->SheetAt(sheet_index);
  if (!sheet) return 0;
  const auto text = sheet->SheetName();
  // With a null name only the length comes back, which lets a caller size its buffer before asking
  // for the text.
  if (name) std::copy(text.begin(), text.end(), name);
  return static_cast<int>(text.size());
}

template <class Base>
void XlsViewerBase<Base>::ResetLayout() {
  // Drawing and search stop before the pages are hidden, because both work on them. AlignBreak
  // matters beyond stopping: without it the next AlignStart would find an uninterrupted job and
  // return without laying anything out.
  this->DrawProgressBreak();
  this->FindProgressBreak();
  AlignBreak();
  this->HideAllPages();
  first_draw_ = false;
  this->EventScrollPos(0, 0);
  this->SetCurPageIndex(1);
  this->CleanDocFlag(DOC_FLAG_ALIGN_DONE);
}

template <class Base>
void XlsViewerBase<Base>::SheetPrint(int sheet, int* err) {
  *err = ERR_OK;
  // The index is checked before anything changes, so a bad one leaves the current layout and page
  // setup as they were.
  if (sheet != -1 && !book_->SheetAt(sheet)) return Fail(err, ERR_BAD_ARGUMENT);
  // Printing follows the file's page setup.
  SetUserPageInfo(sheet, false, err);
  if (*err) return;
  ResetLayout();
  // AlignStart reads print_sheet once and passes it to the job, so the setting is needed just for
  // that call. It goes back to -1 even on failure, so that later layouts cover every sheet again.
  book_->Settings().print_sheet = sheet;
  AlignStart(err);
  book_->Settings().print_sheet = -1;
}

template <class Base>
void XlsViewerBase<Base>::SetSheetViewMode(int mode) {
  WorkbookSettings& settings = book_->Settings();
  if (settings.view_mode == mode) return;
  settings.view_mode = mode;
  // Before layout has started there is nothing to redo.
  if (!align_job_) return;
  ResetLayout();
  int err = 0;
  // An empty workbook is reset but not laid out. The signature has no way to report an error, so
  // one from AlignStart is dropped here.
  if (book_->SheetCount() > 0) AlignStart(&err);
}

template <class Base>
void XlsViewerBase<Base>::UpdateLocale(int locale) {
  book_->Settings().locale = locale;
  int err = 0;
  // The zq:: qualifier is needed: the member of the same name would otherwise hide the free
  // function.
  zq::UpdateLocale(book_->NumFormats(), locale, &err);
}

template <class Base>
void XlsViewerBase<Base>::UpdateNumFormat(int index, const uint16_t* format, int* err) {
  *err = ERR_OK;
  if (!format) return;
  // The format ends at its null unit or after 256 units, whichever comes first, so a longer one is
  // cut. For "0.00" n is 4.
  int n = 0;
  while (n < 256 && format[n]) ++n;
  zq::UpdateNumFormat(book_->NumFormats(), index, {format, static_cast<size_t>(n)}, err);
}

namespace xls_viewer_detail {

/// 0 hidden, 1 shown, 2 as the sheet says; -1 for a mode that changes nothing.
inline int OptionBits(int mode) { return mode == 0 ? 0 : mode == 1 ? 1 : mode == 2 ? 3 : -1; }

}  // namespace xls_viewer_detail

template <class Base>
void XlsViewerBase<Base>::SetOptions(int options) {
  int& word = book_->Settings().options;
  // An unchanged word returns early to spare a needless redraw.
  if (word == options) return;
  word = options;
  // Headings and gridlines change what the page shows.
  if (this->PageCount() > 0) {
    this->CalcCurPageSize();
    this->DrawProgressStart(nullptr);
  }
}

template <class Base>
void XlsViewerBase<Base>::SetRowColHeader(int mode) {
  const int bits = xls_viewer_detail::OptionBits(mode);
  const int options = book_->Settings().options;
  // The old field is cleared before the new bits go in; otherwise going from 3 (as the sheet says)
  // to 1 (shown) would leave 3. An unknown mode gives -1 and changes nothing.
  if (bits >= 0) SetOptions((options & ~WorkbookSettings::kHeadingsMask) | bits);
}

template <class Base>
void XlsViewerBase<Base>::SetGridLines(int mode) {
  const int bits = xls_viewer_detail::OptionBits(mode);
  const int options = book_->Settings().options;
  // The gridline field has the same two-bit form as the headings, four bits higher: mode 1 sets
  // 0x10 and mode 2 sets 0x30. The shift binds tighter than the |.
  if (bits >= 0) SetOptions((options & ~WorkbookSettings::kGridMask) | bits << 4);
}

template <class Base>
void XlsViewerBase<Base>::SetScrollOption(bool on) {
  const int options = book_->Settings().options;
  SetOptions(on ? options | WorkbookSettings::kFreeScroll : options & ~WorkbookSettings::kFreeScroll);
}

// ---- Scrolling

template <class Base>
int XlsViewerBase<Base>::Scroll_HSpace(int x, int y, int distance, int direction) {
  if (_X_Func::ViewMode(this) != 0 || _X_Func::ScrollOption(this)) return distance;
  const _Xls_Sheet* sheet = book_->SheetAt(book_->SheetOfViewPage(this->CurrentPage()));
  if (!sheet) return distance;
  // The sheet snaps in document units, so the device distance is converted before the call and the
  // snapped result is converted back.
  const int amount = static_cast<int>(this->Real_Size(distance));
  return static_cast<int>(this->View_Size(sheet->Scroll_HSpace(std::max(x, 0), amount, direction)));
}

template <class Base>
int XlsViewerBase<Base>::Scroll_VSpace(int x, int y, int distance, int direction) {
  if (_X_Func::ViewMode(this) != 0 || _X_Func::ScrollOption(this)) return distance;
  const _Xls_Sheet* sheet = book_->SheetAt(book_->SheetOfViewPage(this->CurrentPage()));
  if (!sheet) return distance;
  const int amount = static_cast<int>(this->Real_Size(distance));
  return static_cast<int>(this->View_Size(sheet->Scroll_VSpace(std::max(y, 0), amount, direction)));
}

// ---- Search

template <class Base>
void XlsViewerBase<Base>::CreateFindProgress(int* err) {
  *err = ERR_OK;
  if (book_->Settings().view_mode != 0) return Fail(err, ERR_FAILED);
  Ref<_XLS_FIND_PROGRESS> job = _XLS_FIND_PROGRESS::New(this->app(), book_.get(), this, err);
  if (job) this->SetFindJob(job.get());
}

template <class Base>
int XlsViewerBase<Base>::StartSheet() {
  const int sheet = book_->SheetOfViewPage(this->CurrentPage());
  // Without a sheet for the current page the search begins at the first sheet.
  return sheet < 0 ? 0 : sheet;
}

template <class Base>
void XlsViewerBase<Base>::CleanFindBlock() {
  // Returning early when nothing is marked avoids a redraw, as OnFindEnd also comes here after
  // searches that matched nothing.
  if (find_block_.sheet < 0) return;
  find_block_ = {};
  for (int& v : find_rect_) v = -1;
  this->DrawProgressStart(nullptr);
}

template <class Base>
void XlsViewerBase<Base>::OnMatch(const SheetFindMatch& match, int* err) {
  *err = ERR_OK;
  if (book_->Settings().view_mode != 0) return Fail(err, ERR_FAILED);
  const _Xls_Sheet* sheet = book_->SheetAt(match.sheet);
  if (!sheet) return Fail(err, ERR_FAILED);
  constexpr int kZoom = 10000;
  // The left edge is the width of all columns before the cell; for column 0 the range is 0 to -1,
  // which has to measure as empty.
  int64_t x = sheet->ColWidth(0, match.col - 1, kZoom);
  const int64_t y = sheet->RowHeight(0, match.row - 1, kZoom);
  int64_t w = sheet->ColPixel(match.col, kZoom);
  int64_t h = sheet->RowPixel(match.row, kZoom);
  if (const CellRange* merged = sheet->FindMergeCells(match.row, match.col)) {
    w = sheet->ColWidth(merged->first_col, merged->last_col, kZoom);
    h = sheet->RowHeight(merged->first_row, merged->last_row, kZoom);
  } else if (const CellExtra* extra = sheet->FindExtra(match.row, match.col);
             extra && extra->merge.kind == MergeInfo::kWrapOwner) {
    // Text that spills over its neighbours gets a box wider than its cell. With x = 500, a = 300
    // and b = 80 it runs from 420 to 720.
    w = extra->merge.a;
    x -= extra->merge.b;
  }
  find_block_ = match;
  const int64_t rect[4] = {x, y, x + w, y + h};
  // The far edges are summed before clamping, so a box starting left of the sheet keeps its right
  // edge: x = -30 and w = 100 give 0 to 70.
  for (int i = 0; i < 4; ++i) find_rect_[i] = static_cast<int>(std::clamp<int64_t>(rect[i], 0, INT32_MAX));
  const int page = book_->ViewPageOfSheet(match.sheet);
  // The page changes before the scroll position is read below, so the test runs against the page
  // that holds the match. A page of 0 or less is not switched to.
  if (page > 0 && page != this->CurrentPage()) this->SetCurPageIndex(page);
  // Scroll so that the cell shows, in device pixels with a small margin on the sides.
  const int left = static_cast<int>(this->View_Size(find_rect_[0])) - 10;
  const int right = static_cast<int>(this->View_Size(find_rect_[2])) + 10;
  const int top = static_cast<int>(this->View_Size(find_rect_[1]));
  const int bottom = static_cast<int>(this->View_Size(find_rect_[3]));
  int sx = this->ScrollX(), sy = this->ScrollY();
  const int dw = this->DeviceWidth(), dh = this->DeviceHeight();
  // Scrolls if the left edge is out of view, or if the right edge is and the box would fit. With
  // sx = 0 and dw = 800, a box from 750 to 850 moves sx to 750, while one from 100 to 1000 stays,
  // being too wide to fit anyway.
  if (left < sx || left > sx + dw || (right > sx + dw && right - left <= dw)) sx = std::max(left, 0);
  if (top < sy || top > sy + dh || (bottom > sy + dh && bottom - top <= dh)) sy = std::max(top, 0);
  // When EventScrollPos returns false, drawing is started here so that the new box still shows.
  if (!this->EventScrollPos(sx, sy)) this->DrawProgressStart(nullptr);
}

template <class Base>
template <class F>
void XlsViewerBase<Base>::ForSheets(int sheet, int* err, F&& apply) {
  *err = ERR_OK;
  const int count = book_->SheetCount();
  if (sheet != -1 && (sheet < 0 || sheet >= count)) return Fail(err, ERR_BAD_ARGUMENT);
  const int first = sheet == -1 ? 0 : sheet;
  const int last = sheet == -1 ? count - 1 : sheet;
  // The loop stops at the first error, and sheets already changed keep the change. With no sheets,
  // -1 gives the range 0 to -1 and succeeds without doing anything.
  for (int i = first; i <= last && !*err; ++i) apply(book_->SheetAt(i));
}

template <class Base>
void XlsViewerBase<Base>::SetUserPageInfo(int sheet, bool on, int* err) {
  // Like the setters below, this starts no layout; SheetPrint calls it before its own reset for
  // that reason.
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetUserPageInfo(on); });
}

template <class Base>
void XlsViewerBase<Base>::SetPageSize(int sheet, int width, int height, bool portrait, int* err) {
  // The lambda writes to the same err that ForSheets tests, which is how a size refused by one
  // sheet ends the loop.
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageSize(width, height, portrait, err); });
}

template <class Base>
void XlsViewerBase<Base>::SetPageMargin(int sheet, int left, int top, int right, int bottom, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageMargin(left, top, right, bottom, err); });
}

template <class Base>
void XlsViewerBase<Base>::SetPageFit(int sheet, bool fit, int* err) {
  // SetPageFit, SetPageScale and SetPageCenter pass no err to the sheet, so the error can come
  // only from the index check in ForSheets.
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageFit(fit); });
}

template <class Base>
void XlsViewerBase<Base>::SetPageScale(int sheet, double scale, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageScale(scale); });
}

template <class Base>
void XlsViewerBase<Base>::SetPageCenter(int sheet, int horizontal, int vertical, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageCenter(horizontal, vertical); });
}

}  // namespace zq
