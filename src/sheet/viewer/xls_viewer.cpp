#include "sheet/viewer/xls_viewer.h"

#include <algorithm>

#include "framework/jobs/align_progress.h"
#include "sheet/draw/sheet_drawer.h"
#include "sheet/format/builtin_formats.h"
#include "sheet/layout/align_job.h"
#include "sheet/layout/sheet_page.h"

namespace zq {

namespace {

// The jobs of the page and drawing packages.
Ref<_ALIGN_PROGRESS> NewLayout(void* app, _VIEWER* viewer, int print_sheet, int* err) {
  Ref<_XLS_ALIGN_PROGRESS> job = _XLS_ALIGN_PROGRESS::New(app, viewer, print_sheet, err);
  return Ref<_ALIGN_PROGRESS>(job.get());
}

void RestartLayout(_ALIGN_PROGRESS* job, int print_sheet, int* err) {
  *err = ERR_OK;
  static_cast<_XLS_ALIGN_PROGRESS*>(job)->StartWithPage(print_sheet);
}

Ref<_DRAW_PROGRESS> NewDrawing(void* app, _DC* dc, _VIEWER* viewer, int* err) {
  Ref<_XLS_DRAW_PROGRESS> job = _XLS_DRAW_PROGRESS::New(app, dc, viewer, err);
  if (*err) return nullptr;
  // Installed by the .xls viewer alone: the sheets' objects and the found cell come from it.
  _XLS_VIEWER* xls = static_cast<_XLS_VIEWER*>(viewer);
  job->drawings = xls->Drawings();
  job->shape_viewer = xls;
  const SheetFindMatch& found = xls->FindBlock();
  job->find_sheet = found.sheet >= 0 ? xls->Workbook()->SheetAt(found.sheet) : nullptr;
  std::copy(xls->FindRect(), xls->FindRect() + 4, job->find_rect);
  return Ref<_DRAW_PROGRESS>(job.get());
}

}  // namespace

void _XLS_VIEWER::Construct(const WorkbookFormat& format, int* err) {
  MSConstruct(err);
  if (*err) return;
  book_ = _X_WORKBOOK::New(app(), this, format, err);
  if (*err) return;
  drawings_ = _XLS_DRAWINGS::New(app(), err);
  makers_ = {&NewLayout, &RestartLayout, &NewDrawing};
}

void _XLS_VIEWER::destruct() {
  if (align_job_) align_job_->Stop();
  align_job_.reset();
  DeleteAllPages();  // pages name the workbook's sheets
  drawings_.reset();
  book_.reset();
  _MS_VIEWER::destruct();
}

// ---- Layout and drawing

void _XLS_VIEWER::AlignStart(int* err) {
  *err = ERR_OK;
  const int print_sheet = book_->Settings().print_sheet;
  if (align_job_) {
    if (!align_interrupted_) return;
    align_interrupted_ = false;
    if (makers_.restart) makers_.restart(align_job_.get(), print_sheet, err);
    return;
  }
  if (!makers_.layout) return Fail(err, ERR_FAILED);
  align_job_ = makers_.layout(app(), this, print_sheet, err);
  if (*err || !align_job_) {
    align_job_.reset();
    return;
  }
  align_job_->Start();
}

void _XLS_VIEWER::AlignBreak() {
  align_interrupted_ = false;
  if (!align_job_) return;
  align_job_->Stop();
  align_interrupted_ = true;
}

void _XLS_VIEWER::DoProgress(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  if (IsLowMemory()) {
    align_interrupted_ = false;
    align_job_->Stop();
    SetAlignDone();
    return;
  }
  if (!align_job_->IsDoing()) {
    if (!IsAlignDone()) SetAlignDone();
    return;
  }
  align_job_->Progress(err);
  if (align_job_->IsDone()) {
    SetAlignDone();
    if (!first_draw_) {
      first_draw_ = true;
      CalcCurPageSize();
      DrawProgressStart(nullptr);
    }
  }
}

void _XLS_VIEWER::StopAligning(int* err) {
  *err = ERR_OK;
  if (!align_job_) return;
  align_interrupted_ = false;
  align_job_->Stop();
  SetAlignDone();
}

bool _XLS_VIEWER::IsAligning() { return align_job_ && align_job_->IsDoing(); }

void _XLS_VIEWER::CreatDrawer(_DC* dc, int* err) {
  if (!dc) return Fail(err, ERR_BAD_ARGUMENT);
  if (!makers_.drawing) return Fail(err, ERR_FAILED);
  Ref<_DRAW_PROGRESS> job = makers_.drawing(app(), dc, this, err);
  if (*err) return;
  SetViewDrawJob(job.get());
}

Ref<_DRAW_PROGRESS> _XLS_VIEWER::Create_DrawProgress(int* err) {
  if (!makers_.drawing) return Fail(err, ERR_FAILED, Ref<_DRAW_PROGRESS>());
  return makers_.drawing(app(), nullptr, this, err);
}

bool _XLS_VIEWER::PageCells(int page, int* sheet, CellRange* cells) {
  const _XLS_PAGE* p = _XLS_PAGE::Of(GetPage(page));
  if (!p || !p->Sheet()) return false;
  *sheet = book_->SheetIndex(p->Sheet());
  *cells = {p->first_row, p->last_row, p->first_col, p->last_col};
  return *sheet >= 0;
}

int _XLS_VIEWER::CapturePageFirstLine(int page, uint16_t* text, int size, int* err) {
  if (!text || size < 2) return Fail(err, ERR_BAD_ARGUMENT, 0);
  *err = ERR_OK;
  text[0] = 0;
  int sheet_index = -1;
  CellRange cells;
  if (!PageCells(page, &sheet_index, &cells)) return 0;
  const _Xls_Sheet* sheet = book_->SheetAt(sheet_index);
  if (!sheet) return 0;
  const XlsCell* cell =
      sheet->QueryStringCell(cells.first_row, cells.last_row, cells.first_col, cells.last_col, nullptr);
  const _X_STRING* s = cell ? sheet->CellString(*cell) : nullptr;
  if (!s) return 0;
  const int n = std::min(s->Length(), size - 1);
  std::copy_n(s->Text().begin(), n, text);
  text[n] = 0;
  return n;
}

int _XLS_VIEWER::GetPageSheetName(int page, uint16_t* name) {
  int sheet_index = -1;
  CellRange cells;
  if (!PageCells(page, &sheet_index, &cells)) return 0;
  const _Xls_Sheet* sheet = book_->SheetAt(sheet_index);
  if (!sheet) return 0;
  const auto text = sheet->SheetName();
  if (name) std::copy(text.begin(), text.end(), name);
  return static_cast<int>(text.size());
}

void _XLS_VIEWER::ResetLayout() {
  DrawProgressBreak();
  FindProgressBreak();
  AlignBreak();
  HideAllPages();
  first_draw_ = false;
  EventScrollPos(0, 0);
  SetCurPageIndex(1);
  CleanDocFlag(DOC_FLAG_ALIGN_DONE);
}

void _XLS_VIEWER::SheetPrint(int sheet, int* err) {
  *err = ERR_OK;
  if (sheet != -1 && !book_->SheetAt(sheet)) return Fail(err, ERR_BAD_ARGUMENT);
  // Printing follows the file's page setup.
  SetUserPageInfo(sheet, false, err);
  if (*err) return;
  ResetLayout();
  book_->Settings().print_sheet = sheet;
  AlignStart(err);
  book_->Settings().print_sheet = -1;
}

void _XLS_VIEWER::SetSheetViewMode(int mode) {
  WorkbookSettings& settings = book_->Settings();
  if (settings.view_mode == mode) return;
  settings.view_mode = mode;
  // Before layout has started there is nothing to redo.
  if (!align_job_) return;
  ResetLayout();
  int err = 0;
  if (book_->SheetCount() > 0) AlignStart(&err);
}

void _XLS_VIEWER::UpdateLocale(int locale) {
  book_->Settings().locale = locale;
  int err = 0;
  zq::UpdateLocale(book_->NumFormats(), locale, &err);
}

void _XLS_VIEWER::UpdateNumFormat(int index, const uint16_t* format, int* err) {
  *err = ERR_OK;
  if (!format) return;
  int n = 0;
  while (n < 256 && format[n]) ++n;
  zq::UpdateNumFormat(book_->NumFormats(), index, {format, static_cast<size_t>(n)}, err);
}

namespace {

/// 0 hidden, 1 shown, 2 as the sheet says; -1 for a mode that changes nothing.
int OptionBits(int mode) { return mode == 0 ? 0 : mode == 1 ? 1 : mode == 2 ? 3 : -1; }

}  // namespace

void _XLS_VIEWER::SetOptions(int options) {
  int& word = book_->Settings().options;
  if (word == options) return;
  word = options;
  // Headings and gridlines change what the page shows.
  if (PageCount() > 0) {
    CalcCurPageSize();
    DrawProgressStart(nullptr);
  }
}

void _XLS_VIEWER::SetRowColHeader(int mode) {
  const int bits = OptionBits(mode);
  const int options = book_->Settings().options;
  if (bits >= 0) SetOptions((options & ~WorkbookSettings::kHeadingsMask) | bits);
}

void _XLS_VIEWER::SetGridLines(int mode) {
  const int bits = OptionBits(mode);
  const int options = book_->Settings().options;
  if (bits >= 0) SetOptions((options & ~WorkbookSettings::kGridMask) | bits << 4);
}

void _XLS_VIEWER::SetScrollOption(bool on) {
  const int options = book_->Settings().options;
  SetOptions(on ? options | WorkbookSettings::kFreeScroll : options & ~WorkbookSettings::kFreeScroll);
}

// ---- Scrolling

int _XLS_VIEWER::Scroll_HSpace(int x, int y, int distance, int direction) {
  const WorkbookSettings& settings = book_->Settings();
  if (settings.view_mode != 0 || (settings.options & WorkbookSettings::kFreeScroll)) return distance;
  const _Xls_Sheet* sheet = book_->SheetAt(book_->SheetOfViewPage(CurrentPage()));
  if (!sheet) return distance;
  const int amount = static_cast<int>(Real_Size(distance));
  return static_cast<int>(View_Size(sheet->Scroll_HSpace(std::max(x, 0), amount, direction)));
}

int _XLS_VIEWER::Scroll_VSpace(int x, int y, int distance, int direction) {
  const WorkbookSettings& settings = book_->Settings();
  if (settings.view_mode != 0 || (settings.options & WorkbookSettings::kFreeScroll)) return distance;
  const _Xls_Sheet* sheet = book_->SheetAt(book_->SheetOfViewPage(CurrentPage()));
  if (!sheet) return distance;
  const int amount = static_cast<int>(Real_Size(distance));
  return static_cast<int>(View_Size(sheet->Scroll_VSpace(std::max(y, 0), amount, direction)));
}

// ---- Search

void _XLS_VIEWER::CreateFindProgress(int* err) {
  *err = ERR_OK;
  if (book_->Settings().view_mode != 0) return Fail(err, ERR_FAILED);
  Ref<_XLS_FIND_PROGRESS> job = _XLS_FIND_PROGRESS::New(app(), book_.get(), this, err);
  if (job) SetFindJob(job.get());
}

int _XLS_VIEWER::StartSheet() {
  const int sheet = book_->SheetOfViewPage(CurrentPage());
  return sheet < 0 ? 0 : sheet;
}

void _XLS_VIEWER::CleanFindBlock() {
  if (find_block_.sheet < 0) return;
  find_block_ = {};
  for (int& v : find_rect_) v = -1;
  DrawProgressStart(nullptr);
}

void _XLS_VIEWER::OnMatch(const SheetFindMatch& match, int* err) {
  *err = ERR_OK;
  if (book_->Settings().view_mode != 0) return Fail(err, ERR_FAILED);
  const _Xls_Sheet* sheet = book_->SheetAt(match.sheet);
  if (!sheet) return Fail(err, ERR_FAILED);
  constexpr int kZoom = 10000;
  int64_t x = sheet->ColWidth(0, match.col - 1, kZoom);
  const int64_t y = sheet->RowHeight(0, match.row - 1, kZoom);
  int64_t w = sheet->ColPixel(match.col, kZoom);
  int64_t h = sheet->RowPixel(match.row, kZoom);
  if (const CellRange* merged = sheet->FindMergeCells(match.row, match.col)) {
    w = sheet->ColWidth(merged->first_col, merged->last_col, kZoom);
    h = sheet->RowHeight(merged->first_row, merged->last_row, kZoom);
  } else if (const CellExtra* extra = sheet->FindExtra(match.row, match.col);
             extra && extra->merge.kind == MergeInfo::kWrapOwner) {
    w = extra->merge.a;
    x -= extra->merge.b;
  }
  find_block_ = match;
  const int64_t rect[4] = {x, y, x + w, y + h};
  for (int i = 0; i < 4; ++i) find_rect_[i] = static_cast<int>(std::clamp<int64_t>(rect[i], 0, INT32_MAX));
  const int page = book_->ViewPageOfSheet(match.sheet);
  if (page > 0 && page != CurrentPage()) SetCurPageIndex(page);
  // Scroll so that the cell shows, in device pixels with a small margin on the sides.
  const int left = static_cast<int>(View_Size(find_rect_[0])) - 10;
  const int right = static_cast<int>(View_Size(find_rect_[2])) + 10;
  const int top = static_cast<int>(View_Size(find_rect_[1]));
  const int bottom = static_cast<int>(View_Size(find_rect_[3]));
  int sx = ScrollX(), sy = ScrollY();
  const int dw = DeviceWidth(), dh = DeviceHeight();
  if (left < sx || left > sx + dw || (right > sx + dw && right - left <= dw)) sx = std::max(left, 0);
  if (top < sy || top > sy + dh || (bottom > sy + dh && bottom - top <= dh)) sy = std::max(top, 0);
  if (!EventScrollPos(sx, sy)) DrawProgressStart(nullptr);
}

template <class F>
void _XLS_VIEWER::ForSheets(int sheet, int* err, F&& apply) {
  *err = ERR_OK;
  const int count = book_->SheetCount();
  if (sheet != -1 && (sheet < 0 || sheet >= count)) return Fail(err, ERR_BAD_ARGUMENT);
  const int first = sheet == -1 ? 0 : sheet;
  const int last = sheet == -1 ? count - 1 : sheet;
  for (int i = first; i <= last && !*err; ++i) apply(book_->SheetAt(i));
}

void _XLS_VIEWER::SetUserPageInfo(int sheet, bool on, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetUserPageInfo(on); });
}

void _XLS_VIEWER::SetPageSize(int sheet, int width, int height, bool portrait, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageSize(width, height, portrait, err); });
}

void _XLS_VIEWER::SetPageMargin(int sheet, int left, int top, int right, int bottom, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageMargin(left, top, right, bottom, err); });
}

void _XLS_VIEWER::SetPageFit(int sheet, bool fit, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageFit(fit); });
}

void _XLS_VIEWER::SetPageScale(int sheet, double scale, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageScale(scale); });
}

void _XLS_VIEWER::SetPageCenter(int sheet, int horizontal, int vertical, int* err) {
  ForSheets(sheet, err, [&](_Xls_Sheet* s) { s->SetPageCenter(horizontal, vertical); });
}

}  // namespace zq
