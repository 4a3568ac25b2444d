// Sheet view: every visible sheet is one page.
#include <algorithm>

#include "framework/viewer/viewer.h"
#include "sheet/layout/sheet_aligner.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {
constexpr int kFullScale = 10000;
// Sums of widths or heights arrive as 64-bit values; one beyond the int range is held at the
// largest int rather than wrapping to a negative page size.
int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT32_MAX)); }
}  // namespace

// The page is measured one column and row further than the range it records. With a column bound
// of 5 and no drawing beyond it, the width covers columns 0 to 6 while last_col becomes 5. An
// empty sheet counts as bound 1, so its page still spans columns and rows 0 to 2.
void _XLS_SHEET_ALIGN_Hcy::CalcCellSize(_Xls_Sheet* sheet, _XLS_PAGE* page) {
  const int b = std::max({1, sheet->ColBound(), sheet->DrawingColBound()});
  const int d = std::max({1, sheet->RowBound(), sheet->DrawingRowBound()});
  const int last_col = std::min(b + 1, kMaxSheetCols - 1);
  const int last_row = std::min(d + 1, kMaxSheetRows - 1);
  page->width = ClampInt(sheet->ColWidth(0, last_col, kFullScale));
  page->height = ClampInt(sheet->RowHeight(0, last_row, kFullScale));
  page->content_width = page->width;
  page->content_height = page->height;
  page->x_origin = page->y_origin = 0;
  page->last_col = std::min(b, kMaxSheetCols - 1);
  page->last_row = std::min(d, kMaxSheetRows - 1);
}

// Each call does one bounded piece of work: choose a sheet and add its page, wait until the sheet
// is complete, run the cell pass, then choose again. ERR_CONTINUE with this node returned means
// there is nothing to do yet.
_ALIGN_Hcy* _XLS_SHEET_ALIGN_Hcy::DoAlign(int* counter, int* err) {
  *err = ERR_OK;
  const int count = _X_Func::SheetCount(viewer_);
  switch (state_) {
    case kChoose: {
      // The sheet count may still grow while the workbook is read, so the walk ends only once
      // reading is done. Finish frees this node, so no member may be touched after it.
      if (ReadingDone() && sheet_index_ >= count - 1) return Finish();
      if (sheet_index_ + 1 >= count) {
        *err = ERR_CONTINUE;
        return this;
      }
      _Xls_Sheet* sheet = _X_Func::GetSheet(viewer_, ++sheet_index_);
      const _X_SHEET_INFO* entry = sheet ? sheet->Entry() : nullptr;
      // The index has already moved on, so a hidden sheet gets no page and the next call tries the
      // one after it.
      if (!entry || entry->hidden) return this;
      sheet_ = sheet;
      CreatePage(err);
      state_ = *err ? kFailed : kWaitSheet;
      return this;
    }
    case kWaitSheet:
      if (!sheet_->IsComplete() && !ReadingDone()) {
        *err = ERR_CONTINUE;
        return this;
      }
      // Cleared before the pass, so that a change seen at its end arose during it.
      sheet_->ClearChanged();
      BeginCellPass(0, sheet_->RowBound());
      state_ = kCells;
      return this;
    case kCells:
      if (!CellPassStep(counter, err)) break;
      // Overflow and merged areas may have widened the sheet: resize its page.
      if (sheet_->IsChanged() || changed_) {
        // The viewer has owned this page since CreatePage, so its size is rewritten under the page
        // lock.
        Lock hold(viewer_->PageMutex());
        CalcCellSize(sheet_, page_);
      }
      if (changed_) sheet_->Changed();
      if (_PAGE_STYLE* shown = viewer_->GetPage(-1); shown && _XLS_PAGE::Of(shown)->Sheet() == sheet_)
        viewer_->DrawProgressStart(nullptr);
      state_ = kChoose;
      return this;
    default:
      if (!*err) *err = ERR_FAILED;
      break;
  }
  // A failure sticks: every later call lands in the default case and reports ERR_FAILED.
  if (*err && *err != ERR_CONTINUE) state_ = kFailed;
  return this;
}

void _XLS_SHEET_ALIGN_Hcy::CreatePage(int* err) {
  sheet_->shrink = 0;
  Owned<_XLS_PAGE_SHEET> page = _XLS_PAGE_SHEET::New(app(), sheet_, err);
  if (*err) return;
  page->page_number = viewer_->PageCount() + 1;
  CalcCellSize(sheet_, page.get());
  // The raw pointer is taken before ownership moves to the viewer, and dropped again if adding the
  // page fails.
  page_ = page.get();
  AddPage(std::move(page), err);
  if (*err) page_ = nullptr;
}

}  // namespace zq
