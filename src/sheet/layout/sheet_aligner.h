// The layout nodes of a workbook. Both walk the sheets one after the other and make one pass
// over each sheet's cells that prepares drawing: merged areas are attached to every cell they
// cover and text overflow is settled. Page view then cuts the sheet into printed pages, sheet
// view makes one page per visible sheet.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "framework/jobs/align_progress.h"
#include "sheet/layout/cell_merger.h"
#include "sheet/layout/sheet_page.h"

namespace zq {

class _VIEWER;

/// The cell pass and what both views share.
class _XLS_Aligner : public _ALIGN_Hcy {
 public:
  /// Cells settled per call of `DoAlign`.
  static constexpr int kCellsPerCall = 10;
  /// Merged areas are covered whole, but no further than this from their first row and
  /// column: a merge over a whole column or row is formatting, not content.
  static constexpr int kMaxMergeRows = 4096;
  static constexpr int kMaxMergeCols = 256;
  /// Cells a sheet's merged areas may create where the file has none.
  static constexpr int kMaxMergeCells = 1 << 15;

  void Construct(_VIEWER* viewer, int* err);
  void destruct() override;
  int Class_TypeInt() override { return 7; }

 protected:
  enum State : int { kChoose = 0, kCells = 1, kPages = 3, kWaitSheet = 10, kFailed = -1 };

  /// Starts the pass over the merged areas, then the cells of rows [first_row, row_end).
  void BeginCellPass(int first_row, int row_end);
  /// One bounded step of the pass; answers true when the pass is complete.
  bool CellPassStep(int* counter, int* err);
  /// Whether the workbook's reader has finished.
  bool ReadingDone() const;
  /// Adds a page and reports the count.
  void AddPage(Owned<_XLS_PAGE> page, int* err);
  /// Frees this node and answers its parent.
  _ALIGN_Hcy* Finish();

  _VIEWER* viewer_ = nullptr;
  int sheet_index_ = -1;
  int state_ = kChoose;
  _Xls_Sheet* sheet_ = nullptr;
  int row_end_ = 0;
  bool changed_ = false;  // this pass recorded merges or overflows

 private:
  bool MergeStep(int* counter, int* err);
  bool RowStep(int* counter, int* err);

  Owned<_XLS_CELL_Merger> merger_;
  int merge_index_ = 0;  // next merged area
  int merge_row_ = -1;   // next row of it
  int merge_made_ = 0;   // cells created for merged areas
  int first_row_ = 0;
  int row_index_ = 0;  // index in the sheet's rows
  int col_ = 0;        // next column in the current row
};

/// Page view: each sheet cut into printed pages.
class _XLS_PAGE_ALIGN_Hcy final : public _XLS_Aligner {
 public:
  /// Fit-to-page and sheet-paging scales never fall below 1 %.
  static constexpr int kMinScale = 100;
  /// A row may overflow the page by this much and still stay on it; a column likewise.
  static constexpr int kRowTolerance = 70;
  static constexpr int kColTolerance = 179;
  /// A print area reaching this many rows (columns) spans whole columns (rows) of the grid
  /// of either workbook format.
  static constexpr int kWholeColumn = 65536;
  static constexpr int kWholeRow = 256;
  /// Pages laid out from the rows read so far while the first printed sheet still loads.
  static constexpr int kMaxEarlyPages = 4;
  /// Shown cells one page may hold: a band ends early rather than hold more shown rows than
  /// this allows over the widest column group. A full A4 page of default cells at 10 % holds
  /// about 60,000 (a full A3 page at 10 %, twice that, takes two bands); rows too low to count
  /// at a small scale would otherwise put every row of the sheet on one page, most of them off
  /// it, and drawing a page costs in proportion to its cells.
  static constexpr int kMaxPageCells = 1 << 16;

  static Owned<_XLS_PAGE_ALIGN_Hcy> New(void* app, _VIEWER* viewer, int sheet, int* err) {
    return Make<_XLS_PAGE_ALIGN_Hcy>(app, err, viewer, sheet);
  }
  void Construct(_VIEWER* viewer, int sheet, int* err);
  _ALIGN_Hcy* DoAlign(int* counter, int* err) override;

 private:
  /// Moves on to the next sheet, waits for one, or ends the walk.
  int ChooseSheet(int* err);
  void SetupPaper(_Xls_Sheet* sheet);
  void FillPage(_XLS_PAGE_PRINT* page, int last_col, int last_row);
  void SheetAlignBegin(int* err);
  /// Lays out the first pages of `sheet`, still loading, from the rows it has whole.
  void EarlyPages(_Xls_Sheet* sheet, int* err);
  /// Deletes what is left of the early pages once their sheet has its real pages.
  void EndEarlyPages();
  void FindUsedRange();
  void SkipEmptyLead();
  void FitScale(int* err);
  int64_t QuerySize(bool columns, int pages, int64_t* target, int* err);
  /// Pages of the range; `early` stops at the first band that may still grow.
  void CreatePages(bool early, int* err);
  /// The page is laid out: a page in the place of an early one replaces it.
  void PlacePage(Owned<_XLS_PAGE> page, int* err);
  /// Bounds the shown rows of a band by the widest column group of the range.
  void LimitBandRows();
  int CalcRowEnd(int first) const;
  int CalcColEnd(int first) const;
  int SeekColEnd(int first_row, int last_row, int first_col, int last_col) const;
  /// The band after band `band` (of those ending at `ends`) that may hold something from column
  /// `first_col` on; the last band when none does, so that it is still looked at.
  int NextUsedBand(const Array<int32_t>& ends, int band, int first_col) const;
  void MakePage(int first_col, int last_col, int first_row, int last_row, int* err);
  void AddEmptyPage(int* err);
  /// Characters of the printed row headings: the digits of the last row, at least 4; 0
  /// without headings.
  int HeadingDigits() const;
  int HeadingWidth(int scale) const;
  int HeadingHeight(int scale) const;

  int next_page_ = 1;
  int sheet_first_page_ = 1;
  int requested_ = -1;  // -2 once used
  int paper_w_ = 0, paper_h_ = 0;
  int left_ = 0, top_ = 0;
  int printable_w_ = 1, printable_h_ = 1;
  int header_pos_ = 0, footer_pos_ = 0;
  bool over_then_down_ = false;
  int scale_ = 10000;
  int first_row_ = 0, first_col_ = 0, col_end_ = 0;  // row_end_ is the base's
  int64_t fit_w_ = 0, fit_h_ = 0;
  int max_band_rows_ = kMaxPageCells;
  bool print_area_ = false;
  bool laid_out_ = false;  // some sheet set the paper and margins
  int early_pages_ = 0;    // pages 1..n stand for the loading first sheet
};

/// Sheet view: one page per visible sheet, as large as its used range plus two spare columns
/// and rows.
class _XLS_SHEET_ALIGN_Hcy final : public _XLS_Aligner {
 public:
  static Owned<_XLS_SHEET_ALIGN_Hcy> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_XLS_SHEET_ALIGN_Hcy>(app, err, viewer);
  }
  _ALIGN_Hcy* DoAlign(int* counter, int* err) override;

  /// The size of the sheet page of `sheet`: columns 0 to b + 1 and rows 0 to d + 1 at 100 %,
  /// b and d the last used column and row (with drawing objects).
  static void CalcCellSize(_Xls_Sheet* sheet, _XLS_PAGE* page);

 private:
  void CreatePage(int* err);
  _XLS_PAGE* page_ = nullptr;  // owned by the viewer's pages
};

}  // namespace zq
