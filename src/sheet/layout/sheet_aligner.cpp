#include "sheet/layout/sheet_aligner.h"

#include <algorithm>

#include "framework/viewer/viewer.h"
#include "sheet/model/facade.h"

namespace zq {

void _XLS_Aligner::Construct(_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  merger_ = _XLS_CELL_Merger::New(app(), viewer, err);
}

void _XLS_Aligner::destruct() {
  merger_.reset();
  sheet_ = nullptr;
  _ALIGN_Hcy::destruct();
}

bool _XLS_Aligner::ReadingDone() const { return viewer_->DocFlags() & DOC_FLAG_READ_DONE; }

void _XLS_Aligner::BeginCellPass(int first_row, int row_end) {
  first_row_ = first_row;
  row_end_ = row_end;
  merge_index_ = 0;
  merge_row_ = -1;
  merge_made_ = 0;
  row_index_ = sheet_->RowLowerBound(first_row);
  col_ = 0;
  changed_ = false;
}

bool _XLS_Aligner::CellPassStep(int* counter, int* err) {
  *err = ERR_OK;
  if (merge_index_ < sheet_->Merges().Count()) return MergeStep(counter, err);
  return RowStep(counter, err);
}

// One row of one merged area per step, every cell it covers attached (the owner first), so
// that areas reaching past the used range or over absent rows are drawn whole.
bool _XLS_Aligner::MergeStep(int* counter, int* err) {
  const int index = merge_index_;
  const CellRange& area = sheet_->Merges().At(index);
  const int last_row = std::min({area.last_row, area.first_row + kMaxMergeRows - 1, kMaxSheetRows - 1});
  const int last_col = std::min({area.last_col, area.first_col + kMaxMergeCols - 1, kMaxSheetCols - 1});
  if (merge_row_ < area.first_row) merge_row_ = area.first_row;
  const int r = merge_row_++;
  for (int c = area.first_col; c <= last_col && !*err; ++c) {
    // Where areas overlap, the first in file order wins.
    if (sheet_->FindMergeIndex(r, c) != index) continue;
    if (!sheet_->FindCell(r, c) && merge_made_++ >= kMaxMergeCells) continue;
    if (AttachMergedArea(sheet_, r, c, index, err)) {
      changed_ = true;
      if (XlsCell* cell = sheet_->FindCell(r, c)) cell->flags |= XlsCell::kAligned;
    }
    ++*counter;
  }
  if (merge_row_ > last_row) {
    ++merge_index_;
    merge_row_ = -1;
  }
  return false;
}

// Existing cells of existing rows only: absent cells and rows are stepped over.
bool _XLS_Aligner::RowStep(int* counter, int* err) {
  for (int done = 0; done < kCellsPerCall && !*err;) {
    _XLS_ROW* row = sheet_->RowAt(row_index_);
    if (!row || row->row >= row_end_) return true;
    const auto cells = row->Cells();
    const int i = row->LowerBound(col_);
    if (i >= static_cast<int>(cells.size())) {
      ++row_index_;
      col_ = 0;
      continue;
    }
    XlsCell& cell = cells[i];
    const int col = cell.col;
    col_ = col + 1;
    if (cell.Has(XlsCell::kAligned)) continue;
    cell.flags |= XlsCell::kAligned;
    // The spill may insert cells into the row: nothing of it is held across the call.
    if (merger_->Do_Merge(sheet_, row->row, col, err)) changed_ = true;
    ++done;
    ++*counter;
  }
  return false;
}

void _XLS_Aligner::AddPage(Owned<_XLS_PAGE> page, int* err) {
  viewer_->AddPage(Owned<_PAGE_STYLE>(page.release()), err);
  if (!*err) viewer_->cbPagecount(viewer_->PageCount());
}

_ALIGN_Hcy* _XLS_Aligner::Finish() {
  _ALIGN_Hcy* parent = Parent();
  Release(this);
  return parent;
}

}  // namespace zq
