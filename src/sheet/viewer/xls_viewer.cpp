#include "sheet/viewer/xls_viewer.h"

#include "sheet/format/builtin_formats.h"

namespace zq {

void _XLS_VIEWER::Construct(int* err) {
  MSConstruct(err);
  if (*err) return;
  book_ = _X_WORKBOOK::New(app(), this, WorkbookFormat::Xls(), err);
}

void _XLS_VIEWER::destruct() {
  book_.reset();
  _MS_VIEWER::destruct();
}

void _XLS_VIEWER::SetSheetViewMode(int mode) { book_->Settings().view_mode = mode; }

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

void _XLS_VIEWER::SetRowColHeader(int mode) {
  const int bits = OptionBits(mode);
  int& options = book_->Settings().options;
  if (bits >= 0) options = (options & ~WorkbookSettings::kHeadingsMask) | bits;
}

void _XLS_VIEWER::SetGridLines(int mode) {
  const int bits = OptionBits(mode);
  int& options = book_->Settings().options;
  if (bits >= 0) options = (options & ~WorkbookSettings::kGridMask) | bits << 4;
}

void _XLS_VIEWER::SetScrollOption(bool on) {
  int& options = book_->Settings().options;
  options = on ? options | WorkbookSettings::kFreeScroll : options & ~WorkbookSettings::kFreeScroll;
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
